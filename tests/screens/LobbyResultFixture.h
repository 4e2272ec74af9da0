/*
 * Sets up what the lobby and result screens need without running a real match. The save folder
 * comes first, then the engine and an empty scene, then a game state manager that only carries the
 * mode, and last the user's records. Tests move time on with Frame or Seconds, and call EndMatchOf
 * to leave behind the state of a finished match. TearDown forgets the screens' static state before
 * it resets the world.
 */
#pragma once
// A fresh data folder, a fresh world with the engine's systems and the shipped resources, and a
// play scene whose root (inactive, so it initialises nothing) gives the scene's mode.
#include "tests/fixtures/FreshEngine.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "gameplay/GameStateManager.h"
#include "screens/Lobby.h"
#include "screens/LobbyHooks.h"
#include "screens/Result/ResultHooks.h"
#include "screens/UI/FadeView.h"
#include "tests/appcore/SaveFolderFixture.h"
#include "toolkit/Util/SimpleLoading.h"

namespace screens_test {

class LobbyResultTest : public ashgrove_test::SaveFolderFixture {
protected:
    // One sixteenth of a second, exact in binary.
    static constexpr double kDt = 0.0625;

    void SetUp() override {
        SaveFolderFixture::SetUp();
        ashgrove_test::FreshEngine();
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        Ashgrove::GameStateManager::ResetStatics();
        auto* root = engine::GameObject::Create("GameStateManager");
        // Switched off before the component is added, since the manager must not find itself on an
        // active object.
        root->SetActive(false);
        manager = root->AddComponent<Ashgrove::GameStateManager>();
        Ashgrove::UserData::Load();
        Korvane::Core::User::Init();
    }
    void TearDown() override {
        Ashgrove::Lobby::ResetForTests();
        Ashgrove::LobbyHooks::Reset();
        Ashgrove::ResultHooks::Reset();
        Ashgrove::UI::FadeView::ResetForTests();
        Korvane::Util::SimpleLoading::ResetForTests();
        Ashgrove::GameStateManager::ResetStatics();
        Korvane::Core::User::Release();
        // The time scale is global, so a test that changed it would alter the pace of later ones.
        engine::Time::SetTimeScale(1);
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }
    static void Frame(int n = 1, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.1 s is 1.6 frames, so 2 frames run, or 0.125
    // s.
    static void Seconds(double s) { Frame(static_cast<int>(s / kDt + 0.5)); }
    // The mode of the match that ended last in this run.
    void EndMatchOf(Ashgrove::EGameMode mode) {
        // The mode is swapped only while OnEnd runs, so the scene's own mode is unchanged
        // afterwards.
        const auto keep = manager->_mode;
        manager->_mode = mode;
        manager->OnEnd();
        manager->_mode = keep;
    }

    Ashgrove::GameStateManager* manager = nullptr;
};

}  // namespace screens_test
