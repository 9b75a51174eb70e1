#pragma once
// The navigation test level (two rooms joined by a doorway link, "Door") with the noises made
// recorded, for the doors, the navigation upkeep and the link crossing.
#include <vector>

#include "ai/navigation/noise.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/collider.h"
#include "support/engine_fixture.h"
#include "world/doors/interactable_door.h"

namespace quarb_test {

struct HeardNoise {
    glm::vec3 position;
    float radius;
};

class DoorLevelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        heard().clear();
        auto level = scenes().LoadScene("TestLevel");
        ASSERT_TRUE(level.ok()) << level.error();
        scenes().SetActiveScene(*level);
        surface = engine::GameObject::Find("Navigation")->GetComponent<engine::NavMeshSurface>();
        doorway = engine::GameObject::Find("Door");
        link = doorway->GetComponent<engine::OffMeshLink>();
        Noise::noiseEvent().AddListener(&Hear);
    }

    void Build() {
        auto s = surface->BuildNavMesh();
        ASSERT_TRUE(s.ok()) << s.error();
    }
    // The doorway's door, with the doorway link and its blocker, after its first frame.
    Interactable_Door* AddDoor(bool lockedAtStart = false) {
        auto* door = doorway->AddComponent<Interactable_Door>();
        door->_pathfindingLink = link;
        door->_collider = doorway->GetComponent<engine::Collider>();
        door->_lockedAtStart = lockedAtStart;
        Frames(1);
        return door;
    }
    engine::NavMeshAgent* Agent(const glm::vec3& at) {
        auto* go = engine::GameObject::Create("Agent");
        go->transform()->setPosition(at);
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->setRadius(0.3f);
        a->setSpeed(3.0f);
        a->setAcceleration(12.0f);
        a->setStoppingDistance(0.3f);
        return a;
    }
    static glm::vec3 At(const char* name) { return engine::GameObject::Find(name)->transform()->position(); }
    engine::NavMeshPathStatus PathStatus(const char* from, const char* to) const {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(At(from), At(to), path);
        return path.status();
    }

    static std::vector<HeardNoise>& heard() {
        static std::vector<HeardNoise> noises;
        return noises;
    }
    static void Hear(glm::vec3 position, float radius) { heard().push_back({position, radius}); }

    engine::NavMeshSurface* surface = nullptr;
    engine::GameObject* doorway = nullptr;
    engine::OffMeshLink* link = nullptr;
};

}  // namespace quarb_test
