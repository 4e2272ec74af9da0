/*
 * Tests a store of typed values that is kept as JSON in the persistent data folder. The fixture
 * points that folder at a fresh temporary directory and reloads, so no test sees another's values.
 * Tests change values through the setters and then call Reload, which reads the file again: what
 * is still there afterwards must have reached the disk. Other tests write the file themselves to
 * see how damaged content is handled.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and random number together keep test runs at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() /
              ("ashgrove-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        Paths::SetPersistentDataPath(dir.string());
        // Must follow the new path, or the store would keep the values read from the old one.
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        Paths::SetPersistentDataPath("");
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir, ec);
    }
    std::string File() const { return (dir / "prefs.json").string(); }
    fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveReload) {
    PlayerPrefs::SetInt("coins", -42);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "뱀 \"snake\"\n");
    // JSON has no number for NaN or infinity, so these two show that the store keeps them in some
    // other form.
    PlayerPrefs::SetFloat("nan", NAN);
    PlayerPrefs::SetFloat("inf", -INFINITY);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::FilePath(), File());
    EXPECT_TRUE(FileExists(File()));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "뱀 \"snake\"\n");
    // NaN never equals itself, hence isnan. The default of 1 would show up if the entry had been
    // lost.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);

    // Overwriting changes the type too.
    PlayerPrefs::SetString("coins", "many");
    // There is no Save before this, so the setter alone has to write the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "many");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 9), 9);
}

// Nothing is converted between types: the int 5 read as a float gives the default, not 5.0. The
// defaults differ from the stored values so that the two cannot be confused.
TEST_F(PrefsTest, MissingOrWrongTypeGivesTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");

    EXPECT_EQ(PlayerPrefs::GetInt("none", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
}

TEST_F(PrefsTest, HasKeyDeleteKeyDeleteAllAreWrittenThrough) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must leave the others alone.
    PlayerPrefs::DeleteKey("never");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PrefsTest, FileKeepsTypesAndInsertionOrder) {
    PlayerPrefs::SetString("z", "last?");
    PlayerPrefs::SetInt("a", 3);
    std::string text;
    ASSERT_TRUE(ReadFile(File(), text));
    // The ordered type is needed here: the plain one sorts its keys and would hide that z was
    // written before a.
    const auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j.dump(), R"({"z":{"t":"string","v":"last?"},"a":{"t":"int","v":3}})");
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideWithAnError) {
    // Creates the folder and a valid file first, which the next line then overwrites.
    PlayerPrefs::SetInt("old", 1);
    ASSERT_TRUE(WriteFileAtomic(File(), "{ not json"));

    std::vector<std::string> errors;
    const int token = Debug::AddLogHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
    });
    PlayerPrefs::Reload();
    // The hook refers to the local vector, so it must not outlive this test.
    Debug::RemoveLogHook(token);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.json.bad"), std::string::npos) << errors[0];
    std::string bad;
    ASSERT_TRUE(ReadFile(File() + ".bad", bad));
    EXPECT_EQ(bad, "{ not json");
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));

    // The store has to stay usable after the bad file was moved away.
    PlayerPrefs::SetInt("fresh", 2);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
}

TEST_F(PrefsTest, MalformedEntriesAreDroppedOthersKept) {
    // Nothing has been set yet, so the folder may not exist. create_directories returns false when
    // it already does, hence the second check.
    ASSERT_TRUE(fs::create_directories(dir) || fs::is_directory(dir));
    // One entry is valid. The others have a number too large for a 32-bit int, an unknown type and
    // no type at all. The text as a whole is valid JSON, so the file is not moved aside.
    ASSERT_TRUE(WriteFileAtomic(File(), R"({"good":{"t":"int","v":4},"big":{"t":"int","v":99999999999},
        "odd":{"t":"colour","v":1},"bare":5})"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
    EXPECT_FALSE(PlayerPrefs::HasKey("bare"));
    EXPECT_FALSE(FileExists(File() + ".bad"));
}

TEST_F(PrefsTest, ReloadFollowsTheDataFolder) {
    PlayerPrefs::SetInt("where", 1);
    // Lies inside the test's folder, so the teardown removes it too.
    const fs::path other = dir / "other";
    Paths::SetPersistentDataPath(other.string());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    EXPECT_TRUE(FileExists((other / "prefs.json").string()));

    Paths::SetPersistentDataPath(dir.string());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

}  // namespace
