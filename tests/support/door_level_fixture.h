/*
 * Loads the level into a fresh engine, keeps pointers to its surface, doorway and link, and adds
 * audio that only records, so tests can assert on noises and sounds as data. Noises go through a
 * static listener into a list shared by the whole process, while one-shots are read back from the
 * null backend. SetUp does not build the nav mesh: a test calls Build itself, and AddDoor when it
 * needs a door on the doorway.
 */
#pragma once
// The navigation test level (two rooms joined by a doorway link, "Door") with the noises made
// and the sounds played recorded, for the doors, the navigation upkeep and the link crossing.
#include <vector>

#include "ai/navigation/noise.h"
#include "common/animation/simpler_animation.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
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
        // The list is static and outlives each test, so noises of an earlier test would otherwise
        // still be in it.
        heard().clear();
        auto level = scenes().LoadScene("TestLevel");
        ASSERT_TRUE(level.ok()) << level.error();
        scenes().SetActiveScene(*level);
        surface = engine::GameObject::Find("Navigation")->GetComponent<engine::NavMeshSurface>();
        doorway = engine::GameObject::Find("Door");
        link = doorway->GetComponent<engine::OffMeshLink>();
        Noise::noiseEvent().AddListener(&Hear);
        auto audio = std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioBackend>(),
                                                           eng().config().dataDir);
        ASSERT_TRUE(audio->LoadBanks().ok());
        // Taken before the move hands ownership to the engine; Played reads through it, so it is
        // valid only while that engine lives.
        audio_ = audio.get();
        eng().AddSubsystem(std::move(audio));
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
        door->_searchSoundEffect = "event:/SFX/World/Door/Open";
        door->_closeSoundEffect = "event:/SFX/World/Door/Close";
        door->_lockSoundEffect = "event:/SFX/World/Door/Locked";
        door->_openCloseAnimation = doorway->AddComponent<SimplerAnimation>();
        door->_wiggleAnimation = doorway->AddComponent<SimplerAnimation>();
        // Links, sounds and animations are all assigned before this frame, so the door's first
        // frame finds them set.
        Frames(1);
        return door;
    }
    // Paths of the one-shots played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> paths;
        for (auto& r : audio_->nullBackend()->RecordsOf(engine::AudioRecord::Kind::OneShot))
            paths.push_back(r.path);
        // Without this the next call would return the same sounds again. To check a single step,
        // call Played once beforehand and drop the result.
        audio_->nullBackend()->ClearRecords();
        return paths;
    }
    engine::NavMeshAgent* Agent(const glm::vec3& at) {
        auto* go = engine::GameObject::Create("Agent");
        go->transform()->setPosition(at);
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->setRadius(0.3f);
        // From rest, a speed of 3.0 at an acceleration of 12.0 is reached in 0.25 s.
        a->setSpeed(3.0f);
        a->setAcceleration(12.0f);
        a->setStoppingDistance(0.3f);
        return a;
    }
    static glm::vec3 At(const char* name) { return engine::GameObject::Find(name)->transform()->position(); }
    // The answer comes from the path object; the return value of CalculatePath is not used. Both
    // names must exist in a loaded scene, as At dereferences what Find returns.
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
    engine::AudioEngine* audio_ = nullptr;
};

}  // namespace quarb_test
