/*
 * Checks how an actor wires, initialises, looks up, ticks and removes its behaviours. Recording
 * behaviours write tagged lines to one global list, and tests compare that list with the exact
 * order expected. The fixture builds the actor switched off; behaviours put in its list are wired
 * when the object is switched on. Tests that add or remove later clear the recorded calls first,
 * so that just the calls under test are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

std::vector<std::string> g_calls;

class Recording : public ActorBehaviour {
    ENGINE_TYPE(Recording, ActorBehaviour)
  public:
    std::string tag;
    std::function<void()> onUpdate;
    std::function<void()> onInit;
    void InitializeBehaviour(Actor* a) override {
        g_calls.push_back(tag + ".init");
        // Runs before the base call, so the hook sees the actor while this behaviour is still
        // being initialised.
        if (onInit) onInit();
        // The base calls AssignActorReferences, which lands in the override below; that is why an
        // init line is followed by an assign line.
        ActorBehaviour::InitializeBehaviour(a);
    }
    void AssignActorReferences(Actor* a) override {
        g_calls.push_back(tag + ".assign");
        ActorBehaviour::AssignActorReferences(a);
    }
    void UpdateBehaviour() override {
        g_calls.push_back(tag + ".update");
        if (onUpdate) onUpdate();
    }
    void TerminateBehaviour() override { g_calls.push_back(tag + ".terminate"); }
};
// The actor refuses a second behaviour of the same exact type, so tests with several recorders
// need distinct types.
class RecordingB : public Recording {
    ENGINE_TYPE(RecordingB, Recording)
};
class RecordingC : public Recording {
    ENGINE_TYPE(RecordingC, Recording)
};

class ActorTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        scenes().CreateScene("Test");
        go = engine::GameObject::Create("actor");
        go->SetActive(false);  // build first, then wake like a loaded scene does
        actor = go->AddComponent<Actor>();
    }
    template <class T>
    T* Add(const std::string& tag) {
        auto* b = go->AddComponent<T>();
        b->tag = tag;
        // Goes straight into the list instead of through AddBehaviour, so nothing is wired or
        // initialised until the object wakes.
        actor->actorBehaviours.emplace_back(b);
        return b;
    }
    engine::GameObject* go = nullptr;
    Actor* actor = nullptr;
};

TEST_F(ActorTest, CreationWiresEveryBehaviourThenInitialisesTheOnesNotYetInitialised) {
    Add<Recording>("A");
    auto* b = Add<RecordingB>("B");
    Add<RecordingC>("C");
    b->initialized = true;
    go->SetActive(true);
    // The first pass assigns all three. The second initialises A and C, whose base call assigns
    // them again, and skips B because its flag was already set.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.assign", "B.assign", "C.assign", "A.init", "A.assign",
                                                 "C.init", "C.assign"}));
}

TEST_F(ActorTest, LookupByExactTypeBeatsAnEarlierSubclassAndByBaseTypeTakesTheFirst) {
    auto* b = Add<RecordingB>("B");
    auto* base = Add<Recording>("A");
    go->SetActive(true);
    EXPECT_EQ(actor->GetBehaviour<Recording>(), base);
    EXPECT_EQ(actor->GetBehaviour<RecordingB>(), b);
    EXPECT_EQ(actor->GetBehaviour<RecordingC>(), nullptr);
    // No entry is exactly ActorBehaviour, so the first entry derived from it is returned: B, which
    // was listed before A.
    EXPECT_EQ(actor->GetBehaviour<ActorBehaviour>(), b);
}

TEST_F(ActorTest, AddAndRemoveAtRunTime) {
    Add<Recording>("A");
    go->SetActive(true);
    auto* extra = go->AddComponent<RecordingB>();
    extra->tag = "X";
    g_calls.clear();
    actor->AddBehaviour(extra);
    actor->AddBehaviour(extra);  // no duplicate, no second initialisation
    EXPECT_EQ(actor->actorBehaviours.size(), 2u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.init", "X.assign"}));
    g_calls.clear();
    actor->RemoveBehaviour(extra);
    actor->RemoveBehaviour(extra);  // not in the list: still terminated
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.terminate", "X.terminate"}));
    EXPECT_TRUE(extra->initialized);
}

TEST_F(ActorTest, TicksFollowTheListAsItChangesDuringThePass) {
    auto* a = Add<Recording>("A");
    auto* b = Add<RecordingB>("B");
    Add<RecordingC>("C");
    go->SetActive(true);
    Frames(1);
    auto* late = go->AddComponent<Recording>();  // same exact type as A: added at run time
    late->tag = "L";
    // A appends a behaviour: it is ticked in the same pass.
    a->onUpdate = [&] {
        // The size check makes the append happen once: with 3 entries it adds L, and with 4 it
        // does nothing.
        if (actor->actorBehaviours.size() == 3) actor->actorBehaviours.emplace_back(late);
    };
    g_calls.clear();
    actor->UpdateActor();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update", "B.update", "C.update", "L.update"}));
    // B removes itself: the entry moving into its place (C) is skipped this pass.
    a->onUpdate = nullptr;
    // B sits at index 1. Once it is gone, C moves to 1 and L to 2, and the pass goes on at 2.
    b->onUpdate = [&] { actor->RemoveBehaviour(b); };
    g_calls.clear();
    actor->UpdateActor();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update", "B.update", "B.terminate", "L.update"}));
}

TEST_F(ActorTest, ASecondBehaviourOfOneTypeIsRefusedWithALogLine) {
    Add<Recording>("A");
    Add<Recording>("A2");
    engine::Log::StartCapture();
    go->SetActive(true);
    EXPECT_TRUE(engine::Log::CapturedContains("Actor \"actor\": a second Recording is refused"));
    engine::Log::StopCapture();
    EXPECT_EQ(actor->actorBehaviours.size(), 1u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.assign", "A.init", "A.assign"}));
}

TEST_F(ActorTest, ThePlayerReferenceNeverDangles) {
    Add<Recording>("A");
    go->AddComponent<Actor_Player>();
    actor->actorBehaviours.emplace_back(go->GetComponent<Actor_Player>());
    go->SetActive(true);
    EXPECT_EQ(Actor_Player::player.get(), actor);
    engine::Object::Destroy(go);
    Frames(1);
    EXPECT_EQ(Actor_Player::player.get(), nullptr);
    // Destroying the object terminates A as well; the player behaviour records nothing, so A's
    // line is last.
    EXPECT_EQ(g_calls.back(), "A.terminate");
}

TEST_F(ActorTest, ListFormsInitialiseAndTerminateInOrder) {
    Add<Recording>("A");
    go->SetActive(true);
    auto* b = go->AddComponent<RecordingB>();
    b->tag = "B";
    auto* c = go->AddComponent<RecordingC>();
    c->tag = "C";
    RecordingB* seenByC = nullptr;
    c->onInit = [&] { seenByC = actor->GetBehaviour<RecordingB>(); };
    g_calls.clear();
    // B is named twice, but the second is ignored: four calls are recorded and the list grows from
    // 1 to 3.
    actor->AddBehaviours({b, c, b});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B.init", "B.assign", "C.init", "C.assign"}));
    EXPECT_EQ(seenByC, b);  // found in the list before the lookup is refreshed
    EXPECT_EQ(actor->actorBehaviours.size(), 3u);
    EXPECT_EQ(actor->GetBehaviour<RecordingC>(), c);

    g_calls.clear();
    auto* stranger = go->AddComponent<Recording>();
    stranger->tag = "S";
    // S was never in the list but is terminated in its turn, while A, of the same type, stays.
    actor->RemoveBehaviours({b, stranger, c});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B.terminate", "S.terminate", "C.terminate"}));
    EXPECT_EQ(actor->actorBehaviours.size(), 1u);
    EXPECT_EQ(actor->GetBehaviour<RecordingB>(), nullptr);
    EXPECT_TRUE(b->initialized && c->initialized);
}

}  // namespace
