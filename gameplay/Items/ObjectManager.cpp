/*
 * Builds the scene's pools once in Awake, then lends items and body segments out and takes them
 * back. Item pools are keyed by the type their own clones report, so a returned item finds its way
 * home by that same type. Both Return overloads push first and then move the object under the idle
 * parent, which is this manager's own transform when none is assigned. Awake has to run before a
 * pool can be asked for.
 */
#include "gameplay/Items/ObjectManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SceneSingleton.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(ObjectManager, "Ashgrove::ObjectManager");

ObjectManager* ObjectManager::Instance() { return SceneSingleton<ObjectManager>::Get(); }

void ObjectManager::Awake() {
    // A manager that fails to claim the scene's slot stops here and builds no pools.
    if (!SceneSingleton<ObjectManager>::Claim(this, "ObjectManager")) {
        _inert = true;
        return;
    }
    engine::Transform* itemParent = _gameItemPoolTF ? _gameItemPoolTF.get() : transform();
    for (size_t i = 0; i < _gameItemPrefabs.size(); ++i) {
        const auto& prefab = _gameItemPrefabs[i];
        if (!prefab) continue;
        // Missing, zero and negative counts all become 0: three templates with counts 20 and -1
        // start with 20, 0 and 0 items.
        const uint32_t count = i < _gameItemCounts.size() && _gameItemCounts[i] > 0
                                   ? static_cast<uint32_t>(_gameItemCounts[i])
                                   : 0u;
        ObjectPool<GameItem> pool(prefab, count, itemParent);
        // The pool's key is what its template says it holds.
        GameItemType type = GameItemType::Unknown;
        if (GameItem* idle = pool.PeekOldest()) {
            type = idle->Type();
        } else if (GameItem* probe = pool.Pop(1)) {  // an empty pool: one clone tells the type
            type = probe->Type();
            // The probe goes back as an ordinary idle item, so it has to be reparented like one.
            pool.Push(probe);
            probe->transform()->SetParent(itemParent, true);
        }
        // On a duplicate type the pool already in the map stays and the later one is not added.
        if (!_gameItemPoolDict.emplace(type, std::move(pool)).second)
            engine::Debug::LogError(std::string("ObjectManager: two item templates of type ") +
                                    GameItemTypeName(type));
    }
    engine::Transform* bodyParent = _snakeBodyPoolTF ? _snakeBodyPoolTF.get() : transform();
    if (_extraSnakeBodyPartPrefab)
        _extraSnakeBodyPartPool = ObjectPool<SnakeBody>(_extraSnakeBodyPartPrefab, kBodyPoolSize, bodyParent);
}

void ObjectManager::OnDestroy() { SceneSingleton<ObjectManager>::Release(this); }

ObjectPool<GameItem>* ObjectManager::GetItemPool(GameItemType type) {
    auto it = _gameItemPoolDict.find(type);
    if (it == _gameItemPoolDict.end()) {
        engine::Debug::LogError(engine::Format("{0}타입이 풀에 없습니다.", GameItemTypeName(type)));
        return nullptr;
    }
    // The pointer stays good for the manager's lifetime: map nodes do not move, and pools are
    // added only in Awake.
    return &it->second;
}

void ObjectManager::Return(GameItem* item) {
    if (!item) return;
    auto it = _gameItemPoolDict.find(item->Type());
    if (it == _gameItemPoolDict.end()) return;
    // Checked before the push, so that a second return cannot queue the same item twice.
    if (item->IsInPool()) return;
    it->second.Push(item);
    item->transform()->SetParent(_gameItemPoolTF ? _gameItemPoolTF.get() : transform(), true);
}

SnakeBody* ObjectManager::GetSnakePart() { return _extraSnakeBodyPartPool.Pop(kBodyPoolGrowth); }

void ObjectManager::Return(SnakeBody* targetBody) {
    // Null and already pooled segments are ignored, so returning one twice does no harm.
    if (!targetBody || targetBody->IsInPool()) return;
    _extraSnakeBodyPartPool.Push(targetBody);
    targetBody->transform()->SetParent(_snakeBodyPoolTF ? _snakeBodyPoolTF.get() : transform(), true);
}

void ObjectManager::Reflect(engine::FieldVisitor& v) {
    v.Field("_gameItemPoolTF", _gameItemPoolTF);
    v.Field("_gameItemPrefabs", _gameItemPrefabs);
    v.Field("_gameItemCounts", _gameItemCounts);
    v.Field("_snakeBodyPoolTF", _snakeBodyPoolTF);
    v.Field("_playerOriginOutlineColor", _playerOriginOutlineColor);
    v.Field("_enemyOriginOutlineColor", _enemyOriginOutlineColor);
    v.Field("_extraSnakeBodyPartPrefab", _extraSnakeBodyPartPrefab);
    v.Field("_levelTMPMaterials", _levelTMPMaterials);
    v.Field("BaseFoodMaterial", BaseFoodMaterial);
}

}  // namespace Ashgrove
