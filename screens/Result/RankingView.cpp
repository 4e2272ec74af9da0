/*
 * Fills the ranking board in one pass and leaves its opening animation running behind it. Init
 * takes rank, level, coins and snake names from ResultHooks, gives each card a name and a coin
 * figure worked out by RowCoins from the player's own coins, then writes the player over one of
 * the cards. That last write has to follow the loop, because both go through
 * RankCard::SetRankingData and the later one stays.
 */
#include "screens/Result/RankingView.h"

#include <algorithm>
#include <cmath>

#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Helper.h"
#include "screens/UI/PlainText.h"
#include "screens/Result/ResultHooks.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(RankCard, "Ashgrove::RankCard");
ENGINE_REGISTER_COMPONENT(RankingView, "Ashgrove::RankingView");

void RankCard::Reflect(engine::FieldVisitor& v) {
    v.Field("_rankNumTMP", _rankNumTMP);
    v.Field("_rankNameTMP", _rankNameTMP);
    v.Field("_earndCoinTMP", _earndCoinTMP);
    v.Field("_backgroundImgae", _backgroundImgae);
}

void RankCard::SetRankingData(int num, const std::string& name, int earndCoin,
                              std::shared_ptr<engine::Sprite> backgroundImage) {
    if (_rankNumTMP) _rankNumTMP->SetText(engine::Format("{0}{1}", num, Helper::GetRankText(num)));
    if (_rankNameTMP) _rankNameTMP->SetText(UI::PlainText(name));
    if (_earndCoinTMP) _earndCoinTMP->SetText(Helper::GetStandardValue(earndCoin));
    if (_backgroundImgae) _backgroundImgae->SetSprite(std::move(backgroundImage));
}

void RankingView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("GO_WorldRanking", GO_WorldRanking);
    v.Field("GO_TaptoContinue", GO_TaptoContinue);
    v.Field("IMG_Fade", IMG_Fade);
    v.Field("IMG_PlayerRank", IMG_PlayerRank);
    v.Field("IMG_PlayerLevel", IMG_PlayerLevel);
    v.Field("IMG_Halo", IMG_Halo);
    v.Field("TMP_PlayerRank", TMP_PlayerRank);
    v.Field("TMP_PlayerLevel", TMP_PlayerLevel);
}

void RankingView::Reflect(engine::FieldVisitor& v) {
    RankingView_Base::Reflect(v);
    v.Field("_rankCards", _rankCards);
    v.Field("_playerRankBG", _playerRankBG);
    v.Field("_enemyRankBG", _enemyRankBG);
}

// Rows above the player get more than earnedCoin and rows below get less, by one step per row.
// With 80 coins, rank 3 and u = 0.125 the step is 10: row 0 shows 100, row 2 (the player's own) 80
// and row 4 60. At rank 1, row 9 would come to -10 and is raised to 0.
int RankingView::RowCoins(int playerRank, int earnedCoin, int row, float u) {
    const int step = static_cast<int>(std::trunc(u * static_cast<float>(earnedCoin)));
    return std::max(0, earnedCoin + (playerRank - 1 - row) * step);
}

void RankingView::Init(bool showShadowReward, std::function<void(bool)> waitTouch) {
    gameObject()->SetActive(true);
    if (GO_TaptoContinue) GO_TaptoContinue->SetActive(false);
    for (engine::Image* badge : {IMG_PlayerRank.get(), IMG_PlayerLevel.get()}) {
        if (!badge) continue;
        engine::Transform* t = badge->transform();
        // The scale is read before it is zeroed, because the tween needs it as its target; each
        // badge grows back to its own size, not to one.
        const engine::Vector3 scale = t->localScale();
        t->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(t, scale, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (GO_WorldRanking) {
        engine::Ref<engine::GameObject> panel = GO_WorldRanking;
        engine::Ref<engine::GameObject> tap = GO_TaptoContinue;
        // The panel starts flat, opens after 0.5 s and takes another 0.5 s to unfold; only then
        // does the tap hint appear. The callbacks hold their own references and test them again
        // when they run.
        panel->transform()->SetLocalScale({1, 0, 1});
        StartCoroutine(Helper::DelayCallRoutine(0.5f, [panel, tap] {
            if (!panel) return;
            engine::DOScale(panel->transform(), engine::Vector3::one(), 0.5f)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([tap] {
                    if (tap) tap->SetActive(true);
                });
        }));
    }

    const int rank = ResultHooks::Rank();
    const int earned = ResultHooks::EarnedCoin();
    if (TMP_PlayerRank) TMP_PlayerRank->SetText(engine::Format("{0}{1}", rank, Helper::GetRankText(rank)));
    if (TMP_PlayerLevel) TMP_PlayerLevel->SetText(std::to_string(ResultHooks::Level()));

    const std::vector<std::string> ranking = ResultHooks::Ranking();
    const int rows = static_cast<int>(_rankCards.size());
    for (int i = 0; i < rows; ++i) {
        RankCard* card = _rankCards[i].get();
        if (!card) continue;
        const float u = engine::Random::Range(0.1f, 0.2f);
        std::string name = i < static_cast<int>(ranking.size()) ? ranking[i] : std::string();
        // A snake that carries the player's nickname is renamed, so the nickname appears only on
        // the row written after this loop.
        if (name == UserData::NickName) name = kChopper;
        card->gameObject()->SetActive(true);
        card->SetRankingData(i + 1, name, RowCoins(rank, earned, i, u), _enemyRankBG);
    }
    if (rows > 0) {
        RankCard* last = _rankCards[rows - 1].get();
        RankCard* playerRow = last;
        // With 6 cards, rank 3 hides the sixth card and overwrites the third. Rank 6 or 14 keeps
        // the sixth card and turns it into the player's row, showing the real rank number.
        if (rank >= 1 && rank <= rows - 1) {
            if (last) last->gameObject()->SetActive(false);
            playerRow = _rankCards[rank - 1].get();
        }
        if (playerRow) {
            playerRow->gameObject()->SetActive(true);
            playerRow->SetRankingData(rank, UserData::NickName, earned, _playerRankBG);
        }
    }
    if (waitTouch) waitTouch(showShadowReward);
}

}  // namespace Ashgrove
