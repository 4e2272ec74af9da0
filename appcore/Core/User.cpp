/*
 * Holds one user record and one big-integer coin value in process-wide state, and moves both
 * between memory and the file store. Init fills the state: stored text is parsed, each member is
 * checked and repaired through a RecordCheck, and an unusable record is replaced by a new one.
 * Getters then read through ForRead and record setters write through ForWrite, which raises a
 * dirty flag that the big coin value shares. Save writes both files when that flag is up and a
 * record is held, and lowers it once both writes succeed. Release empties the state for another
 * Init.
 */
#include "appcore/Core/User.h"

#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/resources/Reflect.h"

#include <cmath>
#include <limits>

namespace Korvane::Core {
namespace {

using boost::multiprecision::cpp_int;
using Json = nlohmann::ordered_json;

// The facade's static state, created at the record's first use like a static constructor.
struct State {
    // Empty until Init and again after Release; its presence is what counts as initialised.
    std::optional<User::UserData> data;
    // One flag covers the record and the big coin value, so a change to either makes Save write
    // both files.
    bool dirty = false;
    int lastLoseCoin = 0;
    cpp_int bigCoin = 0;
    engine::DateTime lastAdTime = engine::Clock::Now();
};

// A function-local static is built on the first call, so code that runs during another file's
// static initialisation still finds it constructed.
State& S() {
    static State state;
    return state;
}

// The reference points into the held record and ends with Release, so callers copy what they need.
// Before Init it points to a default-built record, which has coin 0, stage 1 and an empty
// createTime, because New is not used for it.
const User::UserData& ForRead(const char* what) {
    State& s = S();
    if (s.data) return *s.data;
    engine::Debug::LogError(std::string("[Korvane.Core.User] ") + what + " read before Init; using a new record's value.");
    static const User::UserData blank;
    return blank;
}

// The held record, marked dirty; none (logged) before Init.
User::UserData* ForWrite(const char* what) {
    State& s = S();
    if (!s.data) {
        engine::Debug::LogError(std::string("[Korvane.Core.User] ") + what + " written before Init; ignored.");
        return nullptr;
    }
    // The flag goes up before the caller has changed anything. A caller that may reject its
    // arguments therefore has to test them before calling here, or a refused change would still
    // cause a write.
    s.dirty = true;
    return &*s.data;
}

// Bool lists go through the free-form JSON field: the visitor's list field cannot bind
// std::vector<bool>'s proxy elements.
void BoolListField(engine::FieldVisitor& v, const char* name, std::vector<bool>& list) {
    Json j = Json::array();
    for (bool b : list) j.push_back(b);
    v.Field(name, j);
    // One call serves both directions: the current list is offered first, and only a reading
    // visitor has its result copied back. An element that is not a boolean becomes false, and a
    // value that is not an array leaves the list as it was.
    if (v.reading() && j.is_array()) {
        list.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) list[i] = j[i].is_boolean() && j[i].get<bool>();
    }
}

constexpr const char* kOwner = "Korvane.Core.User";

// A whole number as the record stores it. A number written as decimal text or as a float with no
// fraction still gives its value but is noted as damage; a value beyond the 32-bit range is held
// to it. False when nothing sound can be read (`out` unchanged).
bool ReadInt(const Json& j, const std::string& what, int& out, RecordCheck& check) {
    long double v = 0;
    int64_t parsed = 0;
    // The unsigned case has to come first, because the library's is_number_integer is also true
    // for unsigned numbers, and a value above the signed 64-bit range would turn negative through
    // the signed read.
    if (j.is_number_unsigned()) {
        v = static_cast<long double>(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        v = static_cast<long double>(j.get<long long>());
    } else if (j.is_number_float() && std::isfinite(j.get<double>()) && std::trunc(j.get<double>()) == j.get<double>()) {
        v = j.get<double>();
    } else if (j.is_string() && engine::TryParseInt64(j.get_ref<const std::string&>(), parsed)) {
        // The text "12" gives 12 and leaves a note, so the value survives although its type was
        // wrong.
        check.Damaged(what + " is text, not a number");
        v = static_cast<long double>(parsed);
    } else {
        check.Damaged(what + " is " + (j.is_string() ? RecordCheck::Quote(j.get_ref<const std::string&>()) : j.type_name()) +
                      ", not a whole number");
        return false;
    }
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The range is tested while the value is still wide, since casting an out-of-range float to
    // int is undefined. For example 3000000000 is noted and stored as 2147483647.
    if (v < lo || v > hi) {
        check.Clamped(what + " " + j.dump() + " is outside the 32-bit range");
        out = v < lo ? lo : hi;
    } else {
        out = static_cast<int>(v);
    }
    return true;
}

// Numbers are not converted: a stored 1 is noted as damage and `out` keeps its earlier value.
bool ReadBool(const Json& j, const std::string& what, bool& out, RecordCheck& check) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    check.Damaged(what + " is " + j.type_name() + ", not true or false");
    return false;
}

std::string Key(const char* key) { return std::string("\"") + key + "\""; }

// In all the ReadMember overloads a missing key is not damage: the member silently keeps what it
// held, which lets a record without newer members load. The result of ReadInt can be ignored
// because a failed read leaves `out` untouched.
void ReadMember(const Json& obj, const char* key, int& out, RecordCheck& check) {
    if (auto it = obj.find(key); it != obj.end()) ReadInt(*it, Key(key), out, check);
}
void ReadMember(const Json& obj, const char* key, bool& out, RecordCheck& check) {
    if (auto it = obj.find(key); it != obj.end()) ReadBool(*it, Key(key), out, check);
}
void ReadMember(const Json& obj, const char* key, std::string& out, RecordCheck& check) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        check.Damaged(Key(key) + " is " + it->type_name() + ", not text");
}
// A list keeps every element that can be read; the others take the new record's value.
template <class T>
void ReadMember(const Json& obj, const char* key, std::vector<T>& out, RecordCheck& check) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_array()) {
        check.Damaged(Key(key) + " is " + it->type_name() + ", not a list");
        return;
    }
    // The list takes the length found in the file, not the default length, so every later lookup
    // has to check the id against the actual size. Starting from zeros gives unreadable elements
    // their value: [3, null, 2] loads as 3, 0, 2.
    out.assign(it->size(), T{});
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string what = Key(key) + "[" + std::to_string(i) + "]";
        // An element of std::vector<bool> is a proxy that cannot bind to bool&, so the value goes
        // through a local that stays false when the read fails.
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            ReadBool((*it)[i], what, b, check);
            out[i] = b;
        } else {
            ReadInt((*it)[i], what, out[i], check);
        }
    }
}

// Counts and coins the game only ever raises from 0; the stage copy starts at 1.
void AtLeast(int& value, int low, const char* key, RecordCheck& check) {
    // A value equal to the limit passes. With low 1, a stage of 0 is noted and becomes 1.
    if (value >= low) return;
    check.Clamped(Key(key) + " " + std::to_string(value) + " is below " + std::to_string(low));
    value = low;
}

void LoadBigCoin() {
    State& s = S();
    RecordCheck check(kOwner, User::FILENAME_BIGCOIN, true);
    const std::string text = check.Load(User::USE_ENCODE_BIGCOIN);
    // The value is reset before parsing, so an absent, malformed or negative text ends as 0
    // instead of keeping the previous value. "12x" is noted as damaged, "-5" as clamped, and both
    // give 0. No event fires and the dirty flag is not touched.
    s.bigCoin = 0;
    if (!text.empty()) {
        if (const auto value = User::ParseBigInteger(text); !value) {
            check.Damaged(RecordCheck::Quote(text) + " is not a decimal integer");
        } else if (*value < 0) {
            check.Clamped(value->str() + " is below 0");
        } else {
            s.bigCoin = *value;
        }
    }
    check.Report("the big coin value is " + s.bigCoin.str());
}

bool SaveBigCoin() {
    return FileSaveUtil::Save(User::FILENAME_BIGCOIN, S().bigCoin.str(), true, User::USE_ENCODE_BIGCOIN);
}

// The size itself is outside: a table of 101 entries accepts ids 0 to 100.
bool InTable(size_t size, int id) { return id >= 0 && static_cast<size_t>(id) < size; }

}  // namespace

// ---- the record -------------------------------------------------------------------------------

User::UserData User::UserData::New() {
    UserData d;
    d.createTime = engine::Clock::Now().ToString();
    return d;
}

// The member names are spelled out here, in ToJson and in FromJsonText. A new member has to be
// added to all three with the same name, or it will be lost on one of the paths.
void User::UserData::Reflect(engine::FieldVisitor& v) {
    v.Field("score", score);
    v.Field("last_ranking", last_ranking);
    v.Field("fb_id", fb_id);
    v.Field("color", color);
    v.Field("skin", skin);
    v.Field("item", item);
    v.Field("coin", coin);
    v.Field("key", key);
    v.Field("stage", stage);
    v.Field("adimpressionCount", adimpressionCount);
    v.Field("rvimpressionCount", rvimpressionCount);
    v.Field("isimpressionCount", isimpressionCount);
    v.Field("nick_name", nick_name);
    v.Field("country", country);
    v.Field("createTime", createTime);
    v.Field("updateTime", updateTime);
    v.Field("banner_total_cnt", banner_total_cnt);
    v.Field("banner_daily_cnt", banner_daily_cnt);
    v.Field("banner_daily_time", banner_daily_time);
    v.Field("skin_piece_cnt", skin_piece_cnt);
    BoolListField(v, "skin_unlock", skin_unlock);
    BoolListField(v, "skin_find", skin_find);
    v.Field("is_country_unlocked", is_country_unlocked);
    v.Field("is_reward_shown", is_reward_shown);
    v.Field("roundCoin", roundCoin);
    v.Field("isOnOpenAppAds", isOnOpenAppAds);
}

nlohmann::ordered_json User::UserData::ToJson() const {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the file.
    Json j = Json::object();
    j["score"] = score;
    j["last_ranking"] = last_ranking;
    j["fb_id"] = fb_id;
    j["color"] = color;
    j["skin"] = skin;
    j["item"] = item;
    j["coin"] = coin;
    j["key"] = key;
    j["stage"] = stage;
    j["adimpressionCount"] = adimpressionCount;
    j["rvimpressionCount"] = rvimpressionCount;
    j["isimpressionCount"] = isimpressionCount;
    j["nick_name"] = nick_name;
    j["country"] = country;
    j["createTime"] = createTime;
    j["updateTime"] = updateTime;
    j["banner_total_cnt"] = banner_total_cnt;
    j["banner_daily_cnt"] = banner_daily_cnt;
    j["banner_daily_time"] = banner_daily_time;
    j["skin_piece_cnt"] = skin_piece_cnt;
    j["skin_unlock"] = skin_unlock;
    j["skin_find"] = skin_find;
    j["is_country_unlocked"] = is_country_unlocked;
    j["is_reward_shown"] = is_reward_shown;
    j["roundCoin"] = roundCoin;
    j["isOnOpenAppAds"] = isOnOpenAppAds;
    return j;
}

std::string User::UserData::ToJsonText() const {
    // Ill-formed UTF-8 in a text member becomes U+FFFD instead of failing the whole save.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool User::UserData::FromJsonText(std::string_view text) {
    // This overload is for text that comes with no RecordCheck of its own; it creates one and
    // reports at once, while LoadFromLocal passes its own and reports later.
    RecordCheck check(kOwner, FILENAME);
    const bool ok = FromJsonText(text, check);
    check.Report(ok ? "the rest of the record is kept" : "starting a new record");
    return ok;
}

bool User::UserData::FromJsonText(std::string_view text, RecordCheck& check) {
    Json j;
    // Leaving before the first member is read is what keeps the record unchanged on unusable text.
    if (!check.ParseJson(text, j, false)) return false;
    ReadMember(j, "score", score, check);
    ReadMember(j, "last_ranking", last_ranking, check);
    ReadMember(j, "fb_id", fb_id, check);
    ReadMember(j, "color", color, check);
    ReadMember(j, "skin", skin, check);
    ReadMember(j, "item", item, check);
    ReadMember(j, "coin", coin, check);
    ReadMember(j, "key", key, check);
    ReadMember(j, "stage", stage, check);
    ReadMember(j, "adimpressionCount", adimpressionCount, check);
    ReadMember(j, "rvimpressionCount", rvimpressionCount, check);
    ReadMember(j, "isimpressionCount", isimpressionCount, check);
    ReadMember(j, "nick_name", nick_name, check);
    ReadMember(j, "country", country, check);
    ReadMember(j, "createTime", createTime, check);
    ReadMember(j, "updateTime", updateTime, check);
    ReadMember(j, "banner_total_cnt", banner_total_cnt, check);
    ReadMember(j, "banner_daily_cnt", banner_daily_cnt, check);
    ReadMember(j, "banner_daily_time", banner_daily_time, check);
    ReadMember(j, "skin_piece_cnt", skin_piece_cnt, check);
    ReadMember(j, "skin_unlock", skin_unlock, check);
    ReadMember(j, "skin_find", skin_find, check);
    ReadMember(j, "is_country_unlocked", is_country_unlocked, check);
    ReadMember(j, "is_reward_shown", is_reward_shown, check);
    ReadMember(j, "roundCoin", roundCoin, check);
    ReadMember(j, "isOnOpenAppAds", isOnOpenAppAds, check);
    // The setters never store less; a stage below 1 has no stage data behind it.
    AtLeast(coin, 0, "coin", check);
    // The lower limits run after all reads, so they also cover values already held to the 32-bit
    // range: a roundCoin of -3000000000 first becomes -2147483648 and then 0.
    AtLeast(roundCoin, 0, "roundCoin", check);
    AtLeast(stage, 1, "stage", check);
    AtLeast(adimpressionCount, 0, "adimpressionCount", check);
    AtLeast(rvimpressionCount, 0, "rvimpressionCount", check);
    AtLeast(isimpressionCount, 0, "isimpressionCount", check);
    return true;
}

std::optional<User::UserData> User::UserData::LoadFromLocal() {
    RecordCheck check(kOwner, FILENAME);
    const std::string text = check.Load();
    // Empty text is how an absent record shows here; the caller then creates one.
    if (text.empty()) {
        check.Report("starting a new record");
        return std::nullopt;
    }
    // Reading over a new record gives every member that the file lacks a proper value, including a
    // creation time.
    UserData d = New();
    const bool ok = d.FromJsonText(text, check);
    // Reported before the early return, so that damage is logged whether or not the record can be
    // used.
    const std::string moved = check.Report(ok ? "the rest of the record is kept" : "starting a new record");
    if (!ok) return std::nullopt;
    // What was read goes back to disk at once, so that a crash cannot leave the player without it.
    if (!moved.empty()) d.SaveToLocal();
    return d;
}

bool User::UserData::SaveToLocal() {
    // Stamped before the text is built, so the file carries the time of its own write.
    updateTime = engine::Clock::Now().ToString();
    return FileSaveUtil::Save(FILENAME, ToJsonText(), true, true);
}

// ---- the facade ---------------------------------------------------------------------------------

void User::Init() {
    State& s = S();
    // A held record is not reloaded, so calling Init again keeps unsaved record changes.
    if (!s.data) {
        s.data = UserData::LoadFromLocal();
        if (!s.data) {
            s.data = UserData::New();
            // A failed first write leaves the record dirty, so that the next Save tries again.
            if (!s.data->SaveToLocal()) s.dirty = true;
        }
        UserData& d = *s.data;
        // The three banner tables are indexed by the same id, so if one is empty all three are
        // reset together. A shorter but non-empty table is kept as loaded.
        if (d.banner_total_cnt.empty() || d.banner_daily_cnt.empty() || d.banner_daily_time.empty()) {
            d.banner_total_cnt.assign(BANNER_ID_MAX + 1, 0);
            d.banner_daily_cnt.assign(BANNER_ID_MAX + 1, 0);
            d.banner_daily_time.assign(BANNER_ID_MAX + 1, 0);
        }
    }
    // Runs on every call, even with a record already held, so a changed big value that was not
    // saved is replaced by the one on disk.
    LoadBigCoin();
}

bool User::IsInitialize() { return S().data.has_value(); }

bool User::Save() {
    State& s = S();
    if (!s.dirty || !s.data) return true;
    const bool recordOk = s.data->SaveToLocal();
    // Both writes are made before either result is tested, so a failed record write does not stop
    // the big value from being written.
    const bool bigOk = SaveBigCoin();
    if (recordOk && bigOk) {
        s.dirty = false;
        return true;
    }
    engine::Debug::LogError("[Korvane.Core.User] Save failed; the record stays dirty for the next save.");
    return false;
}

bool User::IsDirty() { return S().dirty; }

void User::Release() {
    State& s = S();
    // Unsaved changes are dropped, not written. The last ad time and the event listeners stay as
    // they are.
    s.data.reset();
    s.dirty = false;
    s.bigCoin = 0;
    s.lastLoseCoin = 0;
}

int User::Coin() { return ForRead("Coin").coin; }
void User::SetCoin(int value) {
    UserData* d = ForWrite("Coin");
    if (!d) return;
    d->coin = value < 0 ? 0 : value;
    // Listeners run after the record is changed and marked, so they may read it or save it. They
    // get the stored amount, 0 for SetCoin(-5), and are called even when the amount did not
    // change.
    OnChangedCoinEvent.Invoke(d->coin);
}

int User::Stage() {
    // Init always leaves a record held, either loaded or new, which is what makes the unchecked
    // access below valid.
    if (!S().data) Init();
    return S().data->stage;
}
void User::SetStage(int value) {
    if (UserData* d = ForWrite("Stage")) d->stage = value;
}

bool User::IsRewardShown() { return ForRead("IsRewardShown").is_reward_shown; }
void User::SetIsRewardShown(bool value) {
    if (UserData* d = ForWrite("IsRewardShown")) d->is_reward_shown = value;
}

bool User::IsOnOpenAppAds() { return ForRead("IsOnOpenAppAds").isOnOpenAppAds; }
void User::SetIsOnOpenAppAds(bool value) {
    State& s = S();
    // Tested ahead of ForWrite, because ForWrite would mark the record dirty even for an equal
    // value.
    if (s.data && s.data->isOnOpenAppAds == value) return;
    if (UserData* d = ForWrite("IsOnOpenAppAds")) d->isOnOpenAppAds = value;
}

int User::AdImpressionCount() { return ForRead("AdImpressionCount").adimpressionCount; }
void User::SetAdImpressionCount(int value) {
    if (UserData* d = ForWrite("AdImpressionCount")) d->adimpressionCount = value;
}
int User::RvImpressionCount() { return ForRead("RvImpressionCount").rvimpressionCount; }
void User::SetRvImpressionCount(int value) {
    if (UserData* d = ForWrite("RvImpressionCount")) d->rvimpressionCount = value;
}
int User::IsImpressionCount() { return ForRead("IsImpressionCount").isimpressionCount; }
void User::SetIsImpressionCount(int value) {
    if (UserData* d = ForWrite("IsImpressionCount")) d->isimpressionCount = value;
}

// Callers assign through the reference; this does not raise the dirty flag, as the time is not
// stored in either file.
engine::DateTime& User::LastAdTime() { return S().lastAdTime; }

int User::RoundCoin() { return ForRead("RoundCoin").roundCoin; }
void User::SetRoundCoin(int value) {
    if (UserData* d = ForWrite("RoundCoin")) d->roundCoin = value < 0 ? 0 : value;
}
int User::LastLoseCoin() { return S().lastLoseCoin; }
void User::SetLastLoseCoin(int value) {
    S().lastLoseCoin = value;
    S().dirty = true;
}
int User::Key() { return ForRead("Key").key; }
void User::SetKey(int value) {
    if (UserData* d = ForWrite("Key")) d->key = value;
}
std::string User::NickName() { return ForRead("NickName").nick_name; }
void User::SetNickName(std::string value) {
    if (UserData* d = ForWrite("NickName")) d->nick_name = std::move(value);
}
std::string User::Country() { return ForRead("Country").country; }
void User::SetCountry(std::string value) {
    if (UserData* d = ForWrite("Country")) d->country = std::move(value);
}
int User::Skin() { return ForRead("Skin").skin; }
void User::SetSkin(int value) {
    if (UserData* d = ForWrite("Skin")) d->skin = value;
}
int User::Item() { return ForRead("Item").item; }
void User::SetItem(int value) {
    if (UserData* d = ForWrite("Item")) d->item = value;
}
bool User::IsCountryUnlocked() { return ForRead("IsCountryUnlocked").is_country_unlocked; }
void User::SetIsCountryUnlocked(bool value) {
    if (UserData* d = ForWrite("IsCountryUnlocked")) d->is_country_unlocked = value;
}
int User::Color() { return ForRead("Color").color; }
void User::SetColor(int value) {
    if (UserData* d = ForWrite("Color")) d->color = value;
}
int User::Score() { return ForRead("Score").score; }
void User::SetScore(int value) {
    if (UserData* d = ForWrite("Score")) d->score = value;
}
int User::LastRanking() { return ForRead("LastRanking").last_ranking; }
void User::SetLastRanking(int value) {
    if (UserData* d = ForWrite("LastRanking")) d->last_ranking = value;
}
std::string User::FIREBASE_UID() { return ForRead("FIREBASE_UID").fb_id; }
void User::SetFIREBASE_UID(std::string value) {
    if (UserData* d = ForWrite("FIREBASE_UID")) d->fb_id = std::move(value);
}

cpp_int User::BigCoin() { return S().bigCoin; }
void User::SetBigCoin(cpp_int value) {
    State& s = S();
    // Needs no held record, unlike the record setters, because the value lives beside the record
    // in the state.
    s.bigCoin = value < 0 ? cpp_int(0) : std::move(value);
    s.dirty = true;
    // Listeners receive a reference to the stored value itself, so a nested SetBigCoin changes
    // what they are looking at.
    OnChangeBigCoinEvent.Invoke(s.bigCoin);
}

int User::GetSkinCnt(int id) {
    const auto& t = ForRead("GetSkinCnt").skin_piece_cnt;
    return InTable(t.size(), id) ? t[static_cast<size_t>(id)] : 0;
}
bool User::IsSkinFound(int id) {
    const auto& t = ForRead("IsSkinFound").skin_find;
    return InTable(t.size(), id) && t[static_cast<size_t>(id)];
}
bool User::IsSkinUnlocked(int id) {
    const auto& t = ForRead("IsSkinUnlocked").skin_unlock;
    return InTable(t.size(), id) && t[static_cast<size_t>(id)];
}
void User::IncreaseSkinCnt(int id, int amount) {
    // A negative id is refused before ForWrite, so it neither marks the record dirty nor becomes a
    // huge index in the resize.
    if (id < 0) return;
    UserData* d = ForWrite("IncreaseSkinCnt");
    if (!d) return;
    // With 101 entries, id 103 grows the table to 104, and the ids in between start at 0.
    // SetSkinFound and SetSkinUnlocked grow their own tables the same way, so the three skin
    // tables can differ in length.
    if (!InTable(d->skin_piece_cnt.size(), id)) d->skin_piece_cnt.resize(static_cast<size_t>(id) + 1, 0);
    d->skin_piece_cnt[static_cast<size_t>(id)] += amount;
}
void User::SetSkinFound(int id, bool value) {
    if (id < 0) return;
    UserData* d = ForWrite("SetSkinFound");
    if (!d) return;
    if (!InTable(d->skin_find.size(), id)) d->skin_find.resize(static_cast<size_t>(id) + 1, false);
    d->skin_find[static_cast<size_t>(id)] = value;
}
void User::SetSkinUnlocked(int id, bool value) {
    if (id < 0) return;
    UserData* d = ForWrite("SetSkinUnlocked");
    if (!d) return;
    if (!InTable(d->skin_unlock.size(), id)) d->skin_unlock.resize(static_cast<size_t>(id) + 1, false);
    d->skin_unlock[static_cast<size_t>(id)] = value;
}
void User::SetSkinUnlockedAll() {
    // Covers only the ids the table holds now; entries added by later growth start locked again.
    if (UserData* d = ForWrite("SetSkinUnlockedAll")) d->skin_unlock.assign(d->skin_unlock.size(), true);
}

int User::GetBannerCount(int id) {
    const auto& t = ForRead("GetBannerCount").banner_total_cnt;
    return InTable(t.size(), id) ? t[static_cast<size_t>(id)] : 0;
}

int User::GetDailyBannerCount(int id) {
    State& s = S();
    if (!s.data) {
        // Called only for its log line; the record it returns is not used.
        ForRead("GetDailyBannerCount");
        return 0;
    }
    UserData& d = *s.data;
    if (!InTable(d.banner_daily_cnt.size(), id) || !InTable(d.banner_daily_time.size(), id)) return 0;
    const auto i = static_cast<size_t>(id);
    const int today = engine::Clock::Now().Day();
    // The count is reset lazily, on the first access that sees another day number. With a count of
    // 3 stored for day 14, a call on day 15 stores 0 and 15 and returns 0. A new record stores day
    // 0, which matches no calendar day, so its first lookup also takes this branch.
    if (d.banner_daily_time[i] != today) {
        d.banner_daily_cnt[i] = 0;
        d.banner_daily_time[i] = today;
        // Set by hand instead of through ForWrite, so that a lookup which changes nothing leaves
        // the record clean.
        s.dirty = true;
    }
    return d.banner_daily_cnt[i];
}

void User::IncreaseBannerCount(int id) {
    State& s = S();
    if (!s.data) {
        ForWrite("IncreaseBannerCount");
        return;
    }
    UserData& d = *s.data;
    // Unlike the skin tables, the banner tables do not grow: an id outside them is ignored and the
    // record stays clean.
    if (!InTable(d.banner_total_cnt.size(), id) || !InTable(d.banner_daily_cnt.size(), id)) return;
    // Called for its day change, which must come before the increment. A count of 3 from yesterday
    // becomes 0 and then 1; without this call it would become 4, and the next lookup would reset
    // it and lose today's impression.
    GetDailyBannerCount(id);
    d.banner_total_cnt[static_cast<size_t>(id)] += 1;
    d.banner_daily_cnt[static_cast<size_t>(id)] += 1;
    s.dirty = true;
}

std::optional<cpp_int> User::ParseBigInteger(std::string_view text) {
    // Space and the control characters from tab to carriage return count as blanks, so a trailing
    // line break in the file does no harm.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    bool negative = false;
    // Takes one sign only; in "+-5" the second sign then fails the digit test.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // Catches empty text, blanks alone and a lone sign.
    if (t.empty()) return std::nullopt;
    // Tested before the conversion because cpp_int throws on malformed text and would read a 0x
    // prefix as hexadecimal.
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    // cpp_int reads a leading 0 as octal ("010" is 8, "08" throws): the file is always decimal.
    while (t.size() > 1 && t[0] == '0') t.remove_prefix(1);
    // Traced: " -007 " is trimmed to "-007", the sign is taken off, the zeros are stripped to "7",
    // and the result is -7. "000" keeps its last digit and gives 0.
    const cpp_int v = cpp_int(std::string(t));
    // Negating a cpp_int yields an expression object, so it is converted back to give both
    // branches the same type.
    return negative ? cpp_int(-v) : v;
}

}  // namespace Korvane::Core
