// Seeded soaks of the real game binary: the autopilot plays match after match on its own, and
// every stretch of game time ends in something the game reports. A screen the autopilot cannot
// leave, or a match that never ends, shows as a long gap in the analytics journal, whose every
// line carries its frame.
//
// Each soak starts one boss win away from a silhouette skin, so that the skin popup over the
// reward screen comes with the first boss win; the seeds are ones whose run wins a boss fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;
// Six whole matches of lobby, 80 s of play, boss fight and results; more when the player is caught.
constexpr long long kSoakFrames = 6LL * 110 * kFps;
// No match, screen or fight takes this long without a journal line.
constexpr long long kLongestQuiet = 180LL * kFps;
// Enough for a new player's first save, well before the lobby's start.
constexpr long long kFirstSaveFrames = 150;

struct Quiet {
    long long from = 0, frames = 0;  // the longest stretch without a journal line, and where it began
    int matchEnds = 0;               // "Try_End" lines, one per service
};

class SoakTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ashgrove-soak-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    int Run(int seed, long long frames) const {
        const std::string cmd = std::string("'") + ASHGROVE_BINARY + "' --headless --autoplay --seed " +
                                std::to_string(seed) + " --data-dir '" + (dir / "data").string() + "' --frames " +
                                std::to_string(frames) + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // A new player's progress record, edited so that the next boss win finishes the first
    // silhouette skin.
    void OneWinFromTheSilhouetteSkin(int seed) const {
        ASSERT_EQ(Run(seed, kFirstSaveFrames), 0) << Log();
        engine::Paths::SetPersistentDataPath((dir / "data").string());
        const std::string text = Korvane::Core::FileSaveUtil::Load(Ashgrove::UserData::FILE_NAME, true, true);
        auto record = nlohmann::json::parse(text, nullptr, false);
        if (record.is_object()) {
            record["CurShadowRewardOrder"] = "1";
            record["CurShadowRewardID"] = "102";
            record["CurShadowRewardPlayCount"] = "1";
            Korvane::Core::FileSaveUtil::Save(Ashgrove::UserData::FILE_NAME, record.dump(), true, true);
        }
        engine::Paths::SetPersistentDataPath("");
        ASSERT_TRUE(record.is_object()) << text;
        fs::remove(dir / "data" / "analytics.jsonl");
    }

    Quiet LongestQuiet(long long frames) const {
        Quiet q;
        long long last = 0;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto row = nlohmann::json::parse(line, nullptr, false);
            if (!row.is_object() || !row.contains("frame")) continue;
            const long long frame = row["frame"].get<long long>();
            if (frame - last > q.frames) q = {last, frame - last, q.matchEnds};
            last = std::max(last, frame);
            if (row.contains("params") && row["params"].value("name", "") == "Try_End") ++q.matchEnds;
        }
        if (frames - last > q.frames) q = {last, frames - last, q.matchEnds};
        return q;
    }

    fs::path dir;
};

TEST_P(SoakTest, EveryMatchEndsAndTheScreensGoOn) {
    const int seed = GetParam();
    OneWinFromTheSilhouetteSkin(seed);
    ASSERT_EQ(Run(seed, kSoakFrames), 0) << Log();
    const std::string log = Log();

    const Quiet q = LongestQuiet(kSoakFrames);
    EXPECT_LE(q.frames, kLongestQuiet) << "nothing happened from frame " << q.from << " for " << q.frames
                                       << " frames; the log ends:\n"
                                       << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_GE(q.matchEnds, 2 * 3) << "three matches at least, each reported to two services";
    // A won boss fight brought the skin popup, and the autopilot answered it.
    if (log.find("[IngameManager] 보스전 승리") != std::string::npos) {
        EXPECT_NE(log.find("Autopilot pressed SkinRewardView."), std::string::npos);
    }
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1, 2, 5));

}  // namespace
