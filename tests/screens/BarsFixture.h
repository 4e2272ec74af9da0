/*
 * Gives each test of the bars a world that owes nothing to the test before it. SetUp points the
 * data path at an empty folder, rebuilds the engine, clears the static state of the ads, loading,
 * reward and lobby-link code, then initialises the user records and loads an empty scene. TearDown
 * clears the same state again and deletes the folder. A derived fixture has to call the base SetUp
 * first and the base TearDown last.
 */
#pragma once
// A fresh world with the shipped resources, a data folder of its own, loaded user records and
// every link of the bars unset.
#include "tests/fixtures/FreshEngine.h"
#include "appcore/BuildTools/BuildSetting.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "gameplay/RVRewardManager.h"
#include "screens/UI/LobbyLinks.h"
#include "toolkit/Util/SimpleLoading.h"

namespace bars_test {

class BarsTest : public ::testing::Test {
protected:
    // A power of two, so frame times add up without rounding error: 64 frames make exactly one
    // second.
    static constexpr double kDt = 1.0 / 64;

    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        data_ = std::filesystem::temp_directory_path() /
                ("ashgrove-bars-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        // Set ahead of the user records' initialisation below, so that they work on this folder.
        engine::Paths::SetPersistentDataPath(data_.string());
        ashgrove_test::FreshEngine();
        engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
        engine::PlatformConfig::Clear();
        Korvane::Statics::DataBase::Clear();
        Korvane::Tidewell::Ads::AdsHelper::ResetForTests();
        Korvane::Util::SimpleLoading::ResetForTests();
        Ashgrove::RVRewardManager::ResetForTests();
        Ashgrove::UI::LobbyLinks::Reset();
        Korvane::Core::User::Release();
        Korvane::Core::User::Init();
        Ashgrove::UserData::Init();
        // Both scenes are empty; "A" gives a test somewhere to go from "Main".
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"A", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        Korvane::BuildTools::BuildSetting::Release();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Resources::UnloadAll();
        engine::PlatformConfig::Clear();
        Korvane::Statics::DataBase::Clear();
        Korvane::Tidewell::Ads::AdsHelper::ResetForTests();
        Korvane::Util::SimpleLoading::ResetForTests();
        Ashgrove::RVRewardManager::ResetForTests();
        Ashgrove::UI::LobbyLinks::Reset();
        Korvane::Core::User::Release();
        Ashgrove::UserData::Init();
        engine::Paths::SetResourcePath("");
        engine::Paths::SetPersistentDataPath("");
        // Deleted only after the data path has been reset, so the path never names a missing
        // folder.
        std::filesystem::remove_all(data_);
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(kDt);
    }
    // Remote-configuration rows, as the static data would hold them.
    static void SetRemoteConfig(const std::string& rows) {
        // The prefix supplies the column-type row and the comma after it, so `rows` needs at least
        // one JSON object and no comma at either end; several are separated by commas.
        Korvane::Statics::DataBase::Parse<Korvane::Statics::RemoteConfig>(R"([{"id": "int", "key": "string"}, )" + rows + "]");
    }

    std::filesystem::path data_;
};

}  // namespace bars_test
