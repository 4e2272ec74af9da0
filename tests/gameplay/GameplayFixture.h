/*
 * Gives gameplay tests an engine with one empty scene and a match state they can set directly.
 * Gameplay code asks GameStateSource for the state, and the fixture answers from its `state`
 * member, so assigning that member is enough to change it. Tests create objects through the
 * helpers and then advance time with Frames. TearDown clears the engine's static state and
 * installs its systems again.
 */
#pragma once
// A fresh engine world for gameplay tests: systems installed, shipped resources, a match state
// the test sets, and a log capture.
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/EGameState.h"
#include "gameplay/ObjectLayer.h"
#include "tests/toolkit/LogCapture.h"

namespace gameplay_test {

class GameplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::SceneManager::SetBuildList({{"Field", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        Ashgrove::ObjectLayer::SetLayer();
        state = Ashgrove::EGameState::Ready;
        // Reads `state` on every call through the captured fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        Ashgrove::GameStateSource::Get = [this] { return state; };
        log = std::make_unique<toolkit_test::LogCapture>();
    }
    void TearDown() override {
        log.reset();
        Ashgrove::GameStateSource::Get = nullptr;
        engine::World::Reset();
        engine::Tweens::Reset();
        engine::Physics::Reset();
        engine::Input::Reset();
        engine::EventSystem::ResetPointers();
        engine::FrameLoop::ResetSystems();
        // ResetSystems has just removed the systems, so they are installed again for whatever runs
        // next.
        engine::InstallEngineSystems();
        engine::Resources::UnloadAll();
        engine::Time::Reset();
    }

    static void Frames(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
    }
    // A template's root component, made from the shipped resources.
    template <class T>
    static T* Make(const std::string& path, engine::Transform* parent = nullptr) {
        auto t = engine::Resources::Load<engine::Template>(path);
        // A failed load is reported without stopping the test, and the caller gets null.
        EXPECT_TRUE(t) << path;
        return t ? engine::InstantiateAs<T>(*t, parent) : nullptr;
    }
    // A wall along x, 30 long and 1 thick, centred at z.
    static void MakeWall(float z) {
        auto* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Wall"));
        // With z = 10 the wall covers z from 9.5 to 10.5 and x from -15 to 15.
        wall->transform()->SetPosition({0, 0, z});
        wall->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 1});
    }
    // A template parsed from text.
    static std::shared_ptr<engine::Template> Parse(const std::string& text) {
        std::string error;
        auto t = engine::Template::Parse(text, "test.json", error);
        // On a parse failure the error text is reported and the null result is returned.
        EXPECT_TRUE(t) << error;
        return t;
    }

    Ashgrove::EGameState state = Ashgrove::EGameState::Ready;
    std::unique_ptr<toolkit_test::LogCapture> log;
};

}  // namespace gameplay_test
