/*
 * Builds the pools of effects and inks and lends their objects out for a limited time. Init fills
 * the pools from the reflected templates and must come before any spawn. SpawnParticle checks the
 * view and a rate timer, takes an object from its pool and lets Effect::Spawn run it; the effect
 * later comes back through Return. Refresh has to run regularly, since it alone advances the two
 * rate timers. Inks have no timer of their own, so GetInk starts their return here.
 */
#include "gameplay/Effects/EffectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/SceneSingleton.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(EffectPool, "Ashgrove::EffectPool");

using engine::Vector3;
using Korvane::Statics::EUpgradeType;

EffectPool* EffectPool::Instance() { return SceneSingleton<EffectPool>::Get(); }

// A second pool in the scene stays inert: its Init and its spawn calls do nothing.
void EffectPool::Awake() {
    if (!SceneSingleton<EffectPool>::Claim(this, "EffectPool")) _inert = true;
}

void EffectPool::OnDestroy() { SceneSingleton<EffectPool>::Release(this); }

void EffectPool::Init() {
    if (_inert) return;
    engine::Transform* root = transform();
    struct Row {
        InGameEffectType type;
        const std::shared_ptr<engine::Template>* prefab;
        uint32_t size, growth;
    };
    // The last number of a row is handed to Pop on each spawn as the pool's growth, apart from the
    // starting size.
    const Row rows[] = {
        {InGameEffectType::ItemEffect, &_itemEarndEffectPrefab, BASIC_POOL_SIZE, 10},
        {InGameEffectType::LevelUp, &_levelUpEffectPrefab, BASIC_POOL_SIZE, 10},
        {InGameEffectType::Bubble, &_partEatBluePrefab, BASIC_POOL_SIZE * 2, 10},
        {InGameEffectType::Shield, &_shieldRuleEffectPrefab, BASIC_POOL_SIZE, 1},
        {InGameEffectType::ShieldAttack, &_shieldRuleAttackEffectPrefab, BASIC_POOL_SIZE, 10},
        {InGameEffectType::EventItemEffect, &_eventItemEffectPrefab, BASIC_POOL_SIZE, 10},
    };
    _inGameEffectPools.clear();
    for (const Row& r : rows) {
        if (!*r.prefab) continue;  // a kind without a template spawns nothing
        _inGameEffectPools[r.type] = Pooled{ObjectPool<Effect>(*r.prefab, r.size, root), r.growth};
    }
    _upgradeEffectPools.clear();
    for (size_t i = 0; i < _upgradeButtonEffectPrefabs.size() && i < 3; ++i) {
        if (!_upgradeButtonEffectPrefabs[i]) continue;
        // Keys are list index plus one, to match the enum values that the lookups cast to int: the
        // three templates at 0, 1 and 2 become keys 1, 2 and 3.
        _upgradeEffectPools[static_cast<int>(i) + 1] =
            Pooled{ObjectPool<Effect>(_upgradeButtonEffectPrefabs[i], 5, root), 10};
    }
    if (_inkPrefab) _inkPool = ObjectPool<SnakeInk>(_inkPrefab, BASIC_POOL_SIZE, root);
    if (_rainbowInkPrefab) _rainbowInkPool = ObjectPool<SnakeInk>(_rainbowInkPrefab, BASIC_POOL_SIZE, root);
    _inkColorDict.clear();
    // Types and colours are paired by index and the shorter list sets the end: five types with
    // four colours give four entries. For a type listed twice, the first colour stays and the
    // second is logged.
    for (size_t i = 0; i < _inkColorType.size() && i < _inkColors.size(); ++i) {
        if (!_inkColorDict.emplace(_inkColorType[i], _inkColors[i]).second)
            engine::Debug::LogError("EffectPool: ink colour listed twice: " +
                                    std::to_string(static_cast<int>(_inkColorType[i])));
    }
}

void EffectPool::Refresh() {
    const float dt = engine::Time::deltaTime();
    _playerTimer += dt;
    _othersTimer += dt;
}

// The pointer leads into the map's own element, so it must not be kept across another Init, which
// clears the map.
ObjectPool<Effect>* EffectPool::InGamePool(InGameEffectType type) {
    auto it = _inGameEffectPools.find(type);
    return it == _inGameEffectPools.end() ? nullptr : &it->second.pool;
}

ObjectPool<Effect>* EffectPool::UpgradePool(EUpgradeType type) {
    auto it = _upgradeEffectPools.find(static_cast<int>(type));
    return it == _upgradeEffectPools.end() ? nullptr : &it->second.pool;
}

void EffectPool::SpawnParticle(bool isPlayer, InGameEffectType type, const Vector3& spawnPos,
                               std::optional<Vector3> spawnScale) {
    if (_inert) return;
    // Off screen costs nothing, not even the rate allowance.
    if (!CameraManager::IsInViewport(spawnPos)) return;
    // The player and the others have separate allowances, each shared by all effect types. With an
    // interval of 0.5 s and frames of 0.25 s, a spawn is possible again two frames after the last
    // one.
    float& timer = isPlayer ? _playerTimer : _othersTimer;
    const float interval = isPlayer ? _playerInterval : _othersInterval;
    if (timer < interval) return;
    // The allowance is spent on the request, even if the type turns out to have no pool or the
    // bubble appears later.
    timer = 0;
    if (type == InGameEffectType::Bubble)
        StartCoroutine(Co_SpawnLater(type, spawnPos, spawnScale));
    else
        SpawnNow(type, spawnPos, spawnScale);
}

void EffectPool::SpawnNow(InGameEffectType type, Vector3 spawnPos, std::optional<Vector3> spawnScale) {
    auto it = _inGameEffectPools.find(type);
    if (it == _inGameEffectPools.end()) return;
    if (Effect* e = it->second.pool.Pop(it->second.growth)) e->Spawn(type, spawnPos, spawnScale);
}

// Takes its arguments by value, because the coroutine goes on after the caller's variables are
// gone.
engine::Routine EffectPool::Co_SpawnLater(InGameEffectType type, Vector3 spawnPos, std::optional<Vector3> spawnScale) {
    co_await engine::WaitForSeconds(kBubbleDelay);
    SpawnNow(type, spawnPos, spawnScale);
}

// A type missing from the colour table gives null, and so does an empty pop, so callers must
// check. Rainbow needs an entry too, although its colour is not applied.
SnakeInk* EffectPool::GetInk(InkColorType type) {
    auto it = _inkColorDict.find(type);
    if (it == _inkColorDict.end()) return nullptr;
    const bool rainbow = type == InkColorType::Rainbow;
    ObjectPool<SnakeInk>& pool = rainbow ? _rainbowInkPool : _inkPool;
    SnakeInk* ink = pool.Pop(BASIC_POOL_SIZE);
    if (!ink) return nullptr;
    if (!rainbow) ink->SetColor(it->second);
    // The loan ends after INK_RETURN_TIME whatever the borrower does, so the pointer should not be
    // used beyond that.
    StartCoroutine(Co_ReturnInk(engine::Ref<SnakeInk>(ink), rainbow));
    return ink;
}

// The Ref covers an ink destroyed during the wait, which is then simply not pushed back.
engine::Routine EffectPool::Co_ReturnInk(engine::Ref<SnakeInk> ink, bool rainbow) {
    co_await engine::WaitForSeconds(INK_RETURN_TIME);
    if (SnakeInk* i = ink.get()) {
        (rainbow ? _rainbowInkPool : _inkPool).Push(i);
        // Puts the ink back under the pool in case it was given another parent; true keeps its
        // place in the world.
        i->transform()->SetParent(transform(), true);
    }
}

// Has no rate limit and tests the distance to the player's head instead of the viewport: with an
// ortho size of 20, a point 25 units away is dropped. Without a head or a camera manager nothing
// spawns.
void EffectPool::SpawnUpgradeEffect(EUpgradeType type, const Vector3& spawnPos, std::optional<Vector3> spawnScale) {
    if (_inert) return;
    engine::Transform* head = PlayerHeadSource ? PlayerHeadSource() : nullptr;
    CameraManager* cam = CameraManager::Instance();
    if (!head || !cam) return;
    if (Vector3::Distance(head->position(), spawnPos) > cam->OrthoSize()) return;
    auto it = _upgradeEffectPools.find(static_cast<int>(type));
    if (it == _upgradeEffectPools.end()) return;
    if (Effect* e = it->second.pool.Pop(it->second.growth)) e->Spawn(type, spawnPos, spawnScale);
}

void EffectPool::ShowMagnetEffect(bool active) {
    engine::GameObject* go = _magnetRVEffectGO.get();
    if (!go) return;
    if (!active) {
        go->SetActive(false);
        return;
    }
    // The position is taken once, when the effect is shown. Without a head it appears where it
    // last stood.
    if (engine::Transform* head = PlayerHeadSource ? PlayerHeadSource() : nullptr)
        go->transform()->SetPosition(head->position());
    go->SetActive(true);
}

template <class TEnum>
void EffectPool::Return(TEnum index, Effect* effect) {
    if (!effect) return;
    ObjectPool<Effect>* pool = nullptr;
    // The choice has to be made at compile time, since each lookup accepts just its own enum type.
    if constexpr (std::is_same_v<TEnum, InGameEffectType>)
        pool = InGamePool(index);
    else
        pool = UpgradePool(index);
    if (!pool) return;
    pool->Push(effect);
    effect->transform()->SetParent(transform(), true);
}

// The template's body is in this file, so the two versions used elsewhere must be instantiated
// here.
template void EffectPool::Return<InGameEffectType>(InGameEffectType, Effect*);
template void EffectPool::Return<EUpgradeType>(EUpgradeType, Effect*);

void EffectPool::Reflect(engine::FieldVisitor& v) {
    v.Field("_itemEarndEffectPrefab", _itemEarndEffectPrefab);
    v.Field("_partEatBluePrefab", _partEatBluePrefab);
    v.Field("_levelUpEffectPrefab", _levelUpEffectPrefab);
    v.Field("_shieldRuleEffectPrefab", _shieldRuleEffectPrefab);
    v.Field("_shieldRuleAttackEffectPrefab", _shieldRuleAttackEffectPrefab);
    v.Field("_eventItemEffectPrefab", _eventItemEffectPrefab);
    v.Field("_upgradeButtonEffectPrefabs", _upgradeButtonEffectPrefabs);
    v.Field("_inkPrefab", _inkPrefab);
    v.Field("_rainbowInkPrefab", _rainbowInkPrefab);
    // Init pairs these two lists by index, so their entries must stay in the same order.
    v.Field("_inkColorType", _inkColorType);
    v.Field("_inkColors", _inkColors);
    v.Field("_magnetRVEffectGO", _magnetRVEffectGO);
    v.Field("_playerInterval", _playerInterval);
    v.Field("_othersInterval", _othersInterval);
}

}  // namespace Ashgrove
