#pragma once
// The main mode's tuning: respawn, growth and item timing over the 80-second limit, and the boss
// fight's fixed timings. A settings asset at "Ingame/MainMode/MainModeData".
#include "engine/anim/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Ashgrove {

class MainModeData : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Ingame/MainMode/MainModeData";

    static constexpr float ReadyToFightCurveDuration = 0.4f;
    static constexpr float ReadyToFightTime = 1.4f;
    static constexpr float FightMoveDuration = 5.0f;
    static constexpr float MAX_BOSSFIGHT_TIME = 8.0f;

    float _bossMoveTime = 4;
    engine::Vector2 _itemSpawnDelay{3, 5};  // x: second half of the limit, y: first half
    engine::Vector2 _respawnLevelRange{0.5f, 1.2f};
    engine::Vector2 _respawnDelayRange{3, 1};
    engine::AnimationCurve _respawnDelayCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _growDelay = 3;
    int _growMaxLevel = 5;
    int _growCount = 4;
    engine::Vector2 _growLevelOffsetRange{-3, 4};

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove
