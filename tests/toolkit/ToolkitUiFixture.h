#pragma once
// A fresh world with the engine's systems, a fixed frame time and the shipped resources.
#include <gtest/gtest.h>

#include "tests/fixtures/FreshEngine.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"

namespace toolkit_test {

class ToolkitUiTest : public ::testing::Test {
protected:
    static constexpr double kDt = 0.0625;  // exact in binary: 0.25 s is four frames

    void SetUp() override {
        ashgrove_test::FreshEngine();
        engine::SceneManager::SetBuildList({{"A", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath("");
    }
    static void Frame(int n = 1, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
    }
};

}  // namespace toolkit_test
