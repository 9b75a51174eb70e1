/*
 * Pins down the order in which a behaviour's callbacks run as objects are created, disabled,
 * reparented and destroyed. Recorder appends its name and the callback to a shared log, and the
 * tests compare that log with the exact list they expect. On an active object Awake and OnEnable
 * run while the component is added; Start, Update and deferred destroys need a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

// One list for all recorders, so that the order between different objects shows too.
std::vector<std::string> g_calls;

class Recorder : public engine::Behaviour {
    ENGINE_TYPE(Recorder, engine::Behaviour)
  public:
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override {
        g_calls.push_back(name() + ".Update");
        // The destroy is deferred, so this object is still valid when the call returns.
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
        // Awake and OnEnable have already logged inside AddComponent, so an entry such as
        // "a.Awake" relies on name() giving the object's name by then.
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
    // Both Starts come before the first Update; the objects do not take turns with Start and
    // Update.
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
    // assigned() stays true after the target is gone, which tells a lost target from a reference
    // that was never set.
    EXPECT_TRUE(ref.assigned());
}

TEST_F(ObjectLifecycleTest, DestroyInsideOwnUpdateIsSafe) {
    auto* r = Make("a");
    engine::Ref<Recorder> ref(r);
    r->destroySelfInUpdate = true;
    // The object goes at the end of the first frame, so the second must not call Update again.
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
    // Now 40 frames, 2/3 s in all, which is past the delay of 0.5 s.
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
    // Both callbacks run inside SetActive, parent first, with no frame in between.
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
    // An inactive object holds back Awake as well as OnEnable.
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
    // SetParent must work out a new local pose to keep b in place. Had b kept its local (5, 0, 0),
    // a's turn and offset would put it at (1, 2, -2).
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-4);
    EXPECT_NEAR(b->transform()->position().z, 0, 1e-4);
    // +90 about Y turns +Z into +X.
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1e-3);
}

// Every road through the lifecycle: each callback at most once per pairing, and Start only for
// a behaviour that is enabled when its turn comes.
TEST_F(ObjectLifecycleTest, LifecycleRoads) {
    using Life = engine::Behaviour::Life;
    struct Case {
        const char* name;
        std::function<void(Recorder*)> run;
        std::vector<std::string> expected;
        Life after;  // not checked for roads that free the behaviour
    };
    auto frames = [this](int n) { Frames(n); };
    const std::vector<Case> cases = {
        {"disabled before its Start, it starts when enabled again",
         [&](Recorder* r) {
             // The frame spent disabled logs nothing; Start stays pending until the behaviour is
             // enabled again.
             r->setEnabled(false);
             frames(1);
             r->setEnabled(true);
             frames(1);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"},
         Life::Started},
        {"toggled after Start, it never starts again",
         [&](Recorder* r) {
             frames(1);
             r->setEnabled(false);
             // The second call changes nothing, so only one OnDisable is expected.
             r->setEnabled(false);
             r->setEnabled(true);
             frames(1);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"},
         Life::Started},
        {"disabled on an inactive object, it waits and awakes disabled",
         [&](Recorder* r) {
             // Deactivating already logs OnDisable, so the next two calls add nothing. Without a
             // Start, the life stays at Awoken.
             r->gameObject()->SetActive(false);
             r->setEnabled(false);
             r->gameObject()->SetActive(true);
             frames(1);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable"},
         Life::Awoken},
        {"removed after Start: disable, then destroy",
         [&](Recorder* r) {
             frames(1);
             // No frame follows, so both callbacks must run inside RemoveComponent, unlike
             // Object::Destroy, which waits for the end of the frame.
             r->gameObject()->RemoveComponent(r);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"},
         Life::Destroyed},
        {"a disabled one is destroyed without a second OnDisable",
         [&](Recorder* r) {
             r->setEnabled(false);
             engine::Object::Destroy(r->gameObject());
             frames(1);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"},
         Life::Destroyed},
    };
    for (const auto& c : cases) {
        // Called by hand to give each row an empty log and a new scene. The framework's own SetUp
        // and TearDown calls come on top, so both must bear being repeated.
        SetUp();
        auto* r = Make("a");
        engine::Ref<Recorder> ref(r);
        c.run(r);
        EXPECT_EQ(g_calls, c.expected) << c.name;
        // On the roads that free the behaviour r dangles, so the check goes through the Ref, which
        // then reads null.
        if (ref) {
            EXPECT_EQ(ref->life(), c.after) << c.name;
        }
        TearDown();
    }
}

TEST_F(ObjectLifecycleTest, ABehaviourThatNeverAwokeIsDestroyedSilently) {
    auto* go = engine::GameObject::Create("x");
    go->SetActive(false);
    go->AddComponent<Recorder>()->setName("x");
    engine::Object::Destroy(go);
    Frames(1);
    // Without an Awake or OnEnable there is nothing for OnDisable or OnDestroy to pair with.
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
