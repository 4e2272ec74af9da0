#include "appcore/Core/ExtensionMethod.h"
#include "appcore/Core/FileSaveUtil.h"

#include "SaveFolderFixture.h"

using Korvane::Core::ExtensionMethod;
using Korvane::Core::FileSaveUtil;

namespace {

struct EncodeCase {
    const char* text;
    const char* base64;
};

TEST(ExtensionMethodTest, EncodesUtf16LEAndDecodesBack) {
    const EncodeCase cases[] = {
        {"", ""},
        {"A", "QQA="},
        {"PlayerData", "UABsAGEAeQBlAHIARABhAHQAYQA="},
        {"UserData_BigCoin", "VQBzAGUAcgBEAGEAdABhAF8AQgBpAGcAQwBvAGkAbgA="},
        {"뱀", "QLw="},
        {"닉네임 snake", "ybIksYTHIABzAG4AYQBrAGUA"},
        {"\U0001F40D", "PdgN3A=="},  // outside the BMP: a surrogate pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtensionMethod::EncodeToBase64(c.text), c.base64) << c.text;
        EXPECT_EQ(ExtensionMethod::DecodeFromBase64(c.base64), std::optional<std::string>(c.text)) << c.base64;
    }
}

TEST(ExtensionMethodTest, OddByteCountsAndBrokenUnitsDecodeAsReplacement) {
    const EncodeCase cases[] = {
        {"\uFFFD", "QQ=="},         // one byte: half a unit
        {"\u4241", "QUI="},         // two bytes
        {"\u4241\uFFFD", "QUJD"},   // three bytes
        {"\uFFFD", "ANg="},         // a lone high surrogate
        {"\uFFFDA", "AdxBAA=="},    // a lone low surrogate, then "A"
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionMethod::DecodeFromBase64(c.base64), std::optional<std::string>(c.text)) << c.base64;
    // Ill-formed UTF-8 on the way in becomes U+FFFD too.
    EXPECT_EQ(ExtensionMethod::DecodeFromBase64(ExtensionMethod::EncodeToBase64("a\xFF" "b")), "a\uFFFD" "b");
}

TEST(ExtensionMethodTest, RejectsInvalidBase64AndSkipsBlanks) {
    for (const char* bad : {"QQA", "Q=QA", "QQ$=", "A===", "====", "QQA=QQA", "QQ\x01="}) {
        std::string why;
        EXPECT_FALSE(ExtensionMethod::DecodeFromBase64(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_EQ(ExtensionMethod::DecodeFromBase64(" QQ\r\nA=\t"), "A");
}

class FileSaveUtilTest : public ashgrove_test::SaveFolderFixture {};

TEST_F(FileSaveUtilTest, RoundTripsUnderEveryChoiceOfFlags) {
    const std::string text = "닉네임 \"snake\"\n{\"a\":1}";
    struct Flags {
        bool name, data;
        const char* stored;
    };
    for (const Flags f : {Flags{true, true, "UABsAGEAeQBlAHIARABhAHQAYQA="}, Flags{true, false, "UABsAGEAeQBlAHIARABhAHQAYQA="},
                          Flags{false, true, "PlayerData"}, Flags{false, false, "PlayerData"}}) {
        SCOPED_TRACE(testing::Message() << "name " << f.name << " data " << f.data);
        ASSERT_TRUE(FileSaveUtil::Save("PlayerData", text, f.name, f.data));
        EXPECT_EQ(Listing(), std::vector<std::string>{f.stored});  // no temporary file left behind
        EXPECT_EQ(Raw(f.stored), f.data ? ExtensionMethod::EncodeToBase64(text) : text);
        EXPECT_EQ(FileSaveUtil::Load("PlayerData", f.name, f.data), text);
        // Another choice of name flag does not find the file.
        EXPECT_EQ(FileSaveUtil::Load("PlayerData", !f.name, f.data), "");
        std::filesystem::remove(In(f.stored));
    }
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(FileSaveUtilTest, ReplacingKeepsOneFile) {
    ASSERT_TRUE(FileSaveUtil::Save("se_c_em", "a rather longer first text", true, true));
    ASSERT_TRUE(FileSaveUtil::Save("se_c_em", "second", true, true));
    EXPECT_EQ(Listing().size(), 1u);
    EXPECT_EQ(FileSaveUtil::Load("se_c_em", true, true), "second");
}

TEST_F(FileSaveUtilTest, EmptyTextWritesAnEmptyFileWithAWarning) {
    ASSERT_TRUE(FileSaveUtil::Save("ag_sm_es", "", true, true));
    EXPECT_TRUE(Logged("[Korvane.Core.FileSaveUtil.Save] 저장할 정보가 비어있습니다."));
    EXPECT_EQ(Count(engine::LogType::Warning), 1u);
    EXPECT_EQ(Raw(ExtensionMethod::EncodeToBase64("ag_sm_es")), "");

    FileSaveUtil::LoadStatus status;
    EXPECT_EQ(FileSaveUtil::Load("ag_sm_es", true, true, status), "");
    EXPECT_EQ(status, FileSaveUtil::LoadStatus::Loaded);
    EXPECT_EQ(FileSaveUtil::Load("never_saved", true, true, status), "");
    EXPECT_EQ(status, FileSaveUtil::LoadStatus::Missing);
    EXPECT_EQ(Count(engine::LogType::Error), 0u);  // a missing file is not an error
}

TEST_F(FileSaveUtilTest, EmptyNameIsAnErrorAndWritesNothing) {
    EXPECT_FALSE(FileSaveUtil::Save("", "x", true, true));
    EXPECT_TRUE(Logged("[Korvane.Core.FileSaveUtil.Save] 파일명이 비어있습니다."));
    EXPECT_EQ(FileSaveUtil::Load("", true, true), "");
    EXPECT_TRUE(Logged("[Korvane.Core.FileSaveUtil.Load] 파일명이 비어있습니다."));
    EXPECT_FALSE(FileSaveUtil::SaveBytes("", std::vector<std::uint8_t>{1}, true));
    EXPECT_FALSE(FileSaveUtil::LoadBytes("", true).has_value());
    EXPECT_TRUE(Listing().empty());
}

TEST_F(FileSaveUtilTest, InvalidBase64LoadsEmptyWithOneError) {
    WriteRaw(ExtensionMethod::EncodeToBase64("world_ranking"), "edited by hand!");
    FileSaveUtil::LoadStatus status;
    EXPECT_EQ(FileSaveUtil::Load("world_ranking", true, true, status), "");
    EXPECT_EQ(status, FileSaveUtil::LoadStatus::Failed);
    EXPECT_EQ(Count(engine::LogType::Error), 1u);
    EXPECT_EQ(Count(engine::LogType::Error, "[FileSaveUtil - Load] "), 1u);
    // The plain content is still readable without decoding.
    EXPECT_EQ(FileSaveUtil::Load("world_ranking", true, false), "edited by hand!");
}

TEST_F(FileSaveUtilTest, AFailedWriteIsReportedAndLogged) {
    RemoveFolder();
    EXPECT_FALSE(FileSaveUtil::Save("PlayerData", "x", true, true));
    EXPECT_EQ(Count(engine::LogType::Error, "[FileSaveUtil - Save] "), 1u);
    RestoreFolder();
    EXPECT_TRUE(Listing().empty());

    // A plain name that is not one entry of the folder is refused, never written elsewhere.
    EXPECT_FALSE(FileSaveUtil::Save("../escape", "x", false, false));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape"));
    EXPECT_EQ(Count(engine::LogType::Error, "[FileSaveUtil - Save] "), 2u);
}

TEST_F(FileSaveUtilTest, BytesAreStoredUnchanged) {
    const std::vector<std::uint8_t> bytes{0, 1, 0xFF, '=', 0};
    ASSERT_TRUE(FileSaveUtil::SaveBytes("blob", bytes, true));
    EXPECT_EQ(FileSaveUtil::LoadBytes("blob", true), bytes);
    EXPECT_EQ(Raw(ExtensionMethod::EncodeToBase64("blob")), std::string("\0\1\xFF=\0", 5));

    ASSERT_TRUE(FileSaveUtil::SaveBytes("empty", std::vector<std::uint8_t>{}, false));
    EXPECT_EQ(FileSaveUtil::LoadBytes("empty", false), std::vector<std::uint8_t>{});

    // No array: a warning, and nothing written (unlike an empty text).
    EXPECT_FALSE(FileSaveUtil::SaveBytes("none", nullptr, false));
    EXPECT_EQ(Count(engine::LogType::Warning), 1u);
    EXPECT_FALSE(FileSaveUtil::LoadBytes("none", false).has_value());
}

TEST_F(FileSaveUtilTest, MoveAsideKeepsTheOldContent) {
    WriteRaw(ExtensionMethod::EncodeToBase64("UserData"), "junk");
    const std::string moved = FileSaveUtil::MoveAside("UserData", true);
    EXPECT_EQ(moved, FileSaveUtil::PathOf("UserData", true) + ".bad");
    EXPECT_EQ(Listing(), std::vector<std::string>{"VQBzAGUAcgBEAGEAdABhAA==.bad"});
    EXPECT_EQ(Raw("VQBzAGUAcgBEAGEAdABhAA==.bad"), "junk");
    EXPECT_EQ(FileSaveUtil::MoveAside("UserData", true), "");  // nothing left to move
}

}  // namespace
