#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public engine::Behaviour {
    ENGINE_TYPE(Recorder, engine::Behaviour)
  public:
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override {
        g_calls.push_back(name() + ".Update");
        if (destroySelfInUpdate) Destroy(gameObject());
    }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
    bool destroySelfInUpdate = false;
};

class ObjectLifecycleTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        scenes().CreateScene("Test");
    }
    Recorder* Make(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        auto* r = go->AddComponent<Recorder>();
        r->setName(name);
        return r;
    }
};

TEST_F(ObjectLifecycleTest, CallbacksRunInOrderAndStartBeforeFirstUpdate) {
    Make("a");
    Make("b");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(ObjectLifecycleTest, RefReadsNullOnlyAfterTheDeferredDestroy) {
    auto* r = Make("a");
    engine::Ref<Recorder> ref(r);
    engine::Ref<engine::GameObject> goRef(r->gameObject());
    Frames(1);
    engine::Object::Destroy(r->gameObject());
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(ref.assigned());
}

TEST_F(ObjectLifecycleTest, DestroyInsideOwnUpdateIsSafe) {
    auto* r = Make("a");
    engine::Ref<Recorder> ref(r);
    r->destroySelfInUpdate = true;
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 1);
    EXPECT_EQ(g_calls.back(), "a.OnDestroy");
}

TEST_F(ObjectLifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto* r = Make("a");
    engine::Ref<Recorder> ref(r);
    engine::Object::Destroy(r->gameObject(), 0.5f);
    Frames(20);  // 1/3 s
    EXPECT_TRUE(ref);
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectLifecycleTest, DeactivatingAParentDisablesChildrenAndSkipsTheirUpdates) {
    auto* parent = Make("p");
    auto* child = Make("c");
    child->transform()->SetParent(parent->transform());
    Frames(1);
    g_calls.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    g_calls.clear();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(ObjectLifecycleTest, AnInactiveObjectAwakesWhenFirstActivated) {
    auto* go = engine::GameObject::Create("x");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->setName("x");
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(ObjectLifecycleTest, TransformKeepsWorldPoseWhenReparented) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    a->transform()->setPosition({1, 2, 3});
    a->transform()->setEulerAngles({0, 90, 0});
    b->transform()->setPosition({5, 0, 0});
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-4);
    EXPECT_NEAR(b->transform()->position().z, 0, 1e-4);
    // +90 about Y turns +Z into +X.
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1e-3);
}

}  // namespace
