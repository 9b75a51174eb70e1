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
#include "ui/popups/game_popup_atomic_lock.h"
#include "world/doors/interactable_door.h"
#include "world/doors/interactable_keypad.h"
#include "world/interactables/interactable_hiding_spot.h"
#include "world/interactables/interactable_searchable.h"
#include "world/level/level_layout.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/door_lock_vacuumables.h"
#include "world/module_objects/module_object_slime_light.h"
#include "world/puzzles/interactable_lab_lock.h"
#include "world/puzzles/module_object_atomic_lock.h"

namespace {

// The tests read the loaded house and compare it with fixed numbers and rules. `RoomOf` places an
// object by position and `LayoutOf` by its parents; tests that ask the navigation mesh call
// `BuildMesh` first.
class FurnishedHouseTest : public quarb_test::FarmHouseTest {
  protected:
    // With every door open, as the monster and the player find the house at worst.
    void BuildMesh() {
        // The links are opened before the surfaces are built, so a path may lead through any
        // doorway until a test shuts one.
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
        // The point is raised by 0.1 m so that an object standing on the floor does not lie right
        // on the lower face of the room's box, where rounding could put it outside.
        const glm::vec3 p = c->transform()->position() + glm::vec3(0, 0.1f, 0);
        for (auto& ref : RoomNetwork::rooms()) {
            auto* box = ref->gameObject()->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            // Each axis holds the distance from the box's centre minus half its size, so inside
            // means no axis above zero. In a room 4 m wide, a point 1.5 m from the centre gives
            // -0.5, one at 2.3 m gives 0.3. This counts on boxes that are centred on the room's
            // transform and follow the world axes.
            const glm::vec3 d = glm::abs(p - ref->transform()->position()) - box->size() * 0.5f;
            if (d.x <= 0 && d.y <= 0 && d.z <= 0) return ref->id();
        }
        // The text matches none of the room ids used here, so a comparison with an expected room
        // fails with a readable message.
        return "none";
    }
    // The layout object an object sits under, or none.
    static std::string LayoutOf(const engine::GameObject* go) {
        // The walk starts at the object itself and ends at the nearest layout above it. An empty
        // result means that the object belongs to no layout, as with the lab lock.
        for (auto* t = go->transform(); t; t = t->parent())
            if (t->gameObject()->GetComponent<LevelLayout>()) return t->gameObject()->name();
        return "";
    }
    std::vector<LevelLayout*> Layouts() const { return root->GetComponentsInChildren<LevelLayout>(true); }
};

TEST_F(FurnishedHouseTest, TheRoomsHoldTheirSearchablesOnceAndTheFoyerItsTutorialCabinet) {
    // One set for the whole house, so a searchable fails on its second insert whether the same
    // room lists it twice or two rooms share it.
    std::set<const Interactable_Searchable*> all;
    std::map<std::string, size_t> perRoom;
    for (auto& ref : RoomNetwork::rooms()) {
        for (auto& s : ref->searchables()) {
            ASSERT_TRUE(s) << ref->id();
            EXPECT_TRUE(all.insert(s.get()).second) << s->gameObject()->name() << " is listed twice";
            // The list and the position must agree: a cabinet moved into the next room without
            // moving its list entry fails here.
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
        // The default content is what marks the tutorial cabinet. It has to be searchable once and
        // kept free of the monster and of other objects, so that the SlimeVac is what the player
        // finds in it.
        if (s->_defaultSpawnPrefab) {
            ++tutorial;
            EXPECT_EQ(RoomOf(s), "1_Foyer");
            EXPECT_EQ(s->_defaultSpawnPrefab->path(), "templates/multitool/pickups/Pickup_SlimeVac.json");
            EXPECT_TRUE(s->_oneTimeSearch);
            EXPECT_FALSE(s->_canSpawnMonster);
            EXPECT_FALSE(s->_canSpawnNonModuleObjects);
        } else {
            // All other searchables must leave both flags on, or the game could not use them for
            // the monster or for ordinary contents.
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
        // This comes before the comparison because two objects outside any layout would both give
        // an empty name and count as equal.
        EXPECT_FALSE(LayoutOf(k->gameObject()).empty()) << k->gameObject()->name();
        EXPECT_EQ(LayoutOf(k->gameObject()), LayoutOf(k->_door->gameObject())) << k->gameObject()->name();
    }
    for (auto* b : root->GetComponentsInChildren<Breakable_Boards>(true)) {
        ASSERT_TRUE(b->_door) << b->gameObject()->name();
        EXPECT_EQ(LayoutOf(b->gameObject()), LayoutOf(b->_door->gameObject())) << b->gameObject()->name();
    }
    // A slime light has no door to be compared with, so it only has to belong to some layout.
    for (auto* m : root->GetComponentsInChildren<ModuleObject_SlimeLight>(true))
        EXPECT_FALSE(LayoutOf(m->gameObject()).empty()) << m->gameObject()->name();
}

// Check 12: the layouts' lists, and the rule that a room holds everything that may be drawn into it.
TEST_F(FurnishedHouseTest, TheLayoutsListsFitTheirRooms) {
    for (auto* l : Layouts()) {
        SCOPED_TRACE(l->id());
        // The count runs over tools, hints and slimes together and starts anew for each layout. A
        // room named by two tools and one hint has 3 entries and needs at least 3 searchables, so
        // it cannot run out even if all of them are drawn into it.
        std::map<const Room*, size_t> listed;
        auto check = [&](const std::vector<engine::Ref<Room>>& rooms, const std::string& what) {
            EXPECT_FALSE(rooms.empty()) << what;
            for (auto& r : rooms) {
                ASSERT_TRUE(r) << what;
                // The foyer is kept for the tutorial cabinet, and the lab has no searchables at
                // all, so neither may be drawn.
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
        // Only rooms that were listed appear in the map; a room that no list names needs no
        // searchables.
        for (auto& [room, n] : listed)
            EXPECT_GE(room->searchables().size(), n) << room->id() << " is listed " << n << " times";
        // The layout cannot ask for more story objects than its list offers.
        EXPECT_LE(l->storyObjectCount, static_cast<int>(l->storyObjects.size()));
        EXPECT_LE(l->storyObjectCount, 23);
        EXPECT_FALSE(l->randomScareObjects.empty());
    }
    // These sizes rely on the order in which the layouts are found under the root; swapping them
    // in the scene would swap the expected numbers.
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
            // The search starts 1.25 m below the landing point with a radius of 1.3 m, so it
            // reaches from just above that point to 2.55 m under it. The checks below narrow this
            // down to mesh at most 2.5 m beneath and less than 0.3 m to the side.
            ASSERT_TRUE(engine::NavMesh::SamplePosition(p - glm::vec3(0, 1.25f, 0), hit, 1.3f))
                << ref->id() << "/" << s->gameObject()->name() << ": no mesh under " << p.x << " " << p.y
                << " " << p.z;
            EXPECT_LE(p.y - hit.position.y, 2.5f) << s->gameObject()->name();
            EXPECT_GE(p.y - hit.position.y, 0.0f) << s->gameObject()->name();
            // Only x and z are compared, as the height was checked on its own. A point over the
            // edge of a cabinet would find mesh nearby but fail here.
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
        // The search allows 0.5 m, but the sideways distance must stay under 0.1 m, so most of
        // that room is for a difference in height.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(exit, hit, 0.5f));
        EXPECT_LT(glm::distance(glm::vec2(exit.x, exit.z), glm::vec2(hit.position.x, hit.position.z)), 0.1f)
            << "the exit lies beside the mesh";
        for (auto& link : spot->_connections) {
            ASSERT_TRUE(link);
            // A link is counted from each of its ends, so a pair of spots adds 2 to the total of
            // 10 expected below.
            ++links;
            // The linked spot must name this one among its own connections, or the player could
            // crawl over and not back.
            EXPECT_NE(std::find_if(link->_connections.begin(), link->_connections.end(),
                                   [&](auto& back) { return back.get() == spot; }),
                      link->_connections.end())
                << "the link is one way";
            // A set drops equal ids, so two spots in the same room leave a single entry. Two
            // entries are accepted only if they are the hall and the dining room.
            const std::set<std::string> rooms = {RoomOf(spot), RoomOf(link.get())};
            const std::set<std::string> c03 = {"1_Hall", "1_DiningRoom"};
            EXPECT_TRUE(rooms.size() == 1 || rooms == c03);
        }
        // Leaving a spot must neither pay coins nor make noise, so neither of these events may be
        // among its exit triggers.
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
        // Only the layout under test stays active while distances are measured, so doors and links
        // of the other one cannot open or block a way.
        for (auto* other : layouts)
            other->gameObject()->SetActive(other == layout);
        // The mesh is built again for each layout, after the switch, because it has to fit the
        // doors that are active now. This also opens all links again.
        BuildMesh();
        int locked = 0;
        for (auto* door : layout->gameObject()->GetComponentsInChildren<Interactable_Door>(true)) {
            if (!door->_lockedAtStart) continue;
            ++locked;
            const std::string name = door->gameObject()->name();
            engine::OffMeshLink* doorway = door->pathfindingLink();
            ASSERT_NE(doorway, nullptr) << name;
            // With this doorway shut, a walk to its far side has to take another route or finds
            // none, which is what tells the two sides apart.
            doorway->setActivated(false);
            // The side nearer to the foyer is the approach side. An end that cannot be reached is
            // infinitely far, so with 12 m to one end and no way to the other, the first one is
            // taken; on a tie the start of the link stays.
            glm::vec3 side = doorway->startPosition();
            const glm::vec3 other = doorway->endPosition();
            if (quarb_test::WalkingDistance(foyer, other) < quarb_test::WalkingDistance(foyer, side))
                side = other;
            ASSERT_FALSE(std::isinf(quarb_test::WalkingDistance(foyer, side)))
                << name << " cannot be reached from the foyer";
            // Starting from infinity means that a spot without a path cannot become the nearest,
            // as infinity is not less than infinity. If no spot can be reached, the name stays
            // "none" and the limit below fails.
            float nearest = std::numeric_limits<float>::infinity();
            std::string nearestName = "none";
            for (auto* spot : spots) {
                // The walk is measured to the spot's exit, which lies on the mesh, and while the
                // door is still shut, so a hiding spot behind the door counts only by the way
                // round.
                const float d = quarb_test::WalkingDistance(side, spot->_exitPos->position());
                if (d < nearest) {
                    nearest = d;
                    nearestName = spot->gameObject()->name();
                }
            }
            EXPECT_LE(nearest, kReach)
                << name << ": from its side at (" << side.x << ", " << side.y << ", " << side.z
                << ") the nearest hiding spot is " << nearestName << ", " << nearest << " m away";
            // The doorway opens again before the next door is tried, so one door at a time is
            // shut.
            doorway->setActivated(true);
        }
        // A layout without locked doors would pass the loop without checking anything.
        EXPECT_GT(locked, 0);
    }
    // Both layouts go back to active, the state in which they are authored.
    for (auto* l : layouts)
        l->gameObject()->SetActive(true);
}

}  // namespace

// Checks 6 and 8: the atomic pairs of each layout, their stands on the mesh, and popup trigger k
// opening the popup of lock number k.
TEST_F(FurnishedHouseTest, AtomicLocksComeInPairsWithTheirStandsOnTheMeshAndNumberedPopups) {
    BuildMesh();
    // The numbers 0 to 5 run across both layouts, since `numbers` below allows each one once in
    // the whole house.
    const std::map<std::string, std::map<std::string, int>> expected = {
        {"layout_a", {{"C24", 0}, {"C25", 1}, {"C16", 2}}},
        {"layout_b", {{"C08", 3}, {"C26", 4}, {"C27", 5}}}};
    std::map<std::string, std::map<std::string, int>> found;
    std::set<int> numbers;
    for (auto* lock : root->GetComponentsInChildren<ModuleObject_AtomicLock>(true)) {
        const std::string name = lock->gameObject()->name();
        SCOPED_TRACE(name);
        // The loop visits both halves of a pair, so each must point to the other, share its number
        // and door, and not point to itself.
        auto* other = lock->_oppositeAtomicLock.get();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->_oppositeAtomicLock.get(), lock);
        EXPECT_NE(other, lock);
        EXPECT_EQ(other->_doorNum, lock->_doorNum);
        ASSERT_TRUE(lock->_door);
        EXPECT_EQ(other->_door.get(), lock->_door.get());
        EXPECT_EQ(LayoutOf(lock->gameObject()), LayoutOf(lock->_door->gameObject()));
        EXPECT_EQ(lock->_failWaitTime, 5.0f);
        EXPECT_NEAR(lock->transform()->position().y - lock->_door->transform()->position().y, 1.2f, 0.01f);
        // Only the "_A" half is recorded; with both halves the shared number would be inserted
        // twice and reported as a duplicate.
        if (name.ends_with("_A")) {
            EXPECT_TRUE(numbers.insert(lock->_doorNum).second)
                << "number " << lock->_doorNum << " used twice";
            // The three characters from index 11 are the door's code, such as C24, so the names of
            // these locks need a prefix of eleven characters before it.
            found[LayoutOf(lock->gameObject())][name.substr(11, 3)] = lock->_doorNum;
        }
        auto* stand = lock->targetTransform();
        ASSERT_NE(stand, nullptr);
        const glm::vec3 s = stand->position();
        // Dropping the height leaves the distance on the floor: the stand has to be 0.8 m from the
        // lock, however high the lock hangs.
        EXPECT_NEAR(glm::distance(glm::vec2(s.x, s.z), glm::vec2(lock->transform()->position().x,
                                                                 lock->transform()->position().z)),
                    0.8f, 0.01f);
        engine::NavMeshHit hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(s, hit, 0.3f)) << "the stand is off the mesh";
        // All ten triggers are checked on each lock although the house uses only the numbers 0 to
        // 5, so a lock can be given another number up to 9 without changing its list.
        ASSERT_EQ(lock->_atomicLockPopupEvents.size(), 10u);
        for (int k = 0; k < 10; ++k) {
            const auto& trigger = lock->_atomicLockPopupEvents[static_cast<size_t>(k)];
            ASSERT_EQ(trigger.objects.size(), 1u);
            // The cast gives null if the trigger's object is not a template, which the next check
            // catches before the path is read.
            auto* popup = dynamic_cast<engine::Template*>(trigger.objects[0].value.get());
            ASSERT_NE(popup, nullptr) << k;
            EXPECT_EQ(popup->path(),
                      "templates/ui/popups/atomic/Popup_Atomic_" + std::to_string(k) + ".json");
        }
    }
    EXPECT_EQ(found, expected);
    // Each numbered popup plays its own number.
    for (int k = 0; k < 10; ++k) {
        // The path above only shows that the right template is named. Making the popup shows that
        // the number stored in it is the same k.
        auto made =
            scenes().Instantiate("templates/ui/popups/atomic/Popup_Atomic_" + std::to_string(k) + ".json");
        ASSERT_TRUE(made.ok()) << made.error();
        (*made)->SetActive(false);
        EXPECT_EQ((*made)->GetComponent<GamePopup_AtomicLock>()->_doorNum, k);
        engine::Object::Destroy(*made);
    }
}

// Check 19: the lab lock's lamps, its stand facing the panel and the leaves it slides.
TEST_F(FurnishedHouseTest, TheLabLockStandsBesideTheLabDoorWithSevenLamps) {
    auto locks = root->GetComponentsInChildren<Interactable_LabLock>(true);
    ASSERT_EQ(locks.size(), 1u);
    auto* lock = locks[0];
    // The lab lock must stand outside both layouts, so it is there whichever of them is in use.
    EXPECT_EQ(LayoutOf(lock->gameObject()), "");
    EXPECT_EQ(lock->_lights.size(), 7u);
    for (auto& lamp : lock->_lights)
        EXPECT_TRUE(lamp);
    ASSERT_TRUE(lock->_targetPoint && lock->_lockTargetPoint);
    // The stand and the panel share the same z and differ by 1.1 m in x, so looking along +X from
    // the stand meets the panel, 1.4 m higher than the feet. Moving one of the points means moving
    // the other.
    const glm::vec3 stand = lock->_targetPoint->position(), look = lock->_lockTargetPoint->position();
    EXPECT_LT(glm::distance(stand, glm::vec3(10.9f, -3.2f, 11.6f)), 0.01f);
    EXPECT_LT(glm::distance(look, glm::vec3(12.0f, -1.8f, 11.6f)), 0.01f);
    // Held at yaw 90 (+X), the player faces the panel.
    EXPECT_GT(look.x - stand.x, 0.5f);
    EXPECT_NEAR(look.z, stand.z, 0.01f);
    EXPECT_EQ(RoomOf(lock), "0_LabAnteroom");
    ASSERT_TRUE(lock->_doorLeft && lock->_doorRight);
    // The two leaves sit 0.45 m to each side of z = 13.5, the middle of the doorway, and the
    // abduction tube checked below stands on the same line. Their x of 12.0 is also that of the
    // panel.
    EXPECT_NEAR(lock->_doorLeft->position().z, 13.95f, 0.01f);
    EXPECT_NEAR(lock->_doorRight->position().z, 13.05f, 0.01f);
    EXPECT_NEAR(lock->_doorLeft->position().x, 12.0f, 0.01f);
    // There is one image for each possible number of needed slimes from 3 to 7; the highest
    // matches the seven lamps.
    for (auto* go :
         {lock->_slimesNeededImg_3.get(), lock->_slimesNeededImg_4.get(), lock->_slimesNeededImg_5.get(),
          lock->_slimesNeededImg_6.get(), lock->_slimesNeededImg_7.get()})
        EXPECT_NE(go, nullptr);
    EXPECT_EQ(lock->_ceilingDoors.size(), 2u);
    ASSERT_TRUE(lock->_abductionTube);
    EXPECT_LT(glm::distance(lock->_abductionTube->transform()->position(), glm::vec3(16.0f, -3.2f, 13.5f)),
              0.01f);
    EXPECT_TRUE(lock->_title && lock->_description);
}
