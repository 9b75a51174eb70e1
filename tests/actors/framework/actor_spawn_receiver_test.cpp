/*
 * Checks how a spawn receiver places its actor from the object carried in the event's payload.
 * SetUp makes a spawn point away from the origin and turned by 90 degrees, so a move shows in both
 * position and rotation. The two tests call the receiver directly and differ in whether the actor
 * has a character controller.
 */
#include "actors/framework/actor_spawn_receiver.h"

#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "common/game_events/game_event_info.h"
#include "engine/core/game_object.h"
#include "engine/math/quat.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {

int g_spawns = 0;
void Spawned() {
    ++g_spawns;
}

class SpawnReceiverTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get();
        g_spawns = 0;
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        spawnPoint = engine::GameObject::Create("SpawnPoint");
        spawnPoint->transform()->SetPositionAndRotation({4, 1, 7}, engine::Quat::Euler(0, 90, 0));
        info.PutObject("SpawnPosition", spawnPoint);
    }
    Actor_SpawnReceiver* Build(bool withController) {
        auto* go = engine::GameObject::Create("Actor");
        go->SetActive(false);
        // Added before the object wakes, so the receiver can find it; the test never hands it
        // over.
        if (withController) go->AddComponent<engine::CharacterController>();
        auto* actor = go->AddComponent<Actor>();
        auto* r = go->AddComponent<Actor_SpawnReceiver>();
        actor->actorBehaviours.emplace_back(r);
        go->SetActive(true);
        r->spawnEvent.AddListener(&Spawned);
        return r;
    }
    engine::GameObject* spawnPoint = nullptr;
    Orvak::Common::GameEvents::GameEventInfo info;
};

TEST_F(SpawnReceiverTest, PlacesAnActorWithAControllerAtTheSpawnObject) {
    auto* r = Build(true);
    ASSERT_NE(r->controller.get(), nullptr);
    r->ReceiveEvent(info);
    EXPECT_EQ(r->transform()->position(), glm::vec3(4, 1, 7));
    // The angle passes through a quaternion, so it is compared with a tolerance.
    EXPECT_NEAR(r->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // The spawn must leave the controller working.
    EXPECT_TRUE(r->controller->enabled());
    EXPECT_EQ(g_spawns, 1);
}

TEST_F(SpawnReceiverTest, AnActorWithoutAControllerStaysButStillAnnouncesTheSpawn) {
    auto* r = Build(false);
    EXPECT_EQ(r->controller.get(), nullptr);
    r->ReceiveEvent(info);
    // The zero vector is where the new object started, so the payload's position was not applied.
    EXPECT_EQ(r->transform()->position(), glm::vec3(0.0f));
    EXPECT_EQ(g_spawns, 1);
}

}  // namespace
