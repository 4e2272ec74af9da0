#pragma once
// The in-match HUD shared by the modes: rank rows, buff badges, the crown arrow, the alive
// counter and the world-to-HUD point conversion. The per-mode HUDs derive it.
#include <array>
#include <string>
#include <vector>

#include "appcore/Statics/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/UI.h"
#include "screens/UI/InGameSource.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class InGameView_Base : public Korvane::UIv2::UIBase {
public:
    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::Text> TMP_Info;
        engine::Ref<engine::Text> TMP_Level;
        void Reflect(engine::FieldVisitor& v);
    };
    struct Buff {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Text> TMP_Value;
        void Reflect(engine::FieldVisitor& v);
    };

    std::vector<Rank> LIST_CLS_Rank;
    Buff CLS_GoldBuff;
    Buff CLS_SpeedBuff;
    Buff CLS_EXPBuff;
    engine::Ref<engine::GameObject> GO_Joystick;
    engine::Ref<engine::GameObject> GO_Buff;
    engine::Ref<engine::Text> TMP_AliveCount;
    engine::Ref<engine::RectTransform> RTF_StretchRect;
    engine::Ref<engine::RectTransform> RTF_TargetAnchor;
    engine::Ref<engine::RectTransform> RTF_Navigation;
    engine::Ref<engine::RectTransform> RTF_Arrow;
    engine::Ref<engine::RectTransform> RTF_Crown;

    void Reflect(engine::FieldVisitor& v) override;
};

class InGameView : public InGameView_Base {
public:
    using EAbilityType = Korvane::Statics::EAbilityType;
    static constexpr int INGAME_RANK_COUNT = 4;
    // Half the edge band: the crown's offset from the head that maps onto half the HUD.
    static constexpr float kNaviBand = 200.0f;
    static constexpr float kNaviBaseOffset = 30.0f;

    virtual void Init() = 0;
    virtual void ShowEndView(float delayTime, bool showShadow) = 0;
    virtual void OnEnd() = 0;

    void Show();
    void Hide();
    void StartNavigate();
    void StopNavigate();
    bool IsNavigating() const { return static_cast<bool>(_navigate); }

    // The three highest-level snakes, every 1.5 s of play.
    void RefreshRanking(const HudSnake& player, const std::array<HudSnake, 3>& rankers);
    // The player's 1-based rank among all snakes; the fourth row shows it from 4th on.
    void RefreshPlayerRank(const HudSnake& player, int rank);
    void RefreshBuffValue(EAbilityType type, int value);
    void RefreshAliveSnakeCount(int count);
    void AddNavigationOffset(float amount) { _naviOffset += amount; }
    float NavigationOffset() const { return _naviOffset; }
    // A point of the arena as a world point of the HUD.
    engine::Vector3 GetScreenPosition(const engine::Vector3& position);
    void SetActive_Rank(bool active);

    // Where the arrow group sits for crown C and head P on a HUD of size (w, h); `half` is half
    // the arrow's width. `previous` is kept when the crown is straight ahead or behind.
    static engine::Vector2 NavigationPoint(const engine::Vector3& crown, const engine::Vector3& head,
                                           float naviOffset, int playerRank, float w, float h, float half,
                                           const engine::Vector2& previous);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Color _playerRankBGColor{1.0f, 0.78f, 0.2f, 0.9f};
    engine::Color _enemyRankBGColor{0, 0, 0, 0.45f};

protected:
    engine::Routine Co_Navigate();

    engine::Coroutine _navigate;
    float _naviOffset = kNaviBaseOffset;
    bool _isAdRewardClear = false;
    bool _activeRank = true;
};

}  // namespace Ashgrove::UI
