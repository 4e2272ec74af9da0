// The world pass walks only the renderers that can be drawn: that list follows objects,
// parents and renderers as they turn on and off, and as they are made and destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Each test starts from a reset world with one empty scene loaded, so the static renderer lists
// hold only what the test itself makes. After every change the listed renderers are compared with
// a set worked out afresh from Renderer::All().
class DrawableTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        SceneManager::SetBuildList({{"Empty", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override { World::Reset(); }

    // The list holds exactly the enabled renderers on active objects, each once.
    static void ExpectListMatches(const char* step) {
        SCOPED_TRACE(step);
        // Putting the list in a set makes its order irrelevant but also hides duplicates, which is
        // why the sizes are compared as well.
        std::set<Renderer*> expected, listed(Renderer::Drawable().begin(), Renderer::Drawable().end());
        for (Renderer* r : Renderer::All())
            if (r->enabled() && r->IsAlive() && r->gameObject() && r->gameObject()->activeInHierarchy()) expected.insert(r);
        // With one renderer listed twice among three entries, the set has 2 members against a list
        // size of 3; the set comparison below could not see that.
        EXPECT_EQ(listed.size(), Renderer::Drawable().size()) << "listed twice";
        EXPECT_EQ(listed, expected);
    }
};

TEST_F(DrawableTest, FollowsActivationEnablingAndDestruction) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* other = GameObject::Create("Other");
    auto* a = root->AddComponent<MeshRenderer>();
    auto* b = child->AddComponent<MeshRenderer>();
    child->AddComponent<TextMesh>();
    other->AddComponent<SpriteRenderer>();
    other->AddComponent<ParticleSystem>();
    ExpectListMatches("made");

    // The steps build on each other and must keep this order: each starts from the state the one
    // before left. The last two destroy a and then child, which takes b with it, so a step added
    // after them must not use those pointers.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"root off", [&] { root->SetActive(false); }},
        {"child off under an inactive root", [&] { child->SetActive(false); }},
        {"root on, child still off", [&] { root->SetActive(true); }},
        {"child on", [&] { child->SetActive(true); }},
        {"renderer disabled", [&] { b->SetEnabled(false); }},
        {"disabled renderer's object cycled", [&] { child->SetActive(false); child->SetActive(true); }},
        {"renderer enabled", [&] { b->SetEnabled(true); }},
        {"added to an inactive object", [&] { other->SetActive(false); other->AddComponent<MeshRenderer>(); }},
        {"moved under an inactive parent", [&] { child->transform()->SetParent(other->transform()); }},
        {"parent on", [&] { other->SetActive(true); }},
        {"renderer destroyed", [&] { Object::DestroyImmediate(a); }},
        {"object destroyed", [&] { Object::DestroyImmediate(child); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        ExpectListMatches(name);
    }
}

TEST_F(DrawableTest, SuspendedObjectsJoinWhenActivated) {
    GameObject* go = GameObject::CreateSuspended("Template", std::make_unique<Transform>());
    auto* r = go->AddComponent<MeshRenderer>();
    // Until Activate the renderer exists but must not be in the list; afterwards it must be there
    // exactly once.
    EXPECT_EQ(std::count(Renderer::Drawable().begin(), Renderer::Drawable().end(), r), 0);
    go->Activate();
    EXPECT_EQ(std::count(Renderer::Drawable().begin(), Renderer::Drawable().end(), r), 1);
    ExpectListMatches("activated");
}

}  // namespace
