/*
 * Moves the static UserData fields to and from one JSON record by way of a table, kMembers, that
 * pairs each file key with a typed pointer to its field. Saving walks the table and writes each
 * value as an escaped, quoted string. Loading first runs Init, then walks the same table,
 * converting each text and holding it to its range while a RecordCheck collects what was wrong.
 * Version and NickName are left out of that loop and handled after it, because they have rules of
 * their own. The state is process-wide, so a load replaces whatever the fields held before.
 */
#include "appcore/UserData.h"

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Core/User.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

namespace Ashgrove {
namespace {

using Slot = std::variant<bool*, int*, float*, std::string*>;

// One row of the table: the pointer type held in the slot decides how the value is written and how
// it is read back.
struct Member {
    const char* key;
    Slot slot;
};

// The file's members in the order they are written.
const Member kMembers[] = {
    {UserData::IS_NOW_SOUND_ON, &UserData::IsMute},
    {UserData::IS_NOW_HAPTIC_ON, &UserData::IsHapticOn},
    {UserData::UP_BTN_1, &UserData::LevelUpgradeCount},
    {UserData::UP_BTN_2, &UserData::SpeedUpgradeCount},
    {UserData::UP_BTN_3, &UserData::ItemUpgradeCount},
    {UserData::STAGE, &UserData::Stage},
    {UserData::JAM, &UserData::Jam},
    {UserData::CUR_SHADOW_REWARD_ORDER, &UserData::ShadowOrder},
    {UserData::CUR_SHADOW_REWARD_ID, &UserData::ShadowID},
    {UserData::CUR_SHADOW_REWARD_PLAY_COUNT, &UserData::ShadowPlayCount},
    {UserData::CUMULAtIVE_SCORE, &UserData::TotalScore},
    {UserData::PLAYER_TRYATTEMPTS, &UserData::CurrentStageAttemptCount},
    {UserData::TOTAL_ATTEMPT_COUNT, &UserData::TotalAttemptCount},
    {UserData::PLAYER_TOTALATTEMPTS, &UserData::TotalStageAttemptCount},
    {UserData::PLAYER_STAGEPLAYTIME, &UserData::StagePlaytime},
    {UserData::PLAYER_TOTALPLAYTIME, &UserData::TotalPlaytime},
    {UserData::PLAYER_REVIVEATTEMPTS, &UserData::StageReviveAttempts},
    {UserData::PLAYER_TOTALREVIVEATTEMPTS, &UserData::TotalReviveAttempts},
    {UserData::TOTAL_REVIVE_WATCHCOUNT, &UserData::TotalReviveWatchCount},
    {UserData::TOTAL_REVIVE_REJECTCOUNT, &UserData::TotalReviveRejectCount},
    {UserData::TOTAL_SKINSHOP_CLICKCOUNT, &UserData::TotalSkinShopClickCount},
    {UserData::TOTAL_SKINSHOP_VISITCOUNT, &UserData::TotalSkinShopVisitCount},
    {UserData::PLAY_TIME, &UserData::TryPlayTime},
    {UserData::IS_CURSTAGE_TRYREVIVE_ATTEMPT, &UserData::IsCurStageTryReviveAttempt},
    {UserData::CURRENTSTAGE_RV_WATCHCOUNT, &UserData::CurrentStageRVWatchCount},
    {UserData::TOTAL_RV_WATCHCOUNT, &UserData::TotalRVWatchCount},
    {UserData::CURRENTSTAGE_IS_WATCHCOUNT, &UserData::CurrentStageISWatchCount},
    {UserData::TOTAL_IS_WATCHCOUNT, &UserData::TotalIsWatchCount},
    {UserData::VERSION, &UserData::Version},
    {UserData::NICKNAME, &UserData::NickName},
    {UserData::EVENT_ATTEMPTS_COUNT, &UserData::EventAttemptCount},
    {UserData::TOTAL_EVENT_ATTEMPTS_COUNT, &UserData::TotalEventAttemptCount},
    {UserData::EVENT_TRY_PLAYTIME, &UserData::EventTryPlaytime},
    {UserData::TOTAL_EVENT_TRY_PLAYTIME, &UserData::TotalEventPlaytime},
    {UserData::EVENT_TRY_END_LEVEL, &UserData::EventTryEndLevel},
    {UserData::SKINSHOP_VISIT_COUNT, &UserData::SkinShop_Visit_Count},
    {UserData::WORLDRANKING_VISIT_COUNT, &UserData::WorldRanking_Visit_Count},
    {UserData::SHOP_VISIT_COUNT, &UserData::Shop_Visit_Count},
    {UserData::SNACK_VISIT_COUNT, &UserData::Snack_Visit_Count},
    {UserData::EVENT_ONBOARDING_DONE, &UserData::Onboarding_Done},
    {UserData::EVENT_ONBOARDING_ACCEPTED, &UserData::Onboarding_Accepted},
};
// Catches a row added or dropped by accident. It does not see SetDefaults, which has to be
// extended by hand for a new field.
static_assert(std::size(kMembers) == 41);

// Used for a fresh record and for a loaded one whose nickname is missing or empty. The header's
// initialiser of NickName spells the same text on its own, so change both together.
constexpr const char* kDefaultNickName = "Player";

// Every character below U+0020 is escaped, so that no text (a nickname with a stray control
// character, say) can make the file unreadable. Everything else, Korean included, as it is.
void AppendEscaped(std::string& out, std::string_view text) {
    // Works byte by byte, which leaves multi-byte UTF-8 sequences whole because none of their
    // bytes equals a character escaped here.
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // The cast is needed where char is signed: a UTF-8 byte such as 0xEC would be
                // negative there, compare as less than 0x20 and be escaped by mistake.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
}

// Reads the field through its pointer at the time of the call, so the table itself never goes
// stale. The result is not escaped yet; ToFileText does that and adds the quotes.
std::string ValueText(const Slot& slot) {
    return std::visit(
        [](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>)
                return *p ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return *p;
            else
                return engine::ToString(*p);
        },
        slot);
}

// Lowest and highest value a count can sensibly hold: the game raises them from 0 (the stage and
// the silhouette reward's order from 1), and an upgrade count past what can be bought makes the
// match start add that many segments.
struct Range {
    // Both ends are inclusive: ReadInto lets lo and hi themselves through and clamps to them.
    int lo;
    int hi;
};
// Slots are equal when they hold the same pointer type and the same address, so a field is
// recognised by identity and not by its key. An int field not named here gets 0 up to the largest
// int.
Range RangeOf(const Slot& slot) {
    // The lower end of 1 also supplies the value when the key is missing: ReadInto starts from 0
    // and the clamp lifts it to 1.
    if (slot == Slot(&UserData::Stage) || slot == Slot(&UserData::ShadowOrder))
        return {1, std::numeric_limits<int>::max()};
    if (slot == Slot(&UserData::LevelUpgradeCount) || slot == Slot(&UserData::SpeedUpgradeCount) ||
        slot == Slot(&UserData::ItemUpgradeCount))
        return {0, UserData::MAX_UPGRADE_COUNT};
    return {0, std::numeric_limits<int>::max()};
}

// A member's value as text: strings as they are, numbers and flags as their JSON text. A missing
// member reads as empty; null, objects and arrays too, noted as damage.
std::string MemberText(const nlohmann::json& node, const char* key, Korvane::Core::RecordCheck* check = nullptr) {
    // On a JSON value that is not an object find returns end, so its members read as missing.
    const auto it = node.find(key);
    if (it == node.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // dump turns a bare 5 into the text 5 and a bare true into true, so records with plain JSON
    // values load the same way as the quoted ones Save writes.
    if (it->is_number() || it->is_boolean()) return it->dump();
    if (check) check->Damaged(std::string("\"") + key + "\" is " + it->type_name() + ", not a value");
    return {};
}

// Converts one member's text to the field's own type and stores it. Bad text still leaves a usable
// value in the field and a note in check, so one damaged member does not stop the others from
// loading.
void ReadInto(const Slot& slot, const char* key, const std::string& text, Korvane::Core::RecordCheck& check) {
    using Korvane::Core::RecordCheck;
    const std::string name = std::string("\"") + key + "\"";
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) {
                bool v = false;
                // Empty text, which is how a missing member arrives, is accepted here without a
                // note of damage.
                if (engine::TryParseBool(text, v) || text.empty()) {
                    *p = v;
                } else {
                    *p = true;  // any other word still reads as set
                    check.Damaged(name + " is " + RecordCheck::Quote(text) + ", not true or false");
                }
            } else if constexpr (std::is_same_v<T, int>) {
                *p = 0;
                // Keeps one bad text from being noted twice. With "abc" for Stage the field stays
                // 0, which is below the lower end of 1; the clamp below still runs, but without a
                // second note.
                bool unreadable = false;
                if (text.empty()) {
                    // missing: 0, then held to the range below
                } else if (int64_t wide = 0; engine::TryParseInt64(text, wide)) {
                    *p = static_cast<int>(std::clamp<int64_t>(wide, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
                    // Parsing in 64 bits first lets a too large number be told from text that is
                    // no number: 3000000000 is stored as 2147483647, differs from wide and is
                    // noted as clamped.
                    if (*p != wide) check.Clamped(name + " " + RecordCheck::Quote(text) + " is outside the 32-bit range");
                } else if (uint64_t huge = 0; engine::TryParseUInt64(text, huge)) {
                    *p = std::numeric_limits<int>::max();
                    // Reached by numbers above the signed 64-bit maximum that still fit unsigned,
                    // such as 10000000000000000000. Longer ones fall to the next branch and count
                    // as unreadable.
                    check.Clamped(name + " " + RecordCheck::Quote(text) + " is outside the 32-bit range");
                } else {
                    unreadable = true;
                    check.Damaged(name + " is " + RecordCheck::Quote(text) + ", not a whole number");
                }
                const Range r = RangeOf(slot);
                // Runs for missing and unreadable text too, so the field always ends inside its
                // range. An upgrade count of 5000 is noted and stored as 1000.
                if (*p < r.lo || *p > r.hi) {
                    if (!text.empty() && !unreadable)
                        check.Clamped(name + " " + std::to_string(*p) + " is outside " + std::to_string(r.lo) + ".." +
                                      std::to_string(r.hi));
                    *p = std::clamp(*p, r.lo, r.hi);
                }
            } else if constexpr (std::is_same_v<T, float>) {
                *p = 0;
                // Leaves only the visitor, with the field at 0 and nothing noted.
                if (text.empty()) return;
                float v = 0;
                if (!engine::TryParseFloat(text, v)) {
                    check.Damaged(name + " is " + RecordCheck::Quote(text) + ", not a number");
                } else if (!std::isfinite(v) || v < 0) {
                    // Seconds played: never negative, never endless.
                    check.Clamped(name + " " + RecordCheck::Quote(text) + " is not a play time; read as 0");
                } else {
                    *p = v;
                }
            } else {
                *p = text;
            }
        },
        slot);
}

// Repeats the header's initialisers because Load can run when the fields have already changed.
// Load's early exits rely on this having set every field.
void SetDefaults() {
    UserData::IsMute = false;
    UserData::IsHapticOn = true;
    UserData::LevelUpgradeCount = 0;
    UserData::SpeedUpgradeCount = 0;
    UserData::ItemUpgradeCount = 0;
    UserData::Stage = 1;
    UserData::Jam = 0;
    UserData::ShadowOrder = 1;
    UserData::ShadowID = 0;
    UserData::ShadowPlayCount = 0;
    UserData::TotalScore = 0;
    UserData::CurrentStageAttemptCount = 0;
    UserData::TotalAttemptCount = 0;
    UserData::TotalStageAttemptCount = 0;
    UserData::StagePlaytime = 0;
    UserData::TotalPlaytime = 0;
    UserData::StageReviveAttempts = 0;
    UserData::TotalReviveAttempts = 0;
    UserData::TotalReviveWatchCount = 0;
    UserData::TotalReviveRejectCount = 0;
    UserData::TotalSkinShopClickCount = 0;
    UserData::TotalSkinShopVisitCount = 0;
    UserData::TryPlayTime = 0;
    UserData::IsCurStageTryReviveAttempt = false;
    UserData::CurrentStageRVWatchCount = 0;
    UserData::TotalRVWatchCount = 0;
    UserData::CurrentStageISWatchCount = 0;
    UserData::TotalIsWatchCount = 0;
    UserData::Version = 1;
    UserData::NickName = kDefaultNickName;
    UserData::EventAttemptCount = 0;
    UserData::TotalEventAttemptCount = 0;
    UserData::EventTryPlaytime = 0;
    UserData::TotalEventPlaytime = 0;
    UserData::EventTryEndLevel = 0;
    UserData::SkinShop_Visit_Count = 0;
    UserData::WorldRanking_Visit_Count = 0;
    UserData::Shop_Visit_Count = 0;
    UserData::Snack_Visit_Count = 0;
    UserData::Onboarding_Done = false;
    UserData::Onboarding_Accepted = false;
}

// Removing before adding keeps the listener registered once although each Load runs Init again.
// The hooks are tested first because calling an empty std::function throws.
void Register(UserData::SceneChangeListener listener) {
    if (UserData::RemoveSceneChangeListener) UserData::RemoveSceneChangeListener(listener);
    if (UserData::AddSceneChangeListener) UserData::AddSceneChangeListener(listener);
}

}  // namespace

// Assigns the fields directly, so neither change event fires; whatever shows the jam count or the
// nickname has to read it again afterwards.
void UserData::Init() {
    SetDefaults();
    Register(&SaveOnSceneChange);
    Register(&SaveUserOnSceneChange);
}

// Builds the text from memory alone and changes nothing. With the defaults it begins
// {"IsNowSoundOn":"false", "IsNowHapticOn":"true".
std::string UserData::ToFileText() {
    std::string text = "{";
    bool first = true;
    for (const Member& m : kMembers) {
        // The separator goes before each member but the first, since JSON allows no comma after
        // the last one.
        if (!first) text += ", ";
        first = false;
        text += '"';
        AppendEscaped(text, m.key);
        text += "\":\"";
        AppendEscaped(text, ValueText(m.slot));
        text += '"';
    }
    text += '}';
    return text;
}

// A failed write is logged and returned, while the fields keep their values, so a later call can
// still write them.
bool UserData::Save() {
    const bool ok = Korvane::Core::FileSaveUtil::Save(FILE_NAME, ToFileText(), true, true);
    if (ok)
        engine::Debug::Log("[UserData] 유저 데이터 Save에 성공했습니다.");
    else
        engine::Debug::LogError("[UserData] 유저 데이터 Save에 실패했습니다. (\"PlayerData\" could not be written)");
    return ok;
}

bool UserData::Load() {
    // Comes first so that each early return below leaves complete defaults and registered
    // listeners behind.
    Init();

    Korvane::Core::RecordCheck check("UserData", FILE_NAME);
    const std::string text = check.Load();
    // The bare word null is valid JSON but holds no record, so it is caught before parsing and
    // noted as damage.
    if (text.empty() || text == "null") {
        if (text == "null") check.Damaged("holds null");
        check.Report("starting from the defaults");
        engine::Debug::Log("[UserData] 유저 데이터(json)가 null 입니다.");
        return false;
    }

    nlohmann::json node;
    if (!check.ParseJson(text, node, false)) {
        check.Report("starting from the defaults");
        engine::Debug::Log("[UserData] 유저 데이터(node)가 null 입니다..");
        return false;
    }

    for (const Member& m : kMembers) {
        // ReadInto would turn a missing Version into 0 and a missing nickname into an empty
        // string; both get their own treatment below.
        if (m.slot == Slot(&Version) || m.slot == Slot(&NickName)) continue;
        ReadInto(m.slot, m.key, MemberText(node, m.key, &check), check);
    }

    // A record without a Version value is taken as written before that key existed. If it shows
    // earlier attempts, Stage moves on by one, say from 7 to 8. This has to follow the loop, which
    // fills in Stage and TotalStageAttemptCount.
    if (MemberText(node, VERSION).empty()) {
        if (TotalStageAttemptCount <= 0) {
            engine::Debug::Log("이 버전으로 처음 시작한 유저");
        } else {
            engine::Debug::Log("이전 버전 플레이했던 유저 스테이지 보간");
            if (Stage < std::numeric_limits<int>::max()) Stage += 1;  // the last stage number stays the last
        }
        Version = 1;
        // Puts the Version key into the file at once; without it the next Load would take this
        // branch again and raise Stage once more.
        Save();
    }

    const std::string nick = MemberText(node, NICKNAME, &check);
    NickName = nick.empty() ? kDefaultNickName : nick;

    // What was read goes back to disk at once, so that a crash cannot leave the player without it.
    if (!check.Report("the rest of the record is kept").empty()) Save();
    engine::Debug::Log("[UserData] 유저 데이터 Load에 성공했습니다.");
    return true;
}

// Listeners get the stored value, so -5 reaches them as 0, and they are told even when the count
// did not change. They run before the save, so record fields they change go into the same write.
void UserData::SetJamCoin(int value) {
    Jam = value < 0 ? 0 : value;
    OnChangedJamEvent.Invoke(Jam);
    Save();
}

// The event is given NickName, because value has been moved from by then. An empty name is stored
// as it is, but reads back as the default on the next Load.
void UserData::SetPlayer_NickName(std::string value) {
    NickName = std::move(value);
    OnChangedNickNameEvent.Invoke(NickName);
}

// A wrapper with the listener's signature: Save's result is dropped here, so a failure shows only
// in the log.
void UserData::SaveOnSceneChange() { Save(); }

void UserData::SaveUserOnSceneChange() { Korvane::Core::User::Save(); }

}  // namespace Ashgrove
