/*
 * Drives the static User record through its life: made on first run, loaded, changed, saved, and
 * recovered from damaged files. User's state outlives a single test, so the fixture releases it
 * before and after each one. Most tests then put files in the fixture's folder or call Init, use
 * the setters and Save, and check three things together: the getters, the dirty flag and the files
 * left behind. NewRecordFile supplies the exact text a fresh record must produce. The last test
 * leaves the files alone and holds the record's Reflect list against its ToJson keys.
 */
#include "appcore/Core/User.h"

#include "engine/resources/Reflect.h"

#include "SaveFolderFixture.h"

using Korvane::Core::User;
using boost::multiprecision::cpp_int;

namespace {

// Names as the folder listing shows them. Listing, Raw, WriteRaw and direct removal use these,
// while Decoded and WriteEncoded take the plain name.
constexpr const char* kUserDataOnDisk = "VQBzAGUAcgBEAGEAdABhAA==";
constexpr const char* kBigCoinOnDisk = "VQBzAGUAcgBEAGEAdABhAF8AQgBpAGcAQwBvAGkAbgA=";

// Gives a JSON array without spaces, since the result is compared character by character: List(3,
// "0") is [0,0,0], and n of 0 gives [].
std::string List(size_t n, const char* item) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::string(item);
    return s + "]";
}

// A new record as the file holds it, created and saved at the fixture's fixed time.
std::string NewRecordFile() {
    // Compared as a whole string, so member order, spacing and date format all count. A fresh
    // record has 11 entries in each banner table and 101 in each skin table; stage starts at 1,
    // and color, skin and item at -1.
    return std::string("{\"score\":0,\"last_ranking\":0,\"fb_id\":\"\",\"color\":-1,\"skin\":-1,\"item\":-1,\"coin\":0,") +
           "\"key\":0,\"stage\":1,\"adimpressionCount\":0,\"rvimpressionCount\":0,\"isimpressionCount\":0," +
           "\"nick_name\":\"\",\"country\":\"US\",\"createTime\":\"12/18/2026 2:53:41 AM\"," +
           "\"updateTime\":\"12/18/2026 2:53:41 AM\",\"banner_total_cnt\":" + List(11, "0") +
           ",\"banner_daily_cnt\":" + List(11, "0") + ",\"banner_daily_time\":" + List(11, "0") +
           ",\"skin_piece_cnt\":" + List(101, "0") + ",\"skin_unlock\":" + List(101, "false") +
           ",\"skin_find\":" + List(101, "false") +
           ",\"is_country_unlocked\":false,\"is_reward_shown\":false,\"roundCoin\":0,\"isOnOpenAppAds\":false}";
}

class UserTest : public ashgrove_test::SaveFolderFixture {
protected:
    // Release drops whatever record an earlier test left in the static User, so a test starts
    // uninitialised.
    void SetUp() override {
        SaveFolderFixture::SetUp();
        User::Release();
    }
    // Undoes SetUp in reverse: the record goes while the base fixture still stands.
    void TearDown() override {
        User::Release();
        SaveFolderFixture::TearDown();
    }
};

// Init writes the new record itself, which is why the record is already clean afterwards without a
// Save.
TEST_F(UserTest, FirstRunCreatesAndWritesANewRecord) {
    EXPECT_FALSE(User::IsInitialize());
    User::Init();
    EXPECT_TRUE(User::IsInitialize());
    EXPECT_EQ(Listing(), std::vector<std::string>{kUserDataOnDisk});  // no big-coin file yet
    EXPECT_EQ(Decoded("UserData"), NewRecordFile());
    EXPECT_EQ(User::BigCoin(), 0);
    EXPECT_EQ(User::Stage(), 1);
    EXPECT_EQ(User::Coin(), 0);
    EXPECT_EQ(User::Color(), -1);
    EXPECT_EQ(User::Country(), "US");
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(UserTest, SettersMarkDirtyAndOnlySaveWrites) {
    User::Init();
    std::vector<int> told;
    // The listener captures a local by reference and the event is static, so it must be removed
    // before the test ends. Removing it right after the first call also keeps later coin changes
    // out of told.
    const auto token = User::OnChangedCoinEvent.Add([&told](int v) { told.push_back(v); });
    // A negative amount is held to 0, and the listener hears the held value. Coin was 0 before, so
    // the setter notifies and marks dirty even when the value ends up the same.
    User::SetCoin(-30);
    User::OnChangedCoinEvent.Remove(token);
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(User::Coin(), 0);
    EXPECT_TRUE(User::IsDirty());
    EXPECT_EQ(Decoded("UserData"), NewRecordFile());  // nothing written yet

    // One hour on, so the saved update time (3:53:41) differs from the create time (2:53:41),
    // which must not move.
    engine::Clock::Advance(3600);
    User::SetCoin(1250);
    User::SetStage(7);
    // Thirty digits do not fit in 64 bits, so this passes only if the value stays a big integer
    // all the way to its own file.
    User::SetBigCoin(cpp_int("123456789012345678901234567890"));
    ASSERT_TRUE(User::Save());
    EXPECT_FALSE(User::IsDirty());
    const std::string saved = Decoded("UserData");
    EXPECT_NE(saved.find("\"coin\":1250,\"key\":0,\"stage\":7,"), std::string::npos);
    EXPECT_NE(saved.find("\"createTime\":\"12/18/2026 2:53:41 AM\",\"updateTime\":\"12/18/2026 3:53:41 AM\""),
              std::string::npos);
    EXPECT_EQ(Decoded("UserData_BigCoin"), "123456789012345678901234567890");

    // A clean record is not written: a second Save leaves the files alone.
    std::filesystem::remove(In(kUserDataOnDisk));
    // With the record's file just removed, any write would bring it back; Save still returns true
    // when there is nothing to do.
    ASSERT_TRUE(User::Save());
    EXPECT_EQ(Listing(), std::vector<std::string>{kBigCoinOnDisk});
}

// Unlike SetCoin, this setter compares first: false is the new record's value, so setting it again
// leaves the record clean.
TEST_F(UserTest, OpenAppAdsSwitchIsDirtyOnlyOnAChange) {
    User::Init();
    User::SetIsOnOpenAppAds(false);
    EXPECT_FALSE(User::IsDirty());
    User::SetIsOnOpenAppAds(true);
    EXPECT_TRUE(User::IsDirty());
    EXPECT_TRUE(User::IsOnOpenAppAds());
}

// The dirty flag may be cleared only after a successful write; otherwise the change to 4 would be
// lost, because the next Save would find nothing to do.
TEST_F(UserTest, AFailedWriteKeepsTheRecordDirty) {
    User::Init();
    User::SetAdImpressionCount(4);
    RemoveFolder();
    EXPECT_FALSE(User::Save());
    EXPECT_TRUE(User::IsDirty());
    RestoreFolder();
    ASSERT_TRUE(User::Save());
    EXPECT_FALSE(User::IsDirty());
    EXPECT_NE(Decoded("UserData").find("\"adimpressionCount\":4,"), std::string::npos);
}

// Init still yields a usable record in memory when it cannot write, and leaves it dirty so that
// the next Save creates the file.
TEST_F(UserTest, AFailedFirstWriteIsRetriedAtTheNextSave) {
    RemoveFolder();
    User::Init();
    EXPECT_TRUE(User::IsInitialize());
    EXPECT_TRUE(User::IsDirty());
    RestoreFolder();
    ASSERT_TRUE(User::Save());
    EXPECT_EQ(Decoded("UserData"), NewRecordFile());
}

TEST_F(UserTest, StoredMembersOverwriteANewRecord) {
    // Banner tables missing or empty come back as 11 zeros; other missing members keep the
    // new record's values; what can be read of a member of the wrong kind is kept, and the file
    // is reported and kept aside.
    const std::string text = "{\"coin\":5,\"stage\":\"9\",\"country\":\"KR\",\"banner_total_cnt\":[],"
                             "\"skin_unlock\":[true,false,1],\"is_reward_shown\":true,\"extra\":1}";
    WriteEncoded("UserData", text);
    User::Init();
    // Both faults go into one message, so one error is counted. The text "9" can be read as a
    // number and gives stage 9; the number 1 in a table of booleans cannot, and reads as false.
    // The unknown member "extra" is not reported.
    EXPECT_TRUE(Logged("[Korvane.Core.User] \"UserData\" \"stage\" is text, not a number; \"skin_unlock\"[2] is number, "
                       "not true or false; moved aside to " + In(std::string(kUserDataOnDisk) + ".bad") +
                       "; the rest of the record is kept."));
    EXPECT_EQ(Count(engine::LogType::Error), 1u);
    EXPECT_EQ(Raw(std::string(kUserDataOnDisk) + ".bad"), Korvane::Core::ExtensionMethod::EncodeToBase64(text));
    EXPECT_EQ(User::Coin(), 5);
    EXPECT_EQ(User::Stage(), 9);
    EXPECT_EQ(User::Country(), "KR");
    EXPECT_EQ(User::Skin(), -1);
    EXPECT_TRUE(User::IsRewardShown());
    EXPECT_TRUE(User::IsSkinUnlocked(0));
    EXPECT_FALSE(User::IsSkinUnlocked(2));
    EXPECT_FALSE(User::IsSkinUnlocked(50));  // beyond the stored table
    // 0 and 10 are the two ends of the 11-entry banner table; 11, checked after the loop, is just
    // past it and reads as 0.
    for (int id : {0, 10}) {
        EXPECT_EQ(User::GetBannerCount(id), 0);
        EXPECT_EQ(User::GetDailyBannerCount(id), 0);
    }
    EXPECT_EQ(User::GetBannerCount(11), 0);
}

TEST_F(UserTest, UnusableFilesAreMovedAsideBeforeANewRecordReplacesThem) {
    // Three stages of failure: text that does not decode, JSON cut off in the middle, and valid
    // JSON that is not an object.
    const std::string cases[] = {
        "garbage that is not base64",
        Korvane::Core::ExtensionMethod::EncodeToBase64("{\"coin\":5,"),
        Korvane::Core::ExtensionMethod::EncodeToBase64("42"),
    };
    for (const auto& raw : cases) {
        SCOPED_TRACE(raw);
        // Release makes Init read the file again. The log and the old .bad file are cleared too,
        // or a later case could pass on what an earlier one left.
        User::Release();
        lines.clear();
        std::filesystem::remove(In(std::string(kUserDataOnDisk) + ".bad"));
        WriteRaw(kUserDataOnDisk, raw);
        User::Init();
        // Holds for the cut-off JSON too: its coin of 5 is not salvaged.
        EXPECT_EQ(User::Coin(), 0);
        EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.Core.User] \"UserData\" "), 1u);
        EXPECT_EQ(Raw(std::string(kUserDataOnDisk) + ".bad"), raw);
        EXPECT_EQ(Decoded("UserData"), NewRecordFile());
    }
}

TEST_F(UserTest, BigCoinFile) {
    struct Case {
        const char* text;
        cpp_int value;
        bool movedAside;
    };
    // Decimal always: a leading 0 is no octal prefix. Below 0 is held to 0 (reported, the file
    // stays); text that is no decimal integer, and an empty file, are kept aside.
    const Case cases[] = {
        {"98765432109876543210", cpp_int("98765432109876543210"), false},
        {"08", cpp_int(8), false},
        {"097", cpp_int(97), false},
        {"010", cpp_int(10), false},
        {"000", cpp_int(0), false},
        {"  -12 ", cpp_int(0), false},
        {"+7", cpp_int(7), false},
        {"1.5", cpp_int(0), true},
        {"12abc", cpp_int(0), true},
        {"0x10", cpp_int(0), true},
        {"", cpp_int(0), true},
    };
    User::Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(In(std::string(kBigCoinOnDisk) + ".bad"));
        // Surrounding spaces and a plus sign are accepted, so "  -12 " is read as -12 and then
        // held to 0.
        WriteEncoded("UserData_BigCoin", c.text);
        User::Init();  // keeps the record, rereads the big value
        EXPECT_EQ(User::BigCoin(), c.value);
        EXPECT_EQ(std::filesystem::exists(In(std::string(kBigCoinOnDisk) + ".bad")), c.movedAside);
    }
    std::vector<cpp_int> told;
    const auto token = User::OnChangeBigCoinEvent.Add([&told](const cpp_int& v) { told.push_back(v); });
    // The last case left the value at 0, so the listener is told the held 0 even though nothing
    // changed.
    User::SetBigCoin(-3);
    User::OnChangeBigCoinEvent.Remove(token);
    EXPECT_EQ(told, std::vector<cpp_int>{0});
}

// Stage loads the record on demand, without an Init call; Coin, by contrast, reports an error when
// read too early.
TEST_F(UserTest, StageReadLoadsTheRecord) {
    WriteEncoded("UserData", "{\"stage\":12}");
    EXPECT_EQ(User::Stage(), 12);
    EXPECT_TRUE(User::IsInitialize());
}

// A new record's skin tables end at index 100, so 150 and 120 lie beyond them and writing there
// must extend the table. A negative index reads as 0.
TEST_F(UserTest, TablesGrowAndDailyBannerCountsStartAgainOnANewDay) {
    User::Init();
    User::IncreaseSkinCnt(3, 2);
    User::IncreaseSkinCnt(150, 1);  // beyond the table: it grows
    EXPECT_EQ(User::GetSkinCnt(3), 2);
    EXPECT_EQ(User::GetSkinCnt(150), 1);
    EXPECT_EQ(User::GetSkinCnt(-1), 0);
    User::SetSkinFound(120, true);
    EXPECT_TRUE(User::IsSkinFound(120));
    User::SetSkinUnlockedAll();
    EXPECT_TRUE(User::IsSkinUnlocked(100));

    User::IncreaseBannerCount(2);
    User::IncreaseBannerCount(2);
    EXPECT_EQ(User::GetBannerCount(2), 2);
    EXPECT_EQ(User::GetDailyBannerCount(2), 2);
    // A full day later the daily count reads 0 while the running total keeps its 2.
    engine::Clock::Advance(24 * 3600);
    EXPECT_EQ(User::GetDailyBannerCount(2), 0);
    EXPECT_EQ(User::GetBannerCount(2), 2);
    // Banner tables keep their 11 entries, so an increase at 11 is ignored, where a skin table
    // would have grown.
    User::IncreaseBannerCount(11);  // no such banner
    EXPECT_EQ(User::GetBannerCount(11), 0);
}

// Neither call loads or creates a record: the read falls back to 0, the write is dropped, and each
// logs one error.
TEST_F(UserTest, ReadsBeforeInitAreAUsageError) {
    EXPECT_EQ(User::Coin(), 0);
    User::SetCoin(10);
    EXPECT_FALSE(User::IsInitialize());
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.Core.User] "), 2u);
}

// Records the member names a Reflect lists, in order.
class NameVisitor : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    void Field(const char* n, bool&) override { names.push_back(n); }
    void Field(const char* n, int&) override { names.push_back(n); }
    void Field(const char* n, long long&) override { names.push_back(n); }
    void Field(const char* n, float&) override { names.push_back(n); }
    void Field(const char* n, double&) override { names.push_back(n); }
    void Field(const char* n, std::string&) override { names.push_back(n); }
    void Field(const char* n, engine::Vector2&) override { names.push_back(n); }
    void Field(const char* n, engine::Vector3&) override { names.push_back(n); }
    void Field(const char* n, engine::Vector4&) override { names.push_back(n); }
    void Field(const char* n, engine::Quaternion&) override { names.push_back(n); }
    void Field(const char* n, engine::Color&) override { names.push_back(n); }
    void Field(const char* n, engine::Rect&) override { names.push_back(n); }
    void Field(const char* n, nlohmann::ordered_json&) override { names.push_back(n); }
    // Not a reading visitor: it takes names and leaves the fields' values alone.
    bool reading() const override { return false; }

protected:
    void EnumField(const char* n, long long&, std::type_index) override { names.push_back(n); }
    void ObjectRefField(const char* n, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()>) override {
        names.push_back(n);
    }
    void ComponentRefField(const char* n, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()>) override {
        names.push_back(n);
    }
    void AssetField(const char* n, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()>) override {
        names.push_back(n);
    }
    // Records and lists add only their own name. Their callbacks are not run, so nested members do
    // not mix with the top-level names.
    void RecordField(const char* n, std::function<void(FieldVisitor&)>) override { names.push_back(n); }
    void ListField(const char* n, std::function<size_t()>, std::function<void(size_t)>,
                   std::function<void(FieldVisitor&, size_t)>) override {
        names.push_back(n);
    }
};

// ordered_json keeps insertion order, so keys follows the file's order. The fixed count of 26
// catches a member missing from both Reflect and ToJson, which comparing the two lists would miss.
TEST(UserRecordTest, ReflectListsTheFileMembersInOrder) {
    User::UserData d;
    NameVisitor v;
    d.Reflect(v);
    std::vector<std::string> keys;
    const nlohmann::ordered_json j = d.ToJson();
    for (const auto& [k, value] : j.items()) keys.push_back(k);
    EXPECT_EQ(v.names, keys);
    EXPECT_EQ(keys.size(), 26u);
}

}  // namespace
