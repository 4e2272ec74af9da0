/*
 * Checks how the static UserData record is turned into text, written to the save folder and read
 * back. Save formats the fields as one JSON object of quoted values and stores it encoded; Load
 * decodes it, reads each member by its type, holds counts to their range and migrates a record
 * without a version. A file that cannot be read, or that has unreadable members, is moved aside
 * under a ".bad" name, and the log says so. Since fields, listeners and events are static, the
 * fixture calls Init before each test, and several tests call it again to prove that values really
 * came from the file.
 */
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/UserData.h"

#include "SaveFolderFixture.h"

#include <limits>

using Ashgrove::UserData;

namespace {

// The name under which the record "PlayerData" lies in the folder. Listing, Raw and WriteRaw work
// with this name, Decoded and WriteEncoded with the plain one.
constexpr const char* kPlayerDataOnDisk = "UABsAGEAeQBlAHIARABhAHQAYQA=";

// The file of a fresh record, exactly.
const std::string kDefaultFile =
    "{\"IsNowSoundOn\":\"false\", \"IsNowHapticOn\":\"true\", \"upgrade_button_1\":\"0\", "
    "\"upgrade_button_2\":\"0\", \"upgrade_button_3\":\"0\", \"CurPlayStage\":\"1\", \"JamCoin\":\"0\", "
    "\"CurShadowRewardOrder\":\"1\", \"CurShadowRewardID\":\"0\", \"CurShadowRewardPlayCount\":\"0\", "
    "\"CumulativeScore\":\"0\", \"Player_TryAttempts\":\"0\", \"TotalAttemptCount\":\"0\", "
    "\"Player_TotalAttempts\":\"0\", \"Player_StagePlaytime\":\"0\", \"Player_TotalPlaytime\":\"0\", "
    "\"Player_ReviveAttempts\":\"0\", \"Player_TotalReviveAttempts\":\"0\", \"TotalReviveWatchCount\":\"0\", "
    "\"TotalReviveRejectCount\":\"0\", \"TotalSkinShopClickCount\":\"0\", \"TotalSkinShopVisitCount\":\"0\", "
    "\"PlaytTime\":\"0\", \"IsCurStageTryReviveAttempt\":\"false\", \"CurrentStageRVWatchCount\":\"0\", "
    "\"TotalRVWatchCount\":\"0\", \"CurrentStageISWatchCount\":\"0\", \"TotalIsWatchCount\":\"0\", "
    "\"Version\":\"1\", \"NickName\":\"Player\", \"EventAttemptCount\":\"0\", \"TotalEventAttemptCount\":\"0\", "
    "\"EventTryPlaytime\":\"0\", \"TotalEventPlaytime\":\"0\", \"EventTryEndLevel\":\"0\", "
    "\"SkinShop_Visit_Count\":\"0\", \"WorldRanking_Visit_Count\":\"0\", \"Shop_Visit_Count\":\"0\", "
    "\"Snack_Visit_Count\":\"0\", \"Event_Onboarding_Done\":\"false\", \"Event_Onboarding_Accepted\":\"false\"}";

class UserDataTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        // With the hooks empty, Init has nothing to register with, so no scene change can save
        // behind a test's back and the folder holds just what the test wrote.
        UserData::AddSceneChangeListener = nullptr;
        UserData::RemoveSceneChangeListener = nullptr;
        UserData::Init();
    }
    void TearDown() override {
        Ashgrove::SceneChangeHelper::HookUserData();  // as the game hooks it at start-up
        // The scene-change test also brings up the User record, which is static too and must not
        // reach the next test.
        Korvane::Core::User::Release();
        SaveFolderFixture::TearDown();
    }
    static constexpr const char* kSaved = "[UserData] 유저 데이터 Save에 성공했습니다.";
    static constexpr const char* kLoaded = "[UserData] 유저 데이터 Load에 성공했습니다.";
};

// A missing file is the normal first start: Load returns false and logs a plain line, but no
// error, and it creates no file. Stage and ShadowOrder start at 1, not 0.
TEST_F(UserDataTest, FirstRunKeepsTheDefaultsAndWritesNothing) {
    EXPECT_FALSE(UserData::Load());
    EXPECT_TRUE(Logged("[UserData] 유저 데이터(json)가 null 입니다."));
    EXPECT_EQ(UserData::Stage, 1);
    EXPECT_EQ(UserData::ShadowOrder, 1);
    EXPECT_TRUE(UserData::IsHapticOn);
    EXPECT_EQ(UserData::NickName, "Player");
    EXPECT_EQ(UserData::Version, 1);
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(UserDataTest, SaveWritesTheFileExactly) {
    ASSERT_TRUE(UserData::Save());
    EXPECT_EQ(Listing(), std::vector<std::string>{kPlayerDataOnDisk});
    // The whole text is compared, so the order of the members, the spacing and the quotes around
    // numbers and flags are all fixed. A newly saved member has to be added to kDefaultFile at its
    // place.
    EXPECT_EQ(Decoded("PlayerData"), kDefaultFile);
    EXPECT_TRUE(Logged(kSaved));
}

TEST_F(UserDataTest, ValueTexts) {
    struct Case {
        std::function<void()> set;
        const char* member;
    };
    // Floats are written with up to seven significant digits, so 123456.789 becomes 123456.8, and
    // 1e7 switches to the exponent form 1E+07. IsMute goes unchanged into the member IsNowSoundOn.
    // Writing does not hold values to a range: the lowest int appears as it is, and limits apply
    // on loading.
    const Case cases[] = {
        {[] { UserData::TryPlayTime = 12.5f; }, "\"PlaytTime\":\"12.5\""},
        {[] { UserData::StagePlaytime = 0.1f; }, "\"Player_StagePlaytime\":\"0.1\""},
        {[] { UserData::TotalPlaytime = 123456.789f; }, "\"Player_TotalPlaytime\":\"123456.8\""},
        {[] { UserData::EventTryPlaytime = 1e7f; }, "\"EventTryPlaytime\":\"1E+07\""},
        {[] { UserData::TotalEventPlaytime = -0.25f; }, "\"TotalEventPlaytime\":\"-0.25\""},
        {[] { UserData::TotalScore = -2147483647 - 1; }, "\"CumulativeScore\":\"-2147483648\""},
        {[] { UserData::IsMute = true; }, "\"IsNowSoundOn\":\"true\""},
        {[] { UserData::NickName = "뱀뱀"; }, "\"NickName\":\"뱀뱀\""},
    };
    for (const auto& c : cases) {
        // Back to the defaults, so that each case differs from them in one field.
        UserData::Init();
        c.set();
        EXPECT_NE(UserData::ToFileText().find(c.member), std::string::npos) << c.member;
    }
}

TEST_F(UserDataTest, EveryControlCharacterIsEscapedAndTheNickNameRoundTrips) {
    const std::string nick = std::string("a\"b\\c\n\r\t\b\f") + '\x01' + '\x1f' + '\0' + "뱀 z";
    UserData::NickName = nick;
    const std::string text = UserData::ToFileText();
    EXPECT_NE(text.find("\"NickName\":\"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u0001\\u001F\\u0000뱀 z\""), std::string::npos)
        << text;
    // The cast matters: where char is signed, the bytes of the Korean letter are negative and
    // would fail the comparison.
    for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20);

    ASSERT_TRUE(UserData::Save());
    UserData::Init();
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::NickName, nick);
}

TEST_F(UserDataTest, SaveThenLoadGivesTheSameValues) {
    // The 29 counts get the numbers 10 to 38, all different, so a member loaded into the wrong
    // field changes the text. They also lie within the ranges Load enforces, which would otherwise
    // alter them.
    int n = 10;
    for (int* p : {&UserData::LevelUpgradeCount, &UserData::SpeedUpgradeCount, &UserData::ItemUpgradeCount,
                   &UserData::Stage, &UserData::Jam, &UserData::ShadowOrder, &UserData::ShadowID,
                   &UserData::ShadowPlayCount, &UserData::TotalScore, &UserData::CurrentStageAttemptCount,
                   &UserData::TotalAttemptCount, &UserData::TotalStageAttemptCount, &UserData::StageReviveAttempts,
                   &UserData::TotalReviveAttempts, &UserData::TotalReviveWatchCount, &UserData::TotalReviveRejectCount,
                   &UserData::TotalSkinShopClickCount, &UserData::TotalSkinShopVisitCount,
                   &UserData::CurrentStageRVWatchCount, &UserData::TotalRVWatchCount,
                   &UserData::CurrentStageISWatchCount, &UserData::TotalIsWatchCount, &UserData::EventAttemptCount,
                   &UserData::TotalEventAttemptCount, &UserData::EventTryEndLevel, &UserData::SkinShop_Visit_Count,
                   &UserData::WorldRanking_Visit_Count, &UserData::Shop_Visit_Count, &UserData::Snack_Visit_Count})
        *p = n++;
    float f = 0.5f;
    // The values run 1.75, 3, 4.25, 5.5, 6.75. All are exact in binary, so rounding cannot blur
    // the comparison.
    for (float* p : {&UserData::StagePlaytime, &UserData::TotalPlaytime, &UserData::TryPlayTime,
                     &UserData::EventTryPlaytime, &UserData::TotalEventPlaytime})
        *p = (f += 1.25f);
    UserData::IsMute = true;
    UserData::IsHapticOn = false;
    UserData::IsCurStageTryReviveAttempt = true;
    UserData::Onboarding_Done = true;
    UserData::Onboarding_Accepted = true;
    UserData::NickName = "닉네임";
    const std::string before = UserData::ToFileText();

    ASSERT_TRUE(UserData::Save());
    UserData::Init();
    // Proves that Init really wiped the values. If it had not, the comparison after Load would
    // pass even if Load read nothing.
    ASSERT_NE(UserData::ToFileText(), before);
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::ToFileText(), before);
    EXPECT_TRUE(Logged(kLoaded));
}

// A file without a version counts as old. If it has attempts, the stage goes up by one, from 5 to
// 6; with none it stays at 5. Either way the version becomes 1 and the record is saved within
// Load.
TEST_F(UserDataTest, OldFileWithoutVersionMigratesAndIsSavedAtOnce) {
    struct Case {
        const char* attempts;
        int stage;
        const char* line;
    };
    for (const Case c : {Case{"3", 6, "이전 버전 플레이했던 유저 스테이지 보간"}, Case{"0", 5, "이 버전으로 처음 시작한 유저"}}) {
        SCOPED_TRACE(c.attempts);
        lines.clear();
        WriteEncoded("PlayerData", std::string("{\"CurPlayStage\":\"5\", \"Player_TotalAttempts\":\"") + c.attempts +
                                       "\", \"JamCoin\":\"40\"}");
        // Init has already set the version to 1, so it is put back to 0 here to show that the 1
        // found afterwards comes from Load.
        UserData::Version = 0;
        ASSERT_TRUE(UserData::Load());
        EXPECT_EQ(UserData::Stage, c.stage);
        EXPECT_EQ(UserData::Version, 1);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_TRUE(Logged(kSaved));

        // Saved at once, with the defaults for everything the old file lacked.
        std::string expected = kDefaultFile;
        auto put = [&expected](const std::string& from, const std::string& to) {
            // If the text to replace is not found, replace throws out_of_range, so a renamed
            // member fails the test instead of slipping through.
            expected.replace(expected.find(from), from.size(), to);
        };
        put("\"CurPlayStage\":\"1\"", "\"CurPlayStage\":\"" + std::to_string(c.stage) + "\"");
        put("\"JamCoin\":\"0\"", "\"JamCoin\":\"40\"");
        put("\"Player_TotalAttempts\":\"0\"", std::string("\"Player_TotalAttempts\":\"") + c.attempts + "\"");
        put("\"IsNowHapticOn\":\"true\"", "\"IsNowHapticOn\":\"false\"");  // a missing flag reads false
        EXPECT_EQ(Decoded("PlayerData"), expected);

        // Loaded again, the stage is not raised a second time.
        lines.clear();
        // The file now carries its version, so this load must neither raise the stage again nor
        // save.
        ASSERT_TRUE(UserData::Load());
        EXPECT_EQ(UserData::Stage, c.stage);
        EXPECT_FALSE(Logged(kSaved));
    }
}

TEST_F(UserDataTest, MembersReadByTheirOwnRules) {
    struct Case {
        const char* value;  // JSON text of the member's value
        bool flag;          // as IsNowSoundOn
        int count;          // as JamCoin
        float time;         // as PlaytTime
    };
    // The same value is read by three rules. Flags: empty text, null and false in any case are
    // false, other text such as "yes" is true. Counts need a whole number, so "1.5", "1e2" and
    // "1,000" give 0. Times accept all three, as 1.5, 100 and 1000. Spaces around the value are
    // ignored, and a count that is too big stops at the largest int.
    const Case cases[] = {
        {"\"true\"", true, 0, 0},  {"\"TRUE\"", true, 0, 0},     {"\" False \"", false, 0, 0},
        {"\"yes\"", true, 0, 0},   {"\"\"", false, 0, 0},        {"\" 7 \"", true, 7, 7},
        {"\"1.5\"", true, 0, 1.5f}, {"\"1e2\"", true, 0, 100},   {"\"1,000\"", true, 0, 1000},
        {"12", true, 12, 12},      {"true", true, 0, 0},         {"null", false, 0, 0},
        {"\"99999999999\"", true, std::numeric_limits<int>::max(), 99999999999.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteEncoded("PlayerData", std::string("{\"Version\":\"1\", \"NickName\":\"x\", \"IsNowSoundOn\":") + c.value +
                                       ", \"JamCoin\":" + c.value + ", \"PlaytTime\":" + c.value +
                                       ", \"CurPlayStage\":\"4\"}");
        ASSERT_TRUE(UserData::Load());
        EXPECT_EQ(UserData::IsMute, c.flag);
        EXPECT_EQ(UserData::Jam, c.count);
        EXPECT_EQ(UserData::TryPlayTime, c.time);
        EXPECT_EQ(UserData::Stage, 4);         // the others are unaffected
        EXPECT_FALSE(UserData::IsHapticOn);    // missing reads false, not the default
        EXPECT_EQ(UserData::ShadowOrder, 1);   // missing, and held to at least 1
    }
}

TEST_F(UserDataTest, UnreadableFilesAreMovedAsideNotOverwritten) {
    struct Case {
        std::string raw;  // as it lies on disk
        const char* line;
    };
    // Three stages of failure: text that does not decode, text that decodes but breaks off inside
    // a JSON string, and sound JSON that is an array and not an object. The first is logged as
    // missing json, the other two as a missing node.
    const Case cases[] = {
        {"not base64 at all", "[UserData] 유저 데이터(json)가 null 입니다."},
        {Korvane::Core::ExtensionMethod::EncodeToBase64("{\"CurPlayStage\":\"9\", \"NickName\":\"a\x01"),
         "[UserData] 유저 데이터(node)가 null 입니다.."},
        {Korvane::Core::ExtensionMethod::EncodeToBase64("[1, 2]"), "[UserData] 유저 데이터(node)가 null 입니다.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        lines.clear();
        // An earlier damaged copy would make the next one take a numbered name, and the listing
        // below expects the plain one.
        std::filesystem::remove(In(std::string(kPlayerDataOnDisk) + ".bad"));
        WriteRaw(kPlayerDataOnDisk, c.raw);
        EXPECT_FALSE(UserData::Load());
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(Count(engine::LogType::Error, "[UserData] \"PlayerData\" "), 1u);
        EXPECT_EQ(UserData::Stage, 1);
        EXPECT_EQ(Listing(), std::vector<std::string>{std::string(kPlayerDataOnDisk) + ".bad"});

        // The point of moving the file aside: the next save writes a fresh record and the damaged
        // bytes stay readable next to it.
        ASSERT_TRUE(UserData::Save());
        EXPECT_EQ(Raw(std::string(kPlayerDataOnDisk) + ".bad"), c.raw);
        EXPECT_EQ(Decoded("PlayerData"), kDefaultFile);
    }
}

TEST_F(UserDataTest, AFailedSaveSaysSo) {
    // With no folder to write to, Save must return false, log one error and leave out the success
    // line.
    RemoveFolder();
    EXPECT_FALSE(UserData::Save());
    EXPECT_FALSE(Logged(kSaved));
    EXPECT_EQ(Count(engine::LogType::Error, "[UserData] "), 1u);
    RestoreFolder();
}

TEST_F(UserDataTest, JamCoinClampsTellsAndSaves) {
    std::vector<int> told;
    // The event is static and the listener holds a reference to the local list, so the token is
    // needed to remove it before the test ends.
    const auto token = UserData::OnChangedJamEvent.Add([&told](int v) { told.push_back(v); });
    // A negative amount is held to 0 and listeners hear the held value, so they get 0, not -5.
    // Each call also saves, which is why the file has 30 without a Save here.
    UserData::SetJamCoin(-5);
    UserData::SetJamCoin(30);
    UserData::OnChangedJamEvent.Remove(token);
    EXPECT_EQ(told, (std::vector<int>{0, 30}));
    EXPECT_EQ(UserData::JamCoin(), 30);
    EXPECT_NE(Decoded("PlayerData").find("\"JamCoin\":\"30\""), std::string::npos);
}

TEST_F(UserDataTest, NickNameSetterTellsWithoutSavingAndEmptyLoadsAsPlayer) {
    std::vector<std::string> told;
    const auto token = UserData::OnChangedNickNameEvent.Add([&told](const std::string& v) { told.push_back(v); });
    // Unlike SetJamCoin, this setter leaves the folder empty. The empty name is also told and
    // later saved as it is; it turns into "Player" only when the record is loaded.
    UserData::SetPlayer_NickName("");
    UserData::OnChangedNickNameEvent.Remove(token);
    EXPECT_EQ(told, std::vector<std::string>{""});
    EXPECT_TRUE(Listing().empty());

    ASSERT_TRUE(UserData::Save());
    EXPECT_NE(Decoded("PlayerData").find("\"NickName\":\"\""), std::string::npos);
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::Player_NickName(), "Player");
}

TEST_F(UserDataTest, InitRegistersBothSavesOnceOnTheSceneChange) {
    std::vector<UserData::SceneChangeListener> listeners;
    UserData::AddSceneChangeListener = [&listeners](UserData::SceneChangeListener l) { listeners.push_back(l); };
    UserData::RemoveSceneChangeListener = [&listeners](UserData::SceneChangeListener l) { std::erase(listeners, l); };
    UserData::Init();
    UserData::Init();
    EXPECT_FALSE(UserData::Load());  // no file yet; Load runs Init too
    ASSERT_EQ(listeners.size(), 2u);

    Korvane::Core::User::Init();  // writes "UserData" at once
    Korvane::Core::User::SetCoin(70);
    UserData::Stage = 3;
    // Calling the listeners by hand plays the part of a scene change. One saves UserData, the
    // other User, whose coin is written as a bare number and whose dirty mark is cleared by the
    // save.
    for (auto l : listeners) l();
    EXPECT_NE(Decoded("PlayerData").find("\"CurPlayStage\":\"3\""), std::string::npos);
    EXPECT_NE(Decoded("UserData").find("\"coin\":70"), std::string::npos);
    EXPECT_FALSE(Korvane::Core::User::IsDirty());
}

}  // namespace

namespace {

// The value is text because several cases do not fit an int. The pointer names the static field to
// look at once Load has filled it.
struct RangeCase {
    const char* member;
    const char* value;  // as the file holds it
    int* field;
    int expected;
};

}  // namespace

TEST_F(UserDataTest, CountsOutsideWhatTheGameCanReachAreHeldToItAndReported) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Stage and ShadowOrder start at 1, the other counts at 0. Upgrade counts have their own upper
    // limit, which 1001 already exceeds; the rest stop at the largest int. The two longest values
    // are the largest unsigned and the lowest signed 64-bit number, so parsing must not wrap
    // before the range is applied.
    const RangeCase cases[] = {
        {"CurPlayStage", "0", &UserData::Stage, 1},
        {"CurPlayStage", "-7", &UserData::Stage, 1},
        {"CurShadowRewardOrder", "0", &UserData::ShadowOrder, 1},
        {"CurShadowRewardOrder", "-2", &UserData::ShadowOrder, 1},
        {"upgrade_button_1", "2147483647", &UserData::LevelUpgradeCount, UserData::MAX_UPGRADE_COUNT},
        {"upgrade_button_2", "1001", &UserData::SpeedUpgradeCount, UserData::MAX_UPGRADE_COUNT},
        {"upgrade_button_3", "-1", &UserData::ItemUpgradeCount, 0},
        {"JamCoin", "-1000", &UserData::Jam, 0},
        {"JamCoin", "18446744073709551615", &UserData::Jam, kMax},
        {"CumulativeScore", "-9223372036854775808", &UserData::TotalScore, 0},
        {"TotalAttemptCount", "99999999999", &UserData::TotalAttemptCount, kMax},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        lines.clear();
        // The previous case ended with a save, and the listing below must show this case's file
        // alone.
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        // When JamCoin itself is under test the member appears twice and the later value counts.
        // In the other cases the 40 shows that a neighbour is left untouched.
        WriteEncoded("PlayerData", std::string("{\"Version\":\"1\", \"JamCoin\":\"40\", \"") + c.member + "\":\"" +
                                       c.value + "\"}");
        ASSERT_TRUE(UserData::Load());
        EXPECT_EQ(*c.field, c.expected);
        if (c.field != &UserData::Jam) EXPECT_EQ(UserData::Jam, 40);
        // Reported in one line naming the file and the member; the file itself is sound and stays.
        EXPECT_EQ(Count(engine::LogType::Error), 1u);
        EXPECT_EQ(Count(engine::LogType::Error, std::string("[UserData] \"PlayerData\" \"") + c.member + "\""), 1u);
        // A number out of range can still be understood, so no ".bad" copy is made, in contrast to
        // a member that cannot be read.
        EXPECT_EQ(Listing(), std::vector<std::string>{kPlayerDataOnDisk});
        // Saved back held to the range.
        ASSERT_TRUE(UserData::Save());
        EXPECT_NE(Decoded("PlayerData").find(std::string("\"") + c.member + "\":\"" + std::to_string(c.expected) + "\""),
                  std::string::npos);
    }
}

TEST_F(UserDataTest, TheVersionMigrationNeverOverflowsTheStage) {
    // The version is missing and there are attempts, so the migration wants to add one to a stage
    // that is already the largest int. It has to stay there, as signed overflow is undefined in
    // C++.
    WriteEncoded("PlayerData", R"({"CurPlayStage":"2147483647", "Player_TotalAttempts":"3"})");
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::Stage, std::numeric_limits<int>::max());
    EXPECT_NE(Decoded("PlayerData").find("\"CurPlayStage\":\"2147483647\""), std::string::npos);
}

TEST_F(UserDataTest, AMemberThatCannotBeReadIsReportedAndTheRestKept) {
    // Four members are broken in different ways, among them an object where a value belongs and a
    // hex number. Load still returns true and keeps JamCoin and NickName. The stage is read as 0
    // and then held to 1.
    const std::string text =
        R"({"Version":"1", "JamCoin":"30", "CurPlayStage":"0x10", "upgrade_button_1":{"n":"3"}, "PlaytTime":"NaN",)"
        R"( "IsNowSoundOn":"maybe", "NickName":"닉"})";
    WriteEncoded("PlayerData", text);
    ASSERT_TRUE(UserData::Load());
    EXPECT_EQ(UserData::Jam, 30);
    EXPECT_EQ(UserData::Stage, 1);
    EXPECT_EQ(UserData::LevelUpgradeCount, 0);
    EXPECT_EQ(UserData::TryPlayTime, 0.0f);
    EXPECT_EQ(UserData::NickName, "닉");
    const std::string bad = In(std::string(kPlayerDataOnDisk) + ".bad");
    // All faults go into one line, in the order in which the record is saved and not the order of
    // this file.
    EXPECT_TRUE(Logged("[UserData] \"PlayerData\" \"IsNowSoundOn\" is \"maybe\", not true or false; \"upgrade_button_1\" "
                       "is object, not a value; \"CurPlayStage\" is \"0x10\", not a whole number; \"PlaytTime\" \"NaN\" "
                       "is not a play time; read as 0; moved aside to " + bad + "; the rest of the record is kept."));
    EXPECT_EQ(Count(engine::LogType::Error), 1u);
    // The copy keeps the encoded text just as it was, so the values that could not be read are not
    // lost when the record is saved again.
    EXPECT_EQ(Raw(std::string(kPlayerDataOnDisk) + ".bad"), Korvane::Core::ExtensionMethod::EncodeToBase64(text));
}

TEST_F(UserDataTest, AnEmptyFileIsADamagedRecordAndEveryDamagedCopyIsKept) {
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        lines.clear();
        // Runs one and three write an empty file, run two text that does not decode. An empty file
        // is therefore damage with an error, not a first start. The copies are named .bad, .bad.2
        // and .bad.3, and their contents below show that none replaced another.
        WriteRaw(kPlayerDataOnDisk, run == 2 ? "%%%" : "");
        EXPECT_FALSE(UserData::Load());
        EXPECT_EQ(Count(engine::LogType::Error, "[UserData] \"PlayerData\" "), 1u);
    }
    EXPECT_TRUE(Logged("[UserData] \"PlayerData\" is empty; moved aside to " +
                       In(std::string(kPlayerDataOnDisk) + ".bad.3") + "; starting from the defaults."));
    EXPECT_EQ(Raw(std::string(kPlayerDataOnDisk) + ".bad"), "");
    EXPECT_EQ(Raw(std::string(kPlayerDataOnDisk) + ".bad.2"), "%%%");
    EXPECT_EQ(Raw(std::string(kPlayerDataOnDisk) + ".bad.3"), "");
}
