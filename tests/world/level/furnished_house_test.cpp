// The furnished "FarmHouse" as data: the searchables and hiding spots of the rooms, the layouts'
// lists against the rooms' capacity, where contents land and where a hidden player comes out,
// and the layouts' ownership of their lock objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "actors/multitool/multi_tool_module_data.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/box_collider.h"
#include "support/farm_house_fixture.h"
#include "world/doors/interactable_door.h"
#include "world/doors/interactable_keypad.h"
#include "world/interactables/interactable_hiding_spot.h"
#include "world/interactables/interactable_searchable.h"
#include "world/level/level_layout.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/door_lock_vacuumables.h"
#include "world/module_objects/module_object_slime_light.h"

namespace {

class FurnishedHouseTest : public quarb_test::FarmHouseTest {
  protected:
    // With every door open, as the monster and the player find the house at worst.
    void BuildMesh() {
        for (auto* r : house_->GetRootGameObjects())
            for (auto* link : r->GetComponentsInChildren<engine::OffMeshLink>(true))
                link->setActivated(true);
        for (auto* s : engine::NavMeshSurface::activeSurfaces()) {
            auto built = s->BuildNavMesh();
            ASSERT_TRUE(built.ok()) << built.error();
        }
    }
    // The room whose box holds the point (the game's lookup takes any room within 0.5 m).
    static std::string RoomOf(const engine::Component* c) {
        const glm::vec3 p = c->transform()->position() + glm::vec3(0, 0.1f, 0);
        for (auto& ref : RoomNetwork::rooms()) {
            auto* box = ref->gameObject()->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            const glm::vec3 d = glm::abs(p - ref->transform()->position()) - box->size() * 0.5f;
            if (d.x <= 0 && d.y <= 0 && d.z <= 0) return ref->id();
        }
        return "none";
    }
    // The layout object an object sits under, or none.
    static std::string LayoutOf(const engine::GameObject* go) {
        for (auto* t = go->transform(); t; t = t->parent())
            if (t->gameObject()->GetComponent<LevelLayout>()) return t->gameObject()->name();
        return "";
    }
    std::vector<LevelLayout*> Layouts() const { return root->GetComponentsInChildren<LevelLayout>(true); }
};

TEST_F(FurnishedHouseTest, TheRoomsHoldTheirSearchablesOnceAndTheFoyerItsTutorialCabinet) {
    std::set<const Interactable_Searchable*> all;
    std::map<std::string, size_t> perRoom;
    for (auto& ref : RoomNetwork::rooms()) {
        for (auto& s : ref->searchables()) {
            ASSERT_TRUE(s) << ref->id();
            EXPECT_TRUE(all.insert(s.get()).second) << s->gameObject()->name() << " is listed twice";
            EXPECT_EQ(RoomOf(s.get()), ref->id()) << s->gameObject()->name();
            EXPECT_EQ(s->gameObject()->layer(), engine::Layers::NameToLayer("Interactable"));
        }
        perRoom[ref->id()] = ref->searchables().size();
    }
    EXPECT_EQ(all.size(), 126u);
    EXPECT_EQ(perRoom["1_Foyer"], 4u);
    EXPECT_EQ(perRoom["1_Kitchen"], 8u);
    EXPECT_EQ(perRoom["1_SecretPassage"], 1u);
    EXPECT_EQ(perRoom["0_Lab"], 0u);
    int tutorial = 0;
    for (auto* s : all) {
        if (s->_defaultSpawnPrefab) {
            ++tutorial;
            EXPECT_EQ(RoomOf(s), "1_Foyer");
            EXPECT_EQ(s->_defaultSpawnPrefab->path(), "templates/multitool/pickups/Pickup_SlimeVac.json");
            EXPECT_TRUE(s->_oneTimeSearch);
            EXPECT_FALSE(s->_canSpawnMonster);
            EXPECT_FALSE(s->_canSpawnNonModuleObjects);
        } else {
            EXPECT_TRUE(s->_canSpawnMonster && s->_canSpawnNonModuleObjects) << s->gameObject()->name();
        }
    }
    EXPECT_EQ(tutorial, 1);
}

// Check 4: both layouts are authored active, so every lock object they own gets its codes, and a
// lock sits in the layout of its door.
TEST_F(FurnishedHouseTest, BothLayoutsAreActiveAndOwnTheirLocks) {
    auto layouts = Layouts();
    ASSERT_EQ(layouts.size(), 2u);
    for (auto* l : layouts)
        EXPECT_TRUE(l->gameObject()->activeSelf()) << l->id();
    for (auto* k : root->GetComponentsInChildren<Interactable_Keypad>(true)) {
        ASSERT_TRUE(k->_door) << k->gameObject()->name();
        EXPECT_FALSE(LayoutOf(k->gameObject()).empty()) << k->gameObject()->name();
        EXPECT_EQ(LayoutOf(k->gameObject()), LayoutOf(k->_door->gameObject())) << k->gameObject()->name();
    }
    for (auto* b : root->GetComponentsInChildren<Breakable_Boards>(true)) {
        ASSERT_TRUE(b->_door) << b->gameObject()->name();
        EXPECT_EQ(LayoutOf(b->gameObject()), LayoutOf(b->_door->gameObject())) << b->gameObject()->name();
    }
    for (auto* m : root->GetComponentsInChildren<ModuleObject_SlimeLight>(true))
        EXPECT_FALSE(LayoutOf(m->gameObject()).empty()) << m->gameObject()->name();
}

// Check 12: the layouts' lists, and the rule that a room holds everything that may be drawn into it.
TEST_F(FurnishedHouseTest, TheLayoutsListsFitTheirRooms) {
    for (auto* l : Layouts()) {
        SCOPED_TRACE(l->id());
        std::map<const Room*, size_t> listed;
        auto check = [&](const std::vector<engine::Ref<Room>>& rooms, const std::string& what) {
            EXPECT_FALSE(rooms.empty()) << what;
            for (auto& r : rooms) {
                ASSERT_TRUE(r) << what;
                EXPECT_NE(r->id(), "1_Foyer") << what;
                EXPECT_NE(r->id(), "0_Lab") << what;
                ++listed[r.get()];
            }
        };
        EXPECT_FALSE(l->tools.empty());
        EXPECT_FALSE(l->hints.empty());
        EXPECT_FALSE(l->slimes.empty());
        for (auto& p : l->tools)
            check(p.rooms, "tools " + (p.moduleData ? p.moduleData->id : "?"));
        for (auto& p : l->hints)
            check(p.rooms, "hints " + (p.hintPrefab ? p.hintPrefab->path() : "?"));
        for (auto& p : l->slimes)
            check(p.rooms, "slimes");
        for (auto& [room, n] : listed)
            EXPECT_GE(room->searchables().size(), n) << room->id() << " is listed " << n << " times";
        EXPECT_LE(l->storyObjectCount, static_cast<int>(l->storyObjects.size()));
        EXPECT_LE(l->storyObjectCount, 23);
        EXPECT_FALSE(l->randomScareObjects.empty());
    }
    EXPECT_EQ(Layouts()[0]->hints.size(), 8u);
    EXPECT_EQ(Layouts()[1]->hints.size(), 9u);
}

// Checks 15 and 16: contents land over open floor, a hidden player comes out on the mesh, links
// stay in a room (or cross the always-plain C03), and leaving a spot plays only the furniture.
TEST_F(FurnishedHouseTest, ContentLandsOverTheMeshAndHidingSpotsLeadOutOntoIt) {
    BuildMesh();
    for (auto& ref : RoomNetwork::rooms())
        for (auto& s : ref->searchables()) {
            auto* target = s->_spawnTargetPosition.get();
            ASSERT_NE(target, nullptr) << s->gameObject()->name();
            engine::NavMeshHit hit;
            const glm::vec3 p = target->position();
            ASSERT_TRUE(engine::NavMesh::SamplePosition(p - glm::vec3(0, 1.25f, 0), hit, 1.3f))
                << ref->id() << "/" << s->gameObject()->name() << ": no mesh under " << p.x << " " << p.y
                << " " << p.z;
            EXPECT_LE(p.y - hit.position.y, 2.5f) << s->gameObject()->name();
            EXPECT_GE(p.y - hit.position.y, 0.0f) << s->gameObject()->name();
            EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(hit.position.x, hit.position.z)), 0.3f)
                << ref->id() << "/" << s->gameObject()->name() << " lands beside the mesh";
        }
    auto spots = root->GetComponentsInChildren<Interactable_HidingSpot>(true);
    EXPECT_EQ(spots.size(), 21u);
    int links = 0;
    for (auto* spot : spots) {
        const std::string name = spot->gameObject()->name();
        SCOPED_TRACE(name);
        ASSERT_TRUE(spot->_exitPos && spot->_hidePos);
        engine::NavMeshHit hit;
        const glm::vec3 exit = spot->_exitPos->position();
        ASSERT_TRUE(engine::NavMesh::SamplePosition(exit, hit, 0.5f));
        EXPECT_LT(glm::distance(glm::vec2(exit.x, exit.z), glm::vec2(hit.position.x, hit.position.z)), 0.1f)
            << "the exit lies beside the mesh";
        for (auto& link : spot->_connections) {
            ASSERT_TRUE(link);
            ++links;
            EXPECT_NE(std::find_if(link->_connections.begin(), link->_connections.end(),
                                   [&](auto& back) { return back.get() == spot; }),
                      link->_connections.end())
                << "the link is one way";
            const std::set<std::string> rooms = {RoomOf(spot), RoomOf(link.get())};
            const std::set<std::string> c03 = {"1_Hall", "1_DiningRoom"};
            EXPECT_TRUE(rooms.size() == 1 || rooms == c03);
        }
        for (auto& t : spot->_exitGameEventTriggers) {
            ASSERT_TRUE(t.gameEventData);
            EXPECT_NE(t.gameEventData->path(), "assets/game_events/add_coins.json");
            EXPECT_NE(t.gameEventData->path(), "assets/game_events/make_noise.json");
        }
    }
    EXPECT_EQ(links, 10);
}

// A failed lock sounds the alarm: every door locked at start has a hiding spot within 10 m of
// walking on its approach side, the side the player comes to first from the foyer (with the door
// shut and the rest open).
TEST_F(FurnishedHouseTest, EveryLockedDoorHasAHidingSpotWithinTenMetresOnItsApproachSide) {
    constexpr float kReach = 10.0f;
    const glm::vec3 foyer(0.0f, 0.0f, -3.5f);
    const auto spots = root->GetComponentsInChildren<Interactable_HidingSpot>(true);
    ASSERT_FALSE(spots.empty());
    auto layouts = Layouts();
    for (auto* layout : layouts) {
        SCOPED_TRACE(layout->id());
        for (auto* other : layouts)
            other->gameObject()->SetActive(other == layout);
        BuildMesh();
        int locked = 0;
        for (auto* door : layout->gameObject()->GetComponentsInChildren<Interactable_Door>(true)) {
            if (!door->_lockedAtStart) continue;
            ++locked;
            const std::string name = door->gameObject()->name();
            engine::OffMeshLink* doorway = door->pathfindingLink();
            ASSERT_NE(doorway, nullptr) << name;
            doorway->setActivated(false);
            glm::vec3 side = doorway->startPosition();
            const glm::vec3 other = doorway->endPosition();
            if (quarb_test::WalkingDistance(foyer, other) < quarb_test::WalkingDistance(foyer, side))
                side = other;
            ASSERT_FALSE(std::isinf(quarb_test::WalkingDistance(foyer, side)))
                << name << " cannot be reached from the foyer";
            float nearest = std::numeric_limits<float>::infinity();
            std::string nearestName = "none";
            for (auto* spot : spots) {
                const float d = quarb_test::WalkingDistance(side, spot->_exitPos->position());
                if (d < nearest) {
                    nearest = d;
                    nearestName = spot->gameObject()->name();
                }
            }
            EXPECT_LE(nearest, kReach)
                << name << ": from its side at (" << side.x << ", " << side.y << ", " << side.z
                << ") the nearest hiding spot is " << nearestName << ", " << nearest << " m away";
            doorway->setActivated(true);
        }
        EXPECT_GT(locked, 0);
    }
    for (auto* l : layouts)
        l->gameObject()->SetActive(true);
}

}  // namespace
