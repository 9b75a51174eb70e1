/*
 * Checks that a reset receiver passes its game event on as one reset, and that a destroyed
 * receiver no longer answers. The tests build an actor with a receiver, hang a counting function
 * on the reset event and raise the game event through the manager. The counter is global, so SetUp
 * clears it.
 */
#include "actors/framework/actor_reset_receiver.h"

#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

int g_resets = 0;
void Reset() {
    ++g_resets;
}

class ResetReceiverTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_resets = 0;
        scenes().CreateScene("Test");
        ASSERT_TRUE(
            eng().assets().LoadFromJson({{"assets/test/reset.json", {{"type", "GameEventData"}}}}).ok());
        resetEvent = eng().assets().Find<GameEventData>("assets/test/reset.json");
        ASSERT_NE(resetEvent, nullptr);
    }
    Actor_ResetReceiver* Build(GameEventData* event) {
        auto* go = engine::GameObject::Create("Actor");
        // The actor is kept off until its parts and the receiver's event are in place, because
        // waking it does the wiring.
        go->SetActive(false);
        auto* actor = go->AddComponent<Actor>();
        auto* r = go->AddComponent<Actor_ResetReceiver>();
        r->gameEvent = event;
        actor->actorBehaviours.emplace_back(r);
        go->SetActive(true);
        r->resetEvent.AddListener(&Reset);
        return r;
    }
    GameEventData* resetEvent = nullptr;
};

TEST_F(ResetReceiverTest, TheGameEventRaisesTheResetOnceForEachLiveReceiver) {
    auto* first = Build(resetEvent);
    GameEventManager::Invoke(resetEvent, GameEventInfo{});
    EXPECT_EQ(g_resets, 1);  // wired twice at creation, subscribed once

    // The actor is made again, as a scene reload does: only the new receiver answers.
    engine::Object::Destroy(first->gameObject());
    // The frame lets the destruction finish, so the old receiver cannot add to the count.
    Frames(1);
    Build(resetEvent);
    g_resets = 0;
    GameEventManager::Invoke(resetEvent, GameEventInfo{});
    EXPECT_EQ(g_resets, 1);
}

TEST_F(ResetReceiverTest, WithoutAGameEventItListensToNothing) {
    auto* r = Build(nullptr);
    GameEventManager::Invoke(resetEvent, GameEventInfo{});
    EXPECT_EQ(g_resets, 0);
    // A direct call needs no game event: the missing event stops the subscription, not the reset
    // itself.
    r->ReceiveEvent(GameEventInfo{});
    EXPECT_EQ(g_resets, 1);
}

}  // namespace
