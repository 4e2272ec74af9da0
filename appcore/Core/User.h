#pragma once
// The core user record: gold coins, the stage copy the ad rules read, the ad switches and
// impression counters, and the library's own fields, kept in "UserData" (compact JSON, members
// in declaration order) plus the big-integer coin value in "UserData_BigCoin", both through
// the file store with name and content encoded. Setters mark the record dirty and never save;
// Save writes only a dirty record, and the record stays dirty until a write succeeds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace engine {
class FieldVisitor;
}

namespace Korvane::Core {

class RecordCheck;

class User {
public:
    static constexpr int SKIN_ID_MAX = 100;   // skin tables hold ids 0..100
    static constexpr int BANNER_ID_MAX = 10;  // banner tables hold ids 0..10
    static constexpr const char* FILENAME_BIGCOIN = "UserData_BigCoin";
    static constexpr bool USE_ENCODE_BIGCOIN = true;

    using ChangedCoinEvent = engine::Event<int>;
    using ChangeBigCoinEvent = engine::Event<const boost::multiprecision::cpp_int&>;

    // The stored record; its member names are the file's keys, in this order.
    struct UserData {
        static constexpr const char* FILENAME = "UserData";

        int score = 0;
        int last_ranking = 0;
        std::string fb_id;
        int color = -1;
        int skin = -1;
        int item = -1;
        int coin = 0;
        int key = 0;
        int stage = 1;
        int adimpressionCount = 0;
        int rvimpressionCount = 0;
        int isimpressionCount = 0;
        std::string nick_name;
        std::string country = "US";
        std::string createTime;
        std::string updateTime;
        std::vector<int> banner_total_cnt = std::vector<int>(BANNER_ID_MAX + 1, 0);
        std::vector<int> banner_daily_cnt = std::vector<int>(BANNER_ID_MAX + 1, 0);
        std::vector<int> banner_daily_time = std::vector<int>(BANNER_ID_MAX + 1, 0);
        std::vector<int> skin_piece_cnt = std::vector<int>(SKIN_ID_MAX + 1, 0);
        std::vector<bool> skin_unlock = std::vector<bool>(SKIN_ID_MAX + 1, false);
        std::vector<bool> skin_find = std::vector<bool>(SKIN_ID_MAX + 1, false);
        bool is_country_unlocked = false;
        bool is_reward_shown = false;
        int roundCoin = 0;
        bool isOnOpenAppAds = false;

        // A new record: the values above, created now.
        static UserData New();

        void Reflect(engine::FieldVisitor& v);
        // Compact JSON, members in declaration order.
        nlohmann::ordered_json ToJson() const;
        std::string ToJsonText() const;
        // Overwrites the members the object has; a member of the wrong kind keeps its value and
        // one out of range is held to it, both reported in one error line. False, with the
        // record unchanged, when text is not a JSON object.
        bool FromJsonText(std::string_view text);
        bool FromJsonText(std::string_view text, RecordCheck& check);

        // The record's own file operations (name and content encoded).
        static std::optional<UserData> LoadFromLocal();
        bool SaveToLocal();
    };

    // Loads the record when none is held (a missing or unusable file gives a new record, saved
    // at once; an unusable one is moved aside first), and in every case rereads the big value.
    static void Init();
    static bool IsInitialize();
    // When dirty: stamps updateTime and writes both files. True when nothing needed writing or
    // both writes succeeded; on a failure the record stays dirty for the next Save.
    static bool Save();
    static bool IsDirty();
    // Drops the held record and the dirty flag, so that the next Init reads the files again
    // (tests, or a switch of the data folder).
    static void Release();

    // Reading a record field before Init is a usage error: it logs and gives a new record's value.
    static int Coin();
    static void SetCoin(int value);  // negative -> 0; tells OnChangedCoinEvent; no save
    static int Stage();              // loads the record first when none is held
    static void SetStage(int value);
    static bool IsRewardShown();
    static void SetIsRewardShown(bool value);
    static bool IsOnOpenAppAds();
    static void SetIsOnOpenAppAds(bool value);  // dirty only when the value changes
    static int AdImpressionCount();
    static void SetAdImpressionCount(int value);
    static int RvImpressionCount();
    static void SetRvImpressionCount(int value);
    static int IsImpressionCount();
    static void SetIsImpressionCount(int value);

    // The last completed interstitial request; in memory only. Set to the local time at the
    // record's first use.
    static engine::DateTime& LastAdTime();

    static inline ChangedCoinEvent OnChangedCoinEvent;
    static inline ChangeBigCoinEvent OnChangeBigCoinEvent;

    // The library's own members; nothing in the game calls them. Every setter marks dirty.
    static int RoundCoin();
    static void SetRoundCoin(int value);  // negative -> 0
    static int LastLoseCoin();            // in memory only
    static void SetLastLoseCoin(int value);
    static int Key();
    static void SetKey(int value);
    static std::string NickName();
    static void SetNickName(std::string value);
    static std::string Country();
    static void SetCountry(std::string value);
    static int Skin();
    static void SetSkin(int value);
    static int Item();
    static void SetItem(int value);
    static bool IsCountryUnlocked();
    static void SetIsCountryUnlocked(bool value);
    static int Color();
    static void SetColor(int value);
    static int Score();
    static void SetScore(int value);
    static int LastRanking();
    static void SetLastRanking(int value);
    static std::string FIREBASE_UID();
    static void SetFIREBASE_UID(std::string value);
    static boost::multiprecision::cpp_int BigCoin();
    static void SetBigCoin(boost::multiprecision::cpp_int value);  // negative -> 0; tells OnChangeBigCoinEvent

    static int GetSkinCnt(int id);  // 0 outside the table
    static bool IsSkinFound(int id);
    static bool IsSkinUnlocked(int id);
    static void IncreaseSkinCnt(int id, int amount);  // grows the table for an id beyond it
    static void SetSkinFound(int id, bool value);
    static void SetSkinUnlocked(int id, bool value);
    static void SetSkinUnlockedAll();
    static int GetBannerCount(int id);       // total; 0 outside the table
    static int GetDailyBannerCount(int id);  // today's; a new day of the month starts again at 0
    static void IncreaseBannerCount(int id);

    // The decimal text of the big value as "UserData_BigCoin" holds it; none when text is not
    // a decimal integer (blanks around and a leading sign allowed).
    static std::optional<boost::multiprecision::cpp_int> ParseBigInteger(std::string_view text);
};

}  // namespace Korvane::Core
