/*
 * Runs one season event: its quests, its entry price, its popup and the payout of its rewards.
 * Init reads the sheet and builds the period, the quests and the rewarded-video bonus; the other
 * methods work on what it left and tolerate its early exit outside the event's period. UpdateEvent
 * carries currency balances over into quest progress, and a quest that becomes complete also
 * leaves the video draw. The popup is created on its first opening and calls back through a
 * context of callbacks, each of which checks _life before it touches the manager.
 */
#include "season_event/Event/EventManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "appcore/SceneChangeHelper.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Player.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinRewardView.h"
#include "screens/Skin/SkinShopManager.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/CurrencyManager.h"
#include "screens/SaveFiles.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::SeasonEvent::Core {

using engine::Clock;
using engine::DateTime;
using Korvane::Statics::DataBase;
using Korvane::Util::CollectionExtensions;
using SaveFiles::CurrencyName;

EventManager::EventManager(const EventConfig& config) : _config(config), _logPrinter(config.managerPrinter, "#fff8dc") {}

EventManager::~EventManager() = default;

// The order matters: the period decides whether anything else is built, and the quests must be
// known before the bonus, which leaves out the currencies of finished ones. On the early return
// _periodInst stays, so the date getters still give the event's dates.
void EventManager::Init() {
    auto& fp = _logPrinter.GetFuncPrinter("Init");
    fp.Begin();
    _periodInst = std::make_unique<EventPeriodInst>(_config);
    if (!_periodInst->IsOnLive() && !_periodInst->IsInEarningReward()) {
        fp.Stop("이벤트 진행 기간이 아닙니다.");
        return;
    }
    _hasQuests = true;
    std::set<ECurrencyType> ignoreSet;
    for (int n = QUEST_BEGIN_INDEX; n <= QUEST_END_INDEX; ++n) {
        const std::string currencyKey = engine::Format(FORMAT_KEY_QUEST_CURRENCY_ID, n);
        int currency = 0;
        // A quest that is left out leaves no gap in _quests: if the second of the sheet's quests
        // is skipped, the third stands at index 1. An index is therefore not a quest number.
        if (!ReadQuestNumber(currencyKey, currency)) continue;
        if (!IsDefinedCurrency(currency)) {
            fp.Error(engine::Format("지원하지 않는 재화 타입. key: {0},  currency: {1}", currencyKey, currency));
            continue;
        }
        int target = 0, rewardId = 0;
        if (!ReadQuestNumber(engine::Format(FORMAT_KEY_QUEST_TARGET_VALUE, n), target)) continue;
        if (!ReadQuestNumber(engine::Format(FORMAT_KEY_QUEST_REWARD_ID, n), rewardId)) continue;
        // A missing thumbnail row does not drop the quest; it just gets an empty string.
        auto thumbRow = _config.sheetRow(engine::Format(FORMAT_KEY_QUEST_REWARD_THUMB, n));
        const std::string thumb = thumbRow ? thumbRow->value : std::string();

        const auto type = static_cast<ECurrencyType>(currency);
        // Two quests on one currency would share one progress file and overwrite each other.
        if (FindQuest(type)) {
            fp.Error(engine::Format("quest {0} collects {1} like an earlier quest; left out", n, CurrencyName(type)));
            continue;
        }
        // _questStore owns the quest, while _questSet and _quests hold plain pointers to it. The
        // pointer is taken before the move.
        auto quest = std::make_unique<QuestInst>(_config, type, target, rewardId, thumb);
        QuestInst* q = quest.get();
        _questSet.emplace_back(type, q);
        _quests.push_back(q);
        _questStore.push_back(std::move(quest));
        if (q->QuestStateEnum() == EQuestState::Complete || q->QuestStateEnum() == EQuestState::Rewarded) {
            fp.Log(engine::Format("Add ignore Type: {0}", CurrencyName(type)));
            ignoreSet.insert(type);
        }
        fp.Log(engine::Format("new quest. type: {0},  cur: {1},  tar: {2},  state: {3}", CurrencyName(type),
                              q->CurrentAmount(), q->TargetAmount(), QuestStateName(q->QuestStateEnum())));
    }

    using Keys = Korvane::Statics::SeasonEventSheetKeys;
    // Unlike a quest's currency number, which is cast straight to ECurrencyType, this is the id of
    // a currency record that has to be looked up.
    auto costRow = _config.sheetRow(Keys::cost_currency_id);
    const int costId = costRow ? CollectionExtensions::IntValue(costRow->value) : 0;
    if (auto currency = DataBase::Get<Korvane::Statics::SeasonEventCurrencyData>(costId)) {
        _priceCurrencyTypeEnum = currency->CurrencyTypeEnum;
    } else {
        fp.Error(engine::Format("이벤트 재화 타입을 찾을 수 없습니다. id: {0}", costId));
        _priceCurrencyTypeEnum = ECurrencyType::Unknown;
    }
    auto priceRow = _config.sheetRow(Keys::cost_currency_price);
    // INT_MAX stands for "no entry price", and OnTryStartIngame refuses to start a match while it
    // is set.
    _priceOfEventGameStart = INT_MAX;
    if (priceRow) {
        // A price that does not read (0 would be a free match) or a negative one (it would pay the
        // player for every start) leaves the event without an entry.
        const int price = CollectionExtensions::IntValue(priceRow->value, INT_MIN);
        // A price of 30 passes both tests and replaces INT_MAX; -5 is reported and INT_MAX stays.
        // A 0 that is really written in the sheet is accepted and makes the start free.
        if (price == INT_MIN)
            fp.Error("entry price \"" + priceRow->value + "\" is not a whole number; the event cannot be entered");
        else if (price < 0)
            fp.Error(engine::Format("entry price {0} is below 0; the event cannot be entered", price));
        else
            _priceOfEventGameStart = price;
    }

    _adsWatchingInfo = std::make_unique<AdsWatchingInfo>(_config);
    _adsWatchingInfo->Init(ignoreSet);

    auto popup = DataBase::Get<Korvane::Statics::RemoteConfig>(Korvane::Statics::RemoteConfig::EVENT_POPUP);
    _showDailyPopup = popup && CollectionExtensions::IntValue(popup->value) == 1;
    fp.End();
}

// When this returns false, value holds INT_MIN, so the caller must skip the quest rather than use
// the number.
bool EventManager::ReadQuestNumber(const std::string& key, int& value) {
    auto row = _config.sheetRow(key);
    value = row ? CollectionExtensions::IntValue(row->value) : INT_MIN;
    if (!row || value == INT_MIN) {
        _logPrinter.GetFuncPrinter("Init").Error("손상된 값 발견. key: " + key);
        return false;
    }
    return true;
}

// Before Init there is no period object, and both questions are answered with false.
bool EventManager::IsLive() const { return _periodInst && _periodInst->IsOnLive(); }
bool EventManager::IsInEarningReward() const { return _periodInst && _periodInst->IsInEarningReward(); }

DateTime EventManager::StartDate() const { return _periodInst ? _periodInst->EventStartDate() : DateTime::MinValue(); }
DateTime EventManager::EventEndDate() const { return _periodInst ? _periodInst->EventEndDate() : DateTime::MinValue(); }
DateTime EventManager::EventLiveUntil() const { return _periodInst ? _periodInst->LiveUntil() : DateTime::MinValue(); }

// Rewarded quests count as well, so claiming a reward does not lower the number.
int EventManager::CompletedQuestCount() const {
    return static_cast<int>(std::count_if(_questSet.begin(), _questSet.end(), [](const auto& entry) {
        const EQuestState s = entry.second->QuestStateEnum();
        return s == EQuestState::Complete || s == EQuestState::Rewarded;
    }));
}

IQuestInst* EventManager::GetQuestWithIndex(int index) const {
    if (!_hasQuests || index < 0 || index >= static_cast<int>(_quests.size())) return nullptr;
    return _quests[static_cast<size_t>(index)];
}

// Gives the one quest of a currency, or null; Init lets no second quest with the same currency in.
QuestInst* EventManager::FindQuest(ECurrencyType type) const {
    for (const auto& [t, quest] : _questSet)
        if (t == type) return quest;
    return nullptr;
}

// Compares addresses only, so null or a quest of another manager yields null. A match comes back
// as the concrete QuestInst, which has the changing methods.
QuestInst* EventManager::OwnQuest(const IQuestInst* quest) const {
    for (const auto& q : _questStore)
        if (q.get() == quest) return q.get();
    return nullptr;
}

void EventManager::UpdateEvent() {
    if (!_hasQuests) return;
    auto& store = CurrencyManager::Instance();
    for (const auto& [type, quest] : _questSet) {
        // Only live quests are brought up to date, so a quest is reported to the video draw here
        // once, at the moment it completes.
        if (quest->QuestStateEnum() != EQuestState::Live) continue;
        // With 12 in the store and 9 in the quest, 3 is added. The subtraction is done in 64 bits
        // because two ints can differ by more than an int holds; the clamp brings the result back
        // into range.
        const int64_t diff = static_cast<int64_t>(store.GetCurrencyValue(type)) - quest->CurrentAmount();
        quest->IncreaseAmount(static_cast<int>(std::clamp<int64_t>(diff, INT_MIN, INT_MAX)));
        if (quest->QuestStateEnum() == EQuestState::Complete && _adsWatchingInfo) _adsWatchingInfo->AddIgnoreType(type);
    }
}

void EventManager::OnTryStartIngame(DoneCallback done) {
    if (!IsLive() || _priceOfEventGameStart == INT_MAX) {
        _logPrinter.Error("OnTryStartIngame", IsLive() ? "the event has no entry price; no match starts"
                                                       : "the event is not live; no match starts");
        if (done) done(false);
        return;
    }
    auto& store = CurrencyManager::Instance();
    // A balance equal to the price is enough: with a price of 30, 30 starts the match and 29 leads
    // to the shop.
    if (store.GetCurrencyValue(_priceCurrencyTypeEnum) >= _priceOfEventGameStart) {
        store.TryAddCurrencyValue(_priceCurrencyTypeEnum, -_priceOfEventGameStart);
        // Each paid start also draws a new video offer.
        if (_adsWatchingInfo) _adsWatchingInfo->CalcCurrentReward();
        // The caller is answered before the scene change is requested.
        if (done) done(true);
        SceneChangeHelper::LoadScene(_config.gameMode);
        return;
    }
    // The popup is closed at once, before the shop opens in its place.
    Hide(true);
    if (UI::LobbyLinks::ShowShop) UI::LobbyLinks::ShowShop(nullptr, true);
    if (done) done(false);
}

void EventManager::OnTryGetReward(IQuestInst* quest, DoneCallback done) {
    auto& fp = _logPrinter.GetFuncPrinter("OnTryGetReward");
    // The quest is read here before its ownership is checked, so it must be null or a living
    // object.
    const ECurrencyType type = quest ? quest->CurrencyTypeEnum() : ECurrencyType::Unknown;
    fp.Begin(engine::Format("currencyType: {0}", CurrencyName(type)));
    QuestInst* own = OwnQuest(quest);
    // Only Complete passes; a quest already in the Rewarded state is refused, so its skin is not
    // handed out again.
    if (!own || own->QuestStateEnum() != EQuestState::Complete) {
        fp.Error(engine::Format(_config.unfinishedClaimLine, CurrencyName(type)));
        if (done) done(false);
        return;
    }
    const int skinId = own->RewardSkinId();
    Skin::SkinShopManager::PurchaseSkin(skinId);
    SkinManager::EquipSkin(skinId);
    // During a match the player's figure is changed right away as well; without a match or a
    // Player, equipping is all that happens.
    if (IngameManager* match = IngameManager::Instance())
        if (auto* player = dynamic_cast<Player*>(match->Player()))
            if (auto skin = SkinManager::GetCurSkinItem()) player->ChangeSkin(skin);

    engine::Component* viewObject = _view.get();
    engine::Transform* parent = viewObject ? viewObject->transform() : nullptr;
    if (auto* popup = Korvane::Util::ObjectUtil::LoadAndInstantiate<SkinRewardView>(VIEW_SKIN_REWARD_PATH, parent)) {
        auto item = SkinManager::GetSkinItem(skinId);
        // The reward popup may be closed after this manager is gone, so its callback holds only a
        // weak reference.
        std::weak_ptr<bool> alive = _life;
        popup->Show(item ? item->PreviewSprite() : nullptr, [this, alive] {
            if (alive.lock()) Hide(false);
        }, true);
    } else {
        engine::Debug::LogError(std::string("스킨 리워드 팝업이 없습니다. path: ") + VIEW_SKIN_REWARD_PATH);
    }
    // Done even when the reward popup could not be loaded, because the skin has already been
    // given; left Complete, the quest could be claimed again.
    own->RewardsPaid();
    fp.End();
    if (done) done(true);
}

void EventManager::OnTryGetRewardWithAds(DoneCallback done) {
    const AdsWatchReward* offer = _adsWatchingInfo ? _adsWatchingInfo->CurrentReward() : nullptr;
    if (!offer) {
        if (done) done(false);
        return;
    }
    // The offer taken now is the one paid, although the next one is drawn before the answer.
    const ECurrencyType type = offer->CurrencyTypeEnum();
    const int amount = offer->RewardAmount;
    std::weak_ptr<bool> alive = _life;
    auto answer = [this, alive, type, amount, done = std::move(done)](bool earned) {
        // A bonus the store refuses (the balance would pass INT_MAX) is not paid: the quest stays
        // where it is and the answer is false.
        const bool paid = earned && alive.lock() && CurrencyManager::Instance().TryAddCurrencyValue(type, amount);
        if (paid) {
            if (QuestInst* quest = FindQuest(type)) {
                // Raises the quest by what the store just received. If both stood at 10, a bonus
                // of 5 brings both to 15, and a later UpdateEvent finds no difference to add.
                quest->IncreaseAmount(amount);
                // The next offer has already been drawn by now and may be this same currency;
                // AddIgnoreType then replaces it.
                if (quest->QuestStateEnum() == EQuestState::Complete && _adsWatchingInfo)
                    _adsWatchingInfo->AddIgnoreType(type);
            }
        }
        if (done) done(paid);
    };
    _adsWatchingInfo->TryWatchToAds(std::move(answer));
}

IEventView* EventManager::View() const {
    engine::Component* c = _view.get();
    return c ? dynamic_cast<IEventView*>(c) : nullptr;
}

IEventView* EventManager::CreateView() {
    const ViewFactory& factory = GetViewFactory();
    if (!factory) {
        // The popup has not been built into the game yet: the event simply has none.
        _logPrinter.Log("CreateView", std::string("no popup view registered for ") + _config.viewPrefabPath);
        return nullptr;
    }
    engine::Component* component = factory(_config.viewPrefabPath);
    auto* view = component ? dynamic_cast<IEventView*>(component) : nullptr;
    if (!view) {
        _logPrinter.Error("CreateView", std::string("뷰를 생성하지 못했습니다. path: ") + _config.viewPrefabPath);
        // A component without the view interface is of no use here and is destroyed, so that it
        // does not stay in the scene.
        if (component) engine::Object::Destroy(component->gameObject());
        return nullptr;
    }
    _view = engine::Ref<engine::Component>(component);
    // Only an object without a parent is kept across scene loads; one placed under a parent shares
    // that parent's life.
    if (component->transform()->parent() == nullptr) engine::GameObject::DontDestroyOnLoad(component->gameObject());
    // The view can outlast the manager. Each request then still gets its answer, done(false), so
    // the view is not left waiting.
    std::weak_ptr<bool> alive = _life;
    auto context = NewContext(
        [](ECurrencyType type) { return CurrencyManager::Instance().GetCurrencyValue(type); },
        [this, alive](IQuestInst* quest, DoneCallback done) {
            if (alive.lock()) OnTryGetReward(quest, std::move(done));
            else if (done) done(false);
        },
        [this, alive](DoneCallback done) {
            if (alive.lock()) OnTryGetRewardWithAds(std::move(done));
            else if (done) done(false);
        },
        [this, alive](DoneCallback done) {
            if (alive.lock()) OnTryStartIngame(std::move(done));
            else if (done) done(false);
        },
        [this, alive] { return alive.lock() ? _priceOfEventGameStart : INT_MAX; });
    // The view gets plain pointers to objects the manager owns, so it must not use them once those
    // are replaced or destroyed.
    view->Init(_quests, _adsWatchingInfo.get(), _periodInst.get(), std::move(context));
    return view;
}

void EventManager::ShowPopup(Callback onHideCallback, CloseCallback onCloseCallback) {
    // A second call while the popup is open does nothing, and neither callback is called.
    if (_isShown) return;
    IEventView* view = View();
    if (!view) view = CreateView();
    if (!view) {
        // Without a view the hide callback runs at once, so a caller that waits for the popup to
        // close can go on.
        if (onHideCallback) onHideCallback();
        return;
    }
    // Set before Show, so that a hide reported during that call is not overwritten.
    _isShown = true;
    std::weak_ptr<bool> alive = _life;
    auto onHide = [this, alive, onHideCallback = std::move(onHideCallback)] {
        if (alive.lock()) _isShown = false;
        if (onHideCallback) onHideCallback();
    };
    view->Show(std::move(onHide), _config.passesCloseCallback ? std::move(onCloseCallback) : CloseCallback());
    // Every opening, by any caller, counts as the day's popup.
    engine::PlayerPrefs::SetString(_config.keyLastPopupDate, Clock::Now().ToString());
}

void EventManager::Hide(bool immediate) {
    if (!_isShown) return;
    // _isShown is not cleared here; that is left to the hide callback given to the view in
    // ShowPopup.
    if (IEventView* view = View()) view->Hide(immediate);
}

void EventManager::ShowTodayPopup() {
    engine::Debug::Log(engine::Format("Daily Event Popup {0}", _showDailyPopup));
    if (!_showDailyPopup) return;
    const std::string stored = engine::PlayerPrefs::GetString(_config.keyLastPopupDate, "");
    DateTime last;
    // A missing or unreadable entry counts as the earliest date, so the popup is shown.
    if (!DateTime::TryParse(stored, last)) last = DateTime::MinValue();
    const DateTime now = Clock::Now();
    engine::Debug::Log(engine::Format("금일 팝업 요청, 현재일: {0}  이전 오픈일: {1} ", now.DayOfYear(), last.DayOfYear()));
    // The whole date is compared: the same day of another year is another day.
    if (!CollectionExtensions::IsNullOrEmpty(stored) && last.Date() == now.Date()) return;
    engine::Debug::Log("오늘의 첫 이벤트 팝업을 보여줍니다.");
    ShowPopup(nullptr, nullptr);
}

}  // namespace Ashgrove::SeasonEvent::Core
