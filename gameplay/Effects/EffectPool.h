#pragma once
// The scene's pooled effects: in-match effects (rate-limited per side, only on screen), the
// lobby's upgrade effects, the ink splashes of cut snakes and the rewarded magnet's effect.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "gameplay/Effects/Effect.h"
#include "gameplay/Effects/InGameEffectType.h"
#include "gameplay/Effects/SnakeInk.h"
#include "gameplay/ObjectPool.h"

namespace Ashgrove {

class EffectPool : public engine::Behaviour {
public:
    static constexpr uint32_t BASIC_POOL_SIZE = 10;
    static constexpr float INK_RETURN_TIME = 5.0f;
    static constexpr float kBubbleDelay = 0.2f;

    static EffectPool* Instance();

    // Builds every pool under this object.
    void Init();
    // Advances both rate timers by the frame time (called on Playing frames only).
    void Refresh();

    void SpawnParticle(bool isPlayer, InGameEffectType type, const engine::Vector3& spawnPos,
                       std::optional<engine::Vector3> spawnScale = std::nullopt);
    // A splash of that colour kind, to be placed by the caller; null when the kind has no colour.
    SnakeInk* GetInk(InkColorType type);
    void SpawnUpgradeEffect(Korvane::Statics::EUpgradeType type, const engine::Vector3& spawnPos,
                            std::optional<engine::Vector3> spawnScale = std::nullopt);
    void ShowMagnetEffect(bool active);

    template <class TEnum>
    void Return(TEnum index, Effect* effect);

    // The player's head; set by the match once the player's snake exists.
    static inline std::function<engine::Transform*()> PlayerHeadSource;

    float PlayerTimer() const { return _playerTimer; }
    float OthersTimer() const { return _othersTimer; }
    ObjectPool<Effect>* InGamePool(InGameEffectType type);
    ObjectPool<Effect>* UpgradePool(Korvane::Statics::EUpgradeType type);
    ObjectPool<SnakeInk>& InkPool() { return _inkPool; }
    ObjectPool<SnakeInk>& RainbowInkPool() { return _rainbowInkPool; }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void SpawnNow(InGameEffectType type, engine::Vector3 spawnPos, std::optional<engine::Vector3> spawnScale);
    engine::Routine Co_SpawnLater(InGameEffectType type, engine::Vector3 spawnPos,
                                  std::optional<engine::Vector3> spawnScale);
    engine::Routine Co_ReturnInk(engine::Ref<SnakeInk> ink, bool rainbow);

    bool _inert = false;
    std::shared_ptr<engine::Template> _itemEarndEffectPrefab;
    std::shared_ptr<engine::Template> _partEatBluePrefab;
    std::shared_ptr<engine::Template> _levelUpEffectPrefab;
    std::shared_ptr<engine::Template> _shieldRuleEffectPrefab;
    std::shared_ptr<engine::Template> _shieldRuleAttackEffectPrefab;
    std::shared_ptr<engine::Template> _eventItemEffectPrefab;
    std::vector<std::shared_ptr<engine::Template>> _upgradeButtonEffectPrefabs;  // Level, Speed, Item
    std::shared_ptr<engine::Template> _inkPrefab;
    std::shared_ptr<engine::Template> _rainbowInkPrefab;
    std::vector<InkColorType> _inkColorType;
    std::vector<engine::Color> _inkColors;
    engine::Ref<engine::GameObject> _magnetRVEffectGO;
    float _playerInterval = 0.005f;
    float _othersInterval = 0.05f;

    struct Pooled {
        ObjectPool<Effect> pool;
        uint32_t growth = BASIC_POOL_SIZE;
    };
    std::map<InGameEffectType, Pooled> _inGameEffectPools;
    std::map<int, Pooled> _upgradeEffectPools;
    std::map<InkColorType, engine::Color> _inkColorDict;
    ObjectPool<SnakeInk> _inkPool;
    ObjectPool<SnakeInk> _rainbowInkPool;
    float _playerTimer = 0;
    float _othersTimer = 0;
};

}  // namespace Ashgrove
