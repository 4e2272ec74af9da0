#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <cerrno>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The process id and a random number in the name keep test runs that go on at the same time out of
// each other's folders.
fs::path MakeTempFolder(const char* tag) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() /
                 ("ashgrove-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempFolder("files"); }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up is not reported as a
        // failure of the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string In(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // The order of a directory iterator is unspecified; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(FilesTest, WriteFileAtomicReplacesContentAndLeavesNoTempFile) {
    const std::string target = In("save.json");
    ASSERT_TRUE(WriteFileAtomic(target, "first, and rather longer"));
    // The length is given because the text contains a zero byte; without it the view would end
    // after "sec". The new content is also shorter than the old, so leftovers of the first write
    // would show up in the comparison.
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("sec\0nd", 6)));

    std::string got;
    ASSERT_TRUE(ReadFile(target, got));
    EXPECT_EQ(got, std::string("sec\0nd", 6));
    EXPECT_EQ(Listing(), std::vector<std::string>{"save.json"});

    // Empty content is a valid write that leaves an empty file, not a request to skip or delete.
    ASSERT_TRUE(WriteFileAtomic(target, ""));
    ASSERT_TRUE(ReadFile(target, got));
    EXPECT_EQ(got, "");
}

TEST_F(FilesTest, WriteFileAtomicFailsCleanly) {
    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(WriteFileAtomic(In("missing/save.json"), "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // The rename cannot replace a folder: the temp file must be gone afterwards.
    fs::create_directory(dir / "taken");
    fs::create_directory(dir / "taken" / "child");
    EXPECT_FALSE(WriteFileAtomic(In("taken"), "x"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, ReadExistsRemove) {
    // The starting text shows that a failed read leaves the output alone, so callers can keep a
    // default value in it.
    std::string out = "untouched";
    EXPECT_FALSE(ReadFile(In("none"), out));
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(ReadFile(dir.string(), out));  // a folder is not a file
    EXPECT_FALSE(FileExists(dir.string()));
    EXPECT_FALSE(FileExists(In("none")));

    ASSERT_TRUE(WriteFileAtomic(In("a"), "abc"));
    EXPECT_TRUE(FileExists(In("a")));
    EXPECT_TRUE(RemoveFile(In("a")));
    EXPECT_FALSE(FileExists(In("a")));
    EXPECT_TRUE(RemoveFile(In("a")));  // already gone counts as removed
}

TEST_F(FilesTest, MoveAsideKeepsEveryOlderBadFile) {
    const char* contents[] = {"first junk", "second junk", "third junk"};
    // The first file gets a plain .bad and the count starts at 2; there is no .bad.1. Code that
    // looks for the files must know this gap.
    const std::string names[] = {In("prefs.json.bad"), In("prefs.json.bad.2"), In("prefs.json.bad.3")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteFileAtomic(In("prefs.json"), contents[i]));
        EXPECT_EQ(MoveAside(In("prefs.json")), names[i]);
    }
    for (int i = 0; i < 3; ++i) {
        std::string got;
        ASSERT_TRUE(ReadFile(names[i], got));
        EXPECT_EQ(got, contents[i]);
    }
    EXPECT_FALSE(FileExists(In("prefs.json")));
    // An empty result means that nothing was moved, here because the file is already gone.
    EXPECT_EQ(MoveAside(In("prefs.json")), "");
}

TEST_F(FilesTest, TemporaryFilesOfDeadWritersAreRemovedAtTheFolderFirstUse) {
    // A writer that is surely gone: a child that has already exited and been reaped.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The names consist of the target, ".tmp", the writer's process id, a dash and a number. The
    // id decides the file's fate, and the child has to be reaped first because an unreaped process
    // still counts as existing.
    const std::string dead = "PlayerData.tmp" + std::to_string(child) + "-3";
    const std::string mine = "PlayerData.tmp" + std::to_string(::getpid()) + "-0";
    for (const std::string& name : {dead, mine, std::string("notes.tmp12-x"), std::string("PlayerData")})
        ASSERT_TRUE(WriteFileAtomic(In(name), "x"));

    const std::string before = Paths::PersistentDataPath();
    // Setting the path makes the next call check the folder once more, and that check does the
    // cleaning; the call below is made for this effect and its result is not needed. notes.tmp12-x
    // stays because "x" is not a number, so the name is not taken for a temporary file.
    Paths::SetPersistentDataPath(dir.string());  // the next use checks the folder again
    Paths::PersistentDataPath();
    Paths::SetPersistentDataPath(before);
    EXPECT_FALSE(FileExists(In(dead)));
    EXPECT_TRUE(FileExists(In(mine)));  // a live writer's file stays
    EXPECT_TRUE(FileExists(In("notes.tmp12-x")));
    EXPECT_TRUE(FileExists(In("PlayerData")));
}

TEST_F(FilesTest, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteFileAtomic(In("PlayerData"), "old"));
    // In a child, so that the limit does not reach the rest of the run.
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        // An unprivileged process cannot raise a lowered hard limit again, which is why this
        // happens in a child that ends right afterwards.
        limit.rlim_cur = limit.rlim_max = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 4096 bytes against a limit of 1024 make the write fail partway. The child reports
        // through its exit code, as failed expectations in it would not reach the parent. errno
        // must still be EFBIG here, so clean-up inside the write may not overwrite it.
        const bool written = WriteFileAtomic(In("PlayerData"), std::string(4096, 'n'));
        ::_exit(!written && errno == EFBIG ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // By default the system kills a process that writes past this limit, with SIGXFSZ. A normal
    // exit shows that the write came back as an error instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string got;
    ASSERT_TRUE(ReadFile(In("PlayerData"), got));
    EXPECT_EQ(got, "old");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"PlayerData"});
}

TEST_F(FilesTest, RotateFileStartsAfreshPastItsSize) {
    ASSERT_TRUE(WriteFileAtomic(In("sdk.jsonl"), "0123456789"));
    // The file must be larger than the limit to be moved: 10 bytes stay at a limit of 10 and go at
    // 9. The move leaves no file under the old name, so the next writer has to create it.
    EXPECT_FALSE(RotateFile(In("sdk.jsonl"), 10));
    EXPECT_TRUE(RotateFile(In("sdk.jsonl"), 9));
    EXPECT_FALSE(FileExists(In("sdk.jsonl")));
    std::string got;
    ASSERT_TRUE(ReadFile(In("sdk.jsonl.1"), got));
    EXPECT_EQ(got, "0123456789");
    // A missing file is no error and gives false, even with a limit of 0.
    EXPECT_FALSE(RotateFile(In("missing.jsonl"), 0));
}

TEST_F(FilesTest, JoinPath) {
    // Exactly one slash ends up between the parts, and none is added when either part is empty;
    // "/c.txt" for an empty folder would point at the root.
    EXPECT_EQ(JoinPath("/a/b", "c.txt"), "/a/b/c.txt");
    EXPECT_EQ(JoinPath("/a/b/", "c.txt"), "/a/b/c.txt");
    EXPECT_EQ(JoinPath("", "c.txt"), "c.txt");
    EXPECT_EQ(JoinPath("/a", ""), "/a");
}

TEST_F(FilesTest, IsInsideFolder) {
    const fs::path root = dir / "root";
    fs::create_directories(root / "nested");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", root / "escape");
    fs::create_directory_symlink(root / "nested", root / "alias");
    fs::create_symlink(dir / "outside" / "new.png", root / "dangling.png");  // its target does not exist yet
    fs::create_directory_symlink(dir / "outside" / "gone", root / "gone");
    fs::create_symlink("../outside/rel.png", root / "relative.png");
    // A link to itself can never be resolved, so the check has to give up after some steps and
    // answer no.
    fs::create_symlink(root / "loop", root / "loop");
    const std::string r = root.string();

    // Candidates as the callers pass them: the folder joined with a name from outside.
    struct Case {
        std::string name;
        bool inside;
    };
    // Links are followed before ".." is applied. As plain text "escape/../outside/x" would shorten
    // to root/outside/x and look fine, but escape leads to dir/outside, its parent is dir, and the
    // path ends in dir/outside/x. A path may leave the folder if it comes back, as
    // "nested/../../root/shot.png" does. The rows with absolute names rely on JoinPath returning
    // such a name as it is; appended to the folder, /etc/passwd would count as inside.
    const Case cases[] = {
        {"shot.png", true},
        {"nested/shot.png", true},
        {"nested/../shot.png", true},
        {"new/folder/shot.png", true},       // not yet existing
        {"alias/shot.png", true},            // symlink that stays inside
        {(root / "nested" / "x").string(), true},
        {"./", false},                       // the folder itself
        {"", false},
        {"..", false},
        {"../shot.png", false},
        {"nested/../../shot.png", false},
        {"nested/../../root/shot.png", true},
        {"../rootling/shot.png", false},     // a sibling sharing the prefix
        {"/etc/passwd", false},
        {(dir / "outside" / "x").string(), false},
        {"escape/shot.png", false},          // symlink pointing out
        {"escape/../outside/x", false},      // ".." applies to where the link points
        {"dangling.png", false},             // a write would create the link's target outside
        {"gone/shot.png", false},
        {"relative.png", false},             // a relative link target counts from the link's folder
        {"loop/x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInsideFolder(r, JoinPath(r, c.name)), c.inside) << c.name;

    EXPECT_TRUE(IsInsideFolder(r + "/", r + "/nested"));
    // An empty folder name contains nothing; it does not stand for the working folder.
    EXPECT_FALSE(IsInsideFolder("", "x"));
}

// A relative folder and a candidate made from it name what the system opens from the working
// folder: the candidate is not prefixed with the folder a second time.
TEST_F(FilesTest, IsInsideFolderTakesRelativePathsFromTheWorkingFolder) {
    fs::create_directories(dir / "data" / "shots");
    // This link leads from inside data to its parent, so data/up/escape3.png is really escape3.png
    // next to data.
    fs::create_directory_symlink(dir, dir / "data" / "up");
    // The working folder belongs to the whole process. The checks below are EXPECT, which go on
    // after a failure, so the line that restores it is reached.
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    EXPECT_TRUE(IsInsideFolder("data", "data/shots/a.png"));
    EXPECT_TRUE(IsInsideFolder("./data/", JoinPath("data", "a.png")));
    EXPECT_FALSE(IsInsideFolder("data", JoinPath("data", "../escape.png")));
    EXPECT_FALSE(IsInsideFolder("data", JoinPath("data", "shots/../../escape2.png")));
    EXPECT_FALSE(IsInsideFolder("data", JoinPath("data", "up/escape3.png")));
    // An absolute folder and a relative candidate are brought to the same form before they are
    // compared.
    EXPECT_TRUE(IsInsideFolder((dir / "data").string(), "data/a.png"));
    EXPECT_FALSE(IsInsideFolder("data", "a.png"));  // that one is in the working folder
    fs::current_path(saved);
}

TEST_F(FilesTest, ConfinedWritesStayInTheDataFolder) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", data / "link");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // checks start.
    std::ofstream(dir / "outside" / "kept.txt") << "old";
    // The path is set before confinement is switched on, because it names the folder that writes
    // are held to.
    Paths::SetPersistentDataPath(data.string());
    Paths::ConfineWritesToDataFolder(true);

    EXPECT_TRUE(WriteFileAtomic((data / "save.txt").string(), "ok"));
    EXPECT_FALSE(WriteFileAtomic((dir / "escape.txt").string(), "no"));
    // The path begins with the data folder, but the link takes it outside, so comparing prefixes
    // would let it through.
    EXPECT_FALSE(WriteFileAtomic((data / "link" / "escape.txt").string(), "no"));
    EXPECT_FALSE(WriteFileAtomic((data / "link" / "kept.txt").string(), "no"));
    // Moving a file aside changes its folder as a write does, so it is confined as well and gives
    // an empty name when refused.
    EXPECT_EQ(MoveAside((data / "link" / "kept.txt").string()), "");
    EXPECT_NE(MoveAside((data / "save.txt").string()), "");

    // Confinement is lifted before the path is reset, and before the last write below, which goes
    // outside the data folder.
    Paths::ConfineWritesToDataFolder(false);
    Paths::SetPersistentDataPath("");
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_FALSE(fs::exists(dir / "outside" / "escape.txt"));
    std::string kept;
    EXPECT_TRUE(ReadFile((dir / "outside" / "kept.txt").string(), kept));
    EXPECT_EQ(kept, "old");
    EXPECT_TRUE(WriteFileAtomic((dir / "free.txt").string(), "ok"));  // unconfined again
}

class PathsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // An empty path drops the override, so later tests see the defaults again.
        Paths::SetPersistentDataPath("");
        Paths::SetResourcePath("");
        std::error_code ec;
        // dir stays empty in a test that makes no folder, and there is nothing to remove then.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(PathsTest, OverriddenDataPathIsCreatedOnFirstUse) {
    dir = MakeTempFolder("paths");
    // Two levels are missing, so creating just the last one would fail.
    const fs::path data = dir / "deep" / "data";
    Paths::SetPersistentDataPath(data.string());
    EXPECT_EQ(Paths::PersistentDataPath(), data.string());
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(PathsTest, DefaultDataPathFollowsXdgThenHome) {
    dir = MakeTempFolder("xdg");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // The override is cleared after each change of the environment, so that the next call works
    // out the default from the new values.
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), (dir / "xdg" / "ashgrove").string());

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    Paths::SetPersistentDataPath("");
    // XDG_DATA_HOME is used directly as the parent of the program's folder, while HOME gets
    // .local/share in between.
    EXPECT_EQ(Paths::PersistentDataPath(), (dir / "home" / ".local" / "share" / "ashgrove").string());
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "ashgrove"));

    // The variable is unset at this point, so there is nothing to undo if it was missing at the
    // start. HOME was set above and needs both branches.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST_F(PathsTest, ResourcePathOverrides) {
    const char* oldEnv = std::getenv("ASHGROVE_RESOURCES");
    const std::string saved = oldEnv ? oldEnv : "";
    ::unsetenv("ASHGROVE_RESOURCES");
    Paths::SetResourcePath("");
    // Without an override or the variable, the folder fixed at build time is used.
    EXPECT_EQ(Paths::ResourcePath(), ASHGROVE_RESOURCE_DIR);

    ::setenv("ASHGROVE_RESOURCES", "/from/env", 1);
    Paths::SetResourcePath("");
    EXPECT_EQ(Paths::ResourcePath(), "/from/env");
    // The variable is still set here, which shows the order: an explicit path wins over the
    // environment, and that over the built-in folder.
    Paths::SetResourcePath("/from/flag");
    EXPECT_EQ(Paths::ResourcePath(), "/from/flag");

    if (oldEnv) ::setenv("ASHGROVE_RESOURCES", saved.c_str(), 1); else ::unsetenv("ASHGROVE_RESOURCES");
}

}  // namespace
