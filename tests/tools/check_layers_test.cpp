// The include check that keeps each floor of the game off the floors above it, run on small
// trees: it must name every upward include and let every downward or same-floor one pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/RunCommand.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(ASHGROVE_FIXTURE_DIR) + "/../../tools/check_layers.py";

struct CheckRun {
    int code = -1;
    std::string out;
};

CheckRun Check(const fs::path& root) {
    CheckRun r;
    r.out = ashgrove_test::RunCommand("python3 '" + kScript + "' '" + root.string() + "'", r.code);
    return r;
}

class CheckLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ag_layers_" + std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    fs::path root_;
};

TEST_F(CheckLayersTest, DownwardAndSameFloorIncludesPass) {
    Write("engine/core/A.h", "#include \"engine/math/B.h\"\n");
    Write("toolkit/T.cpp", "#include \"platform/P.h\"\n#include \"engine/core/A.h\"\n");
    Write("gameplay/G.cpp", "#include \"appcore/C.h\"\n#include \"gameplay/Other.h\"\n#include <vector>\n");
    Write("season_event/S.cpp", "#include \"screens/V.h\"\n#include \"gameplay/G.h\"\n");
    // Not a floor: tests and the app may include any of them.
    Write("app/main.cpp", "#include \"season_event/S.h\"\n");
    const CheckRun r = Check(root_);
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(CheckLayersTest, EveryUpwardIncludeIsNamedWithItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gameplay/Match/M.cpp", "screens/UI/H.h"},
        {"screens/L.cpp", "season_event/E.h"},
        {"engine/core/A.h", "toolkit/T.h"},
        {"appcore/X.h", "ads/Y.h"},
        // Same floor, but the stand-ins know nothing of the game.
        {"platform/P.cpp", "toolkit/T.h"},
    };
    for (const auto& [file, included] : cases) Write(file, "// a comment\n  #  include <" + included + ">\n");
    Write("screens/Fine.cpp", "// #include \"season_event/E.h\"  commented out\n");
    const CheckRun r = Check(root_);
    EXPECT_EQ(r.code, 1);
    for (const auto& [file, included] : cases)
        EXPECT_NE(r.out.find(file + ":2: "), std::string::npos) << file << "\n" << r.out;
    EXPECT_EQ(r.out.find("Fine.cpp"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("5 upward include(s)"), std::string::npos) << r.out;
}

}  // namespace
