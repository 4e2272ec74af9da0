/*
 * Runs the payout from the coins earned to the return to the lobby. Init shows either the coin
 * screen or the skin progress, and both lead to ShowMulitplyRV, which starts the bar and offers
 * the buttons. While the bar runs, Update calls StepBar, which keeps _rvMultiplyValue equal to the
 * slot last under the arrow. A button press sets _isStopMultiply, which freezes that value and
 * blocks a second payment; Pay then credits the coins and ExitSequence leaves.
 */
#include "screens/Result/RewardView.h"

#include <algorithm>
#include <cmath>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Statics/Data.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Helper.h"
#include "gameplay/SoundManager.h"
#include "screens/LobbyHooks.h"
#include "screens/UI/FadeView.h"
#include "screens/Result/ResultHooks.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinRewardView.h"
#include "toolkit/Util/ObjectUtil.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(UI::RewardView, "Ashgrove::UI::RewardView");

void RewardView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_NoThanks", BTN_NoThanks);
    v.Field("BTN_AD", BTN_AD);
    v.Field("GO_JamImage", GO_JamImage);
    v.Field("GO_CoinReward", GO_CoinReward);
    v.Field("GO_ShadowReward", GO_ShadowReward);
    v.Field("IMG_PercentBG", IMG_PercentBG);
    v.Field("IMG_SkinTitleBG", IMG_SkinTitleBG);
    v.Field("IMG_SkinBG", IMG_SkinBG);
    v.Field("IMG_CoinTitleBG", IMG_CoinTitleBG);
    v.Field("IMG_MoneyBG", IMG_MoneyBG);
    v.Field("IMG_SkinBGLine", IMG_SkinBGLine);
    v.Field("IMG_RandomBoxBG", IMG_RandomBoxBG);
    v.Field("IMG_Arrow", IMG_Arrow);
    v.Field("IMG_Skin", IMG_Skin);
    v.Field("IMG_Coin", IMG_Coin);
    v.Field("RTF_CoinImage", RTF_CoinImage);
    v.Field("TMP_Percent", TMP_Percent);
    v.Field("TMP_CoinAD", TMP_CoinAD);
    v.Field("TMP_JamCount", TMP_JamCount);
    v.Field("TMP_CoinCount", TMP_CoinCount);
    v.Field("TMP_NewSkin", TMP_NewSkin);
}

namespace UI {

namespace {
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;

const engine::Color kSlotIdle(0 / 255.0f, 46 / 255.0f, 93 / 255.0f, 1);
const engine::Color kSlotGreen(26 / 255.0f, 1, 0, 1);
const engine::Color kSlotYellow(1, 1, 4 / 255.0f, 1);

// Both overloads ignore a null reference, so a widget that is not assigned is simply skipped.
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Rounds down, so 66.7 reads "66 %" and "100 %" appears only once the value has really reached
// 100.
std::string PercentText(float value) { return engine::Format("{0} %", static_cast<int>(std::floor(value))); }

void PlayCoinJingle() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCoinJingle();
}
}  // namespace

void RewardView::Reflect(engine::FieldVisitor& v) {
    RewardView_Base::Reflect(v);
    v.Field("_rvMultiplyTMPs", _rvMultiplyTMPs);
    v.Field("_rvMultiplyValue", _rvMultiplyValue);
}

// The lower border belongs to the slot and the upper one to the next. With b0 = -250, s = 100 and
// n = 5, x = -250 gives 0, x = -150 gives 1 and x = 250 gives -1. A slot width of 0 leaves every
// range empty, so the result is -1.
int RewardView::SlotAt(float x, float b0, float s, int n) {
    for (int k = 0; k < n; ++k) {
        const float lo = b0 + static_cast<float>(k) * s, hi = b0 + static_cast<float>(k + 1) * s;
        if (lo <= x && x < hi) return k;
    }
    return -1;
}

int RewardView::MultiplierOfSlot(int slot) {
    static constexpr int kValues[] = {2, 3, 4, 3, 2};
    return slot >= 0 && slot < 5 ? kValues[slot] : 0;
}

// Counts down, so fewer matches left means a fuller picture: 3 left of 4 gives 0.25, 0 left gives
// 1. The clamp covers a count that has gone below zero or is larger than playCount.
float RewardView::ShadowFill(int remaining, int playCount) {
    // A row with no play count is complete at once; dividing by it would give inf or NaN.
    if (playCount <= 0) return 1.0f;
    return std::clamp(1.0f - static_cast<float>(remaining) / static_cast<float>(playCount), 0.0f, 1.0f);
}

// Squashes the target flat and unfolds it to a scale of one, whatever scale it had before.
void RewardView::Pop(engine::Transform* t) {
    if (!t) return;
    t->SetLocalScale({1, 0, 1});
    engine::DOScale(t, engine::Vector3::one(), 0.5f).SetEase(engine::Ease::OutBack);
}

// Buttons and bar stay hidden until ShowMulitplyRV. The amount on the ad button is only a first
// value; StepBar rewrites it as soon as the bar starts.
void RewardView::Init(bool playerAlive) {
    _earned = ResultHooks::EarnedCoin();
    SetActive(BTN_AD.get(), false);
    SetActive(BTN_NoThanks.get(), false);
    SetActive(IMG_RandomBoxBG.get(), false);
    if (IMG_MoneyBG) Pop(IMG_MoneyBG->transform());
    if (TMP_CoinCount) TMP_CoinCount->SetText("+ " + Helper::GetStandardValue(_earned));
    if (TMP_JamCount) TMP_JamCount->SetText("+1");
    if (TMP_CoinAD) TMP_CoinAD->SetText(Helper::GetStandardValue(_rvMultiplyValue * _earned));

    // Capturing this is fine for the lambda itself, as it is called only inside Init. The delayed
    // callback runs a second later and therefore holds a reference that it tests first.
    auto coinScreen = [this] {
        SetActive(GO_CoinReward, true);
        SetActive(GO_ShadowReward, false);
        if (IMG_CoinTitleBG) Pop(IMG_CoinTitleBG->transform());
        StartCoroutine(Helper::DelayCallRoutine(1.0f, [self = engine::Ref<RewardView>(this)] {
            if (self) self->ShowMulitplyRV();
        }));
    };
    if (!playerAlive) {
        coinScreen();
        // This does more than hide a picture: Pay looks at this object's active flag to decide
        // whether a gem is credited.
        SetActive(GO_JamImage, false);
        if (RTF_CoinImage) RTF_CoinImage->SetAnchoredPosition({-24, 0});
        return;
    }
    SetActive(GO_CoinReward, false);
    auto& rows = Korvane::Statics::ShadowReward::ShadowRewardDatas;
    // Sorts the shared table in place, so other readers see the new order as well.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    auto it = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r && r->order == UserData::ShadowOrder; });
    if (it != rows.end() && (*it)->reward_type == static_cast<int>(Korvane::Statics::EShadowRewardType::Skin)) {
        ShowSkinRewardView(**it);
        return;
    }
    // Reached when no row matches ShadowOrder or the row gives something other than a skin. The
    // gem image is left as it was, unlike in the branch above.
    coinScreen();
}

void RewardView::ShowSkinRewardView(const Korvane::Statics::ShadowReward& row) {
    SetActive(GO_ShadowReward, true);
    for (engine::Component* c : {static_cast<engine::Component*>(TMP_NewSkin.get()),
                                 static_cast<engine::Component*>(IMG_PercentBG.get()),
                                 static_cast<engine::Component*>(TMP_Percent.get())})
        if (c) Helper::ScaleUp(c->transform(), 0.5f);
    if (IMG_SkinTitleBG) Pop(IMG_SkinTitleBG->transform());
    if (IMG_SkinBGLine) Pop(IMG_SkinBGLine->transform());

    // A different skin restarts the countdown. For the same skin the stored ShadowPlayCount, the
    // matches still to play, carries on from the previous result screen.
    if (row.reward_value != UserData::ShadowID) {
        UserData::ShadowID = row.reward_value;
        UserData::ShadowPlayCount = row.play_count;
    }
    const int playCount = row.play_count;
    std::shared_ptr<engine::Sprite> preview;
    if (auto skin = SkinManager::GetSkinItem(row.reward_value)) preview = skin->PreviewSprite();
    if (IMG_SkinBG) IMG_SkinBG->SetSprite(preview);
    // The fill is taken before this match is counted and the target after it. With a play count of
    // 4 and 3 left, the picture starts at 0.25, the count drops to 2 and the animation ends at
    // 0.5. Decrementing first would make start and target equal, and nothing would move.
    const float fill = ShadowFill(UserData::ShadowPlayCount, playCount);
    if (IMG_Skin) {
        IMG_Skin->SetSprite(preview);
        IMG_Skin->SetFillAmount(fill);
    }
    if (TMP_Percent) TMP_Percent->SetText(PercentText(fill * 100.0f));
    UserData::ShadowPlayCount -= 1;

    engine::Ref<RewardView> self(this);
    StartCoroutine(Helper::DelayCallRoutine(0.5f, [self, fill, playCount, preview] {
        if (!self) return;
        const float target = ShadowFill(UserData::ShadowPlayCount, playCount);
        if (engine::Image* skin = self->IMG_Skin.get()) {
            engine::Ref<engine::Image> img(skin);
            // Getter and setter test the image on each call, since the tween could otherwise touch
            // one that is gone.
            engine::To<float>([img] { return img ? img->fillAmount() : 0.0f; },
                              [img](float v) {
                                  if (img) img->SetFillAmount(v);
                              },
                              target, 2.0f)
                .SetEase(engine::Ease::OutCubic);
        }
        engine::Ref<engine::TMP_Text> percent = self->TMP_Percent;
        // Uses the same length and easing as the fill, so the number and the picture stay in step.
        engine::DOVirtual::Float(fill * 100.0f, target * 100.0f, 2.0f, [percent](float v) {
            if (percent) percent->SetText(PercentText(v));
        }).SetEase(engine::Ease::OutCubic);
        // Waits for the two-second animations to finish. From here every branch with a live view
        // goes on to ShowMulitplyRV: at once while matches remain, at once if the popup cannot be
        // created, or when the popup calls back. Dropping one of them would leave the player
        // without buttons.
        self->StartCoroutine(Helper::DelayCallRoutine(2.0f, [self, preview] {
            if (!self) return;
            if (UserData::ShadowPlayCount > 0) {
                self->ShowMulitplyRV();
                return;
            }
            auto* popup = Korvane::Util::ObjectUtil::LoadAndInstantiate<SkinRewardView>(VIEW_SKIN_REWARD_PATH,
                                                                                         self->transform());
            if (!popup) {
                engine::Debug::LogError(std::string(VIEW_SKIN_REWARD_PATH) + "의 프리팹이 없습니다.");
                self->ShowMulitplyRV();
                return;
            }
            popup->Show(preview, [self] {
                if (self) self->ShowMulitplyRV();
            });
        }));
    }));
}

void RewardView::ShowMulitplyRV() {
    StartBar();
    SetActive(BTN_AD.get(), true);
    StartCoroutine(Helper::DelayCallRoutine(2.0f, [self = engine::Ref<RewardView>(this)] {
        // Without the test on _isStopMultiply, a player who pressed the ad button within these two
        // seconds would see the no-thanks button come back after HideButtons had removed it.
        if (self && !self->_isStopMultiply) SetActive(self->BTN_NoThanks.get(), true);
    }));
}

void RewardView::StartBar() {
    // A second call changes nothing while the bar runs, and the bar cannot restart once a button
    // has been accepted.
    if (_barRunning || _isStopMultiply) return;
    _barRunning = true;
    SetActive(IMG_RandomBoxBG.get(), true);
    _t = 0;
    // Slot borders are derived from the bar's width and the first label, not stored. A width of
    // 500 with 5 labels and the first at x = -200 gives _s = 100, _b0 = -250 and a sweep from -250
    // to 250. This holds only while the labels are evenly spaced from left to right and share the
    // arrow's coordinates.
    const float w = IMG_RandomBoxBG ? IMG_RandomBoxBG->rectTransform()->rect().width : 0.0f;
    _slots = static_cast<int>(_rvMultiplyTMPs.size());
    _s = _slots > 0 ? w / static_cast<float>(_slots) : 0.0f;
    const float y = IMG_Arrow ? IMG_Arrow->rectTransform()->anchoredPosition().y : 0.0f;
    const float x0 = _slots > 0 && _rvMultiplyTMPs[0] ? _rvMultiplyTMPs[0]->rectTransform()->anchoredPosition().x : 0.0f;
    _b0 = x0 - _s / 2;
    _start = {_b0, y};
    _end = {_b0 + static_cast<float>(_slots) * _s, y};
    // Steps once right away, so arrow, colours and amount are set before the next Update.
    StepBar(engine::Time::deltaTime());
}

void RewardView::Update() {
    if (_barRunning) StepBar(engine::Time::deltaTime());
}

void RewardView::StepBar(float dt) {
    if (_isStopMultiply) {
        _barRunning = false;
        return;
    }
    _t += dt;
    const engine::Vector2 at = _start + (_end - _start) * std::clamp(_t / kSweepSeconds, 0.0f, 1.0f);
    if (IMG_Arrow) IMG_Arrow->rectTransform()->SetAnchoredPosition(at);
    // The position was clamped above, so a long frame stops the arrow at the end, not past it.
    // Swapping the ends sends it back the other way, and the surplus time is dropped.
    if (_t > kSweepSeconds) {
        _t = 0;
        std::swap(_start, _end);
    }
    const int k = SlotAt(at.x, _b0, _s, _slots);
    // At the right-hand end the arrow is in no slot; the colours and multiplier of the last slot
    // stay in place.
    if (k < 0) return;
    for (auto& label : _rvMultiplyTMPs)
        if (label) label->SetColor(kSlotIdle);
    static const engine::Color kSlotColours[] = {engine::Color::white(), kSlotGreen, kSlotYellow, kSlotGreen,
                                                 engine::Color::white()};
    if (_rvMultiplyTMPs[k]) _rvMultiplyTMPs[k]->SetColor(k < 5 ? kSlotColours[k] : kSlotIdle);
    // A slot beyond the fifth has no multiplier, so the previous one is kept.
    if (const int m = MultiplierOfSlot(k); m > 0) _rvMultiplyValue = m;
    if (TMP_CoinAD) TMP_CoinAD->SetText(Helper::GetStandardValue(_rvMultiplyValue * _earned));
}

// No method of this class clears _isStopMultiply again, so a view pays out once. It also stops
// StepBar, which means the multiplier at the moment of the press is still there when the video
// answers.
void RewardView::HideButtons() {
    _isStopMultiply = true;
    _barRunning = false;
    SetActive(BTN_AD.get(), false);
    SetActive(BTN_NoThanks.get(), false);
}

// Only the coins are multiplied: 120 earned at x3 adds 360, while the gem is always one and
// depends on the flag Init may have cleared.
void RewardView::Pay(engine::Button* from, int multiplier) {
    const engine::Vector3 at = from ? from->transform()->position() : engine::Vector3::zero();
    ResultHooks::SpreadCoin(at);
    Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() + _earned * multiplier);
    if (GO_JamImage && GO_JamImage->activeSelf()) {
        ResultHooks::SpreadJam(at);
        UserData::SetJamCoin(UserData::Jam + 1);
    }
}

void RewardView::OnButtonEvent(engine::Button* button) {
    const bool noThanks = button == BTN_NoThanks.get(), ad = button == BTN_AD.get();
    if (!noThanks && !ad) return;
    PlayCoinJingle();
    // The jingle has already played by now, so a repeated press is heard but pays nothing.
    if (_isStopMultiply) return;
    HideButtons();
    engine::Ref<RewardView> self(this);
    if (noThanks) {
        Pay(button, 1);
        StartCoroutine(Helper::DelayCallRoutine(2.0f, [self] {
            if (self) self->ExitSequence();
        }));
        return;
    }
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    StartCoroutine(Helper::DelayCallRoutine(0.5f, [self] {
        ResultHooks::RewardedVideo(ResultHooks::kPlacementMoneyX2, [self](bool earned) {
            // The busy indicator is removed before the view is tested, otherwise it would stay up
            // if the view had gone during the video.
            Korvane::Util::SimpleLoading::HidePartsOfScreen();
            if (!self) return;
            // A video that was not earned still pays the plain amount.
            self->Pay(self->BTN_AD.get(), earned ? self->_rvMultiplyValue : 1);
            AnalyticsHelper::SendDesignEvent(EGameMode::Main, SubCategory::RVVC);
            self->StartCoroutine(Helper::DelayCallRoutine(2.0f, [self] {
                if (self) self->ExitSequence();
            }));
        });
    }));
}

void RewardView::ExitSequence() {
    FadeView::DoFade(0.5f, true, [] {
        // Tweens are stopped before the scene is replaced, so none keeps driving objects of this
        // one. The callback captures nothing and does not depend on the view.
        engine::Tweens::KillAll(false);
        AnalyticsHelper::SendCustomEventStageClear();
        AnalyticsHelper::SendCustomEventStageClear2();
        SceneChangeHelper::LoadScene(EGameMode::Main);
    });
}

}  // namespace UI
}  // namespace Ashgrove
