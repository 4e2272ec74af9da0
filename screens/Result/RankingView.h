#pragma once
// The ranking board after a main-mode match: the player's rank and level badges and one row per
// rank with the snake's name and the coins it is shown to have earned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class RankCard : public engine::Behaviour {
public:
    engine::Ref<engine::TMP_Text> _rankNumTMP;
    engine::Ref<engine::TMP_Text> _rankNameTMP;
    engine::Ref<engine::TMP_Text> _earndCoinTMP;
    engine::Ref<engine::Image> _backgroundImgae;

    void SetRankingData(int num, const std::string& name, int earndCoin, std::shared_ptr<engine::Sprite> backgroundImage);
    void Reflect(engine::FieldVisitor& v) override;
};

class RankingView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::GameObject> GO_WorldRanking;
    engine::Ref<engine::GameObject> GO_TaptoContinue;
    engine::Ref<engine::Image> IMG_Fade;
    engine::Ref<engine::Image> IMG_PlayerRank;
    engine::Ref<engine::Image> IMG_PlayerLevel;
    engine::Ref<engine::Image> IMG_Halo;
    engine::Ref<engine::TMP_Text> TMP_PlayerRank;
    engine::Ref<engine::TMP_Text> TMP_PlayerLevel;

    void Reflect(engine::FieldVisitor& v) override;
};

class RankingView : public RankingView_Base {
public:
    static constexpr const char* kChopper = "Chopper";

    std::vector<engine::Ref<RankCard>> _rankCards;
    std::shared_ptr<engine::Sprite> _playerRankBG;
    std::shared_ptr<engine::Sprite> _enemyRankBG;

    // Fills and animates the board, then calls waitTouch(showShadowReward) at once.
    void Init(bool showShadowReward, std::function<void(bool)> waitTouch);
    // Coins shown on row `row` (0-based) for a player of rank R with E coins, u in [0.1, 0.2].
    static int RowCoins(int playerRank, int earnedCoin, int row, float u);

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove
