/*
 * Checks which trigger volumes an actor's box reports as it is moved along z. The fixture places
 * two overlapping volumes and a walker outside both; At moves the walker, runs a frame and returns
 * the calls that frame made. Recording triggers write their name and the kind of call, so both the
 * calls and their order are compared. The scan keeps its current volumes between frames, so the
 * steps of a test depend on the ones before.
 */
#include "actors/framework/actor_trigger_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/framework/actor.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {

std::vector<std::string> g_calls;

class RecordingTrigger : public TriggerObject {
    ENGINE_TYPE(RecordingTrigger, TriggerObject)
  public:
    void TriggerAction(Actor* a) override {
        g_calls.push_back(gameObject()->name() + ".trigger");
        TriggerObject::TriggerAction(a);
    }
    void UpdateInTrigger(Actor*) override { g_calls.push_back(gameObject()->name() + ".stay"); }
    void ResetAction(Actor* a) override {
        g_calls.push_back(gameObject()->name() + ".reset");
        TriggerObject::ResetAction(a);
    }
};

class TriggerScanTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get();
        g_calls.clear();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        // Two overlapping volumes along z: 0..4 and 2..6.
        Volume("V1", {0, 1, 2});
        Volume("V2", {0, 1, 4});
        auto* go = engine::GameObject::Create("Walker");
        go->SetActive(false);
        // The box then spans -3.3 to -2.7, well short of the first volume at 0.
        go->transform()->setPosition({0, 0, -3});
        box = go->AddComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->setCenter({0, 1, 0});
        box->setSize({0.6f, 1.8f, 0.6f});
        actor = go->AddComponent<Actor>();
        scan = go->AddComponent<Actor_TriggerObjects>();
        scan->boxCollider = box;
        actor->actorBehaviours.emplace_back(scan);
        go->SetActive(true);
    }
    void Volume(const char* name, const glm::vec3& center) {
        auto* go = engine::GameObject::Create(name);
        go->setLayer(engine::Layers::NameToLayer("Trigger"));
        go->transform()->setPosition(center);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->setSize({4, 2, 4});
        c->setIsTrigger(true);
        go->AddComponent<RecordingTrigger>();
    }
    // One frame with the walker at z.
    std::vector<std::string> At(float z) {
        g_calls.clear();
        actor->transform()->setPosition({0, 0, z});
        Frames(1);
        return g_calls;
    }
    engine::BoxCollider* box = nullptr;
    Actor* actor = nullptr;
    Actor_TriggerObjects* scan = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(TriggerScanTest, EnterStayAndLeaveTwoVolumes) {
    EXPECT_EQ(At(-3), Calls{});
    EXPECT_EQ(At(1), Calls{"V1.trigger"});
    EXPECT_EQ(At(1.2f), Calls{"V1.stay"});
    // The box spans 2.7 to 3.3 and lies in both volumes. V2 is new, and its trigger call comes
    // before the stay call of V1.
    EXPECT_EQ(At(3), (Calls{"V2.trigger", "V1.stay"}));
    EXPECT_EQ(At(3.1f), (Calls{"V1.stay", "V2.stay"}));
    // From 4.7 the box is past V1's end at 4, so V1 is reset before V2 gets its stay call.
    EXPECT_EQ(At(5), (Calls{"V1.reset", "V2.stay"}));
    EXPECT_EQ(At(9), Calls{"V2.reset"});
    EXPECT_TRUE(scan->currentObjects().empty());
    EXPECT_EQ(At(3), (Calls{"V1.trigger", "V2.trigger"}));  // both at once, in creation order
    EXPECT_EQ(scan->currentObjects().size(), 2u);
}

TEST_F(TriggerScanTest, TheBoxIsShrunkSoTouchingAFaceIsNotEntering) {
    // The walker's box reaches 0.3 past its centre; the first volume starts at z = 0.
    EXPECT_EQ(At(-0.28f), Calls{});
    // At -0.28 the box reaches 0.02 into the volume and at -0.2 it reaches 0.1, so the shrink on
    // this side lies between those two.
    EXPECT_EQ(At(-0.2f), Calls{"V1.trigger"});
}

TEST_F(TriggerScanTest, TerminatingDestroysTheBox) {
    actor->RemoveBehaviour(scan);
    // The destruction is given a frame to take effect before the lookup.
    Frames(1);
    EXPECT_EQ(actor->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
}

}  // namespace
