#pragma once
// The scene's item pools (one per item type), the pool of spare snake body segments, and a few
// shared colours and materials of the snakes.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/resources/Template.h"
#include "gameplay/GameItemType.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/Snake/SnakeBody.h"

namespace Ashgrove {

class ObjectManager : public engine::Behaviour {
public:
    static constexpr uint32_t kBodyPoolSize = 300;
    static constexpr uint32_t kBodyPoolGrowth = 10;

    static ObjectManager* Instance();

    // The pool of a type; logs and gives null when there is none.
    ObjectPool<GameItem>* GetItemPool(GameItemType type);
    // Back into its type's pool, under the idle-item parent (nothing without a pool).
    void Return(GameItem* item);
    // A spare body segment (the pool grows by 10 when empty).
    SnakeBody* GetSnakePart();
    // Back into the body pool, hidden, under the idle-segment parent.
    void Return(SnakeBody* targetBody);

    const std::vector<std::shared_ptr<engine::Material>>& LevelTMPMats() const { return _levelTMPMaterials; }
    const engine::Color& PlayerOriginOutlineColor() const { return _playerOriginOutlineColor; }
    const engine::Color& EnemyOriginOutlineColor() const { return _enemyOriginOutlineColor; }
    ObjectPool<SnakeBody>& BodyPool() { return _extraSnakeBodyPartPool; }

    std::shared_ptr<engine::Material> BaseFoodMaterial;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    bool _inert = false;
    engine::Ref<engine::Transform> _gameItemPoolTF;
    std::vector<std::shared_ptr<engine::Template>> _gameItemPrefabs;
    std::vector<int> _gameItemCounts;
    engine::Ref<engine::Transform> _snakeBodyPoolTF;
    engine::Color _playerOriginOutlineColor = engine::Color::black();
    engine::Color _enemyOriginOutlineColor = engine::Color::black();
    std::shared_ptr<engine::Template> _extraSnakeBodyPartPrefab;
    std::vector<std::shared_ptr<engine::Material>> _levelTMPMaterials;

    std::map<GameItemType, ObjectPool<GameItem>> _gameItemPoolDict;
    ObjectPool<SnakeBody> _extraSnakeBodyPartPool;
};

}  // namespace Ashgrove
