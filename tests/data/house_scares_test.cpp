// The scares and wandering props of the generated "FarmHouse": twelve events with their volumes
// (the door events in both layouts, each at its own layout's door), three groups with fourteen
// places and three secret places, and the nook with its planks, glow and reward.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/house/room.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/object_queries.h"
#include "engine/physics/box_collider.h"
#include "support/engine_fixture.h"
#include "world/interactables/one_time_reward.h"
#include "world/spooky/spooky_event_doors.h"
#include "world/spooky/spooky_event_particle_triggers.h"
#include "world/spooky/spooky_event_stay_trigger.h"
#include "world/wandering/wandering_props.h"

namespace {

// Inspects the loaded house's scare events and wandering props as data, without letting any of
// them run. The fixture loads the scene and offers two helpers: Under, which climbs a transform's
// parents, and ExpectVolume, which checks a trigger volume. The first test sorts the events by
// their concrete type and checks the references each type needs. The second follows the props from
// their groups to places, searchable and reward, and compares the searchables with those the rooms
// list.
class HouseScaresTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
    }
    // Climbs from t through its parents until it meets root. A transform counts as being under
    // itself, and a null t gives false.
    static bool Under(const engine::Transform* t, const engine::Transform* root) {
        for (; t; t = t->parent())
            if (t == root) return true;
        return false;
    }
    // The fatal checks here leave only this helper, not the test that called it, so a missing
    // volume is reported and the caller goes on to its next check.
    static void ExpectVolume(const TriggerObject* v, const std::string& who) {
        ASSERT_NE(v, nullptr) << who;
        EXPECT_TRUE(v->resettable()) << who;
        EXPECT_EQ(v->gameObject()->layer(), engine::Layers::NameToLayer("Trigger")) << who;
        auto* box = v->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << who;
        EXPECT_TRUE(box->isTrigger()) << who;
    }
};

TEST_F(HouseScaresTest, TwelveEventsEachWithItsVolumeAndTheDoorEventsAtTheirOwnLayoutsDoor) {
    std::set<std::string> ids;
    int doors = 0, stays = 0, particles = 0;
    // Passing true also finds events on inactive objects.
    for (auto* e : engine::FindObjectsOfType<SpookyEvent>(true)) {
        const std::string name = e->gameObject()->name();
        // Only the first four characters of the name identify an event, so copies of it in the two
        // layouts count once in the set, while the doors counter below counts each copy.
        ids.insert(name.substr(0, 4));
        ExpectVolume(e->_trigger.get(), name);
        if (auto* d = dynamic_cast<SpookyEvent_Doors*>(e)) {
            ++doors;
            ASSERT_NE(d->_door.get(), nullptr) << name;
            EXPECT_FALSE(d->_alternateTriggers.empty()) << name;
            EXPECT_NE(d->_animationOnActivate.get(), nullptr) << name;
            // Both in the same layout object.
            const engine::Transform* layout = e->transform()->parent()->parent();
            // The layout is taken as the event's grandparent. A door from the other layout has no
            // such ancestor and fails, even if its own settings are complete.
            EXPECT_TRUE(Under(d->_door->transform(), layout)) << name;
        } else if (auto* s = dynamic_cast<SpookyEvent_StayTrigger*>(e)) {
            ++stays;
            EXPECT_FALSE(s->_spookyEvents.empty()) << name;
            EXPECT_GT(s->_cooldownRange.x, 0.0f) << name;
        } else {
            if (auto* p = dynamic_cast<SpookyEvent_ParticleTriggers*>(e)) {
                ++particles;
                EXPECT_NE(p->_particles.get(), nullptr) << name;
            }
            // Reached by plain and particle events only; door and stay events are judged by their
            // own fields and get no probability check.
            EXPECT_GT(e->_triggerProbability, 0.0f) << name;
        }
    }
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(doors, 4) << "two door events in each of the two layouts";
    EXPECT_EQ(stays, 3);
    EXPECT_EQ(particles, 3);
}

TEST_F(HouseScaresTest, ThreeGroupsFourteenPlacesThreeSecretPlacesAndTheNook) {
    auto props = engine::FindObjectsOfType<WanderingProps>(true);
    ASSERT_EQ(props.size(), 1u);
    auto* wp = props[0];
    ASSERT_EQ(wp->_propGroups.size(), 3u);
    // Gathers each searchable that some room lists. The props' searchables and the nook's chest
    // must stay out of this set, which is tested by pointer further down.
    std::set<const Interactable_Searchable*> inRooms;
    for (auto* room : engine::FindObjectsOfType<Room>(true))
        for (auto& s : room->searchables())
            inRooms.insert(s.get());
    size_t places = 0;
    for (auto& g : wp->_propGroups) {
        const std::string name = g->gameObject()->name();
        // The minimum also makes sure that the first location exists, although the check itself
        // does not stop the test.
        EXPECT_GE(g->_propLocations.size(), 3u) << name;
        places += g->_propLocations.size();
        ASSERT_NE(g->_secretPropLocation.get(), nullptr) << name;
        EXPECT_TRUE(g->_secretPropLocation->gameObject()->activeSelf()) << name;
        // The starting place has to be the first entry of the list, not just one of its members.
        EXPECT_EQ(g->_startingPropLocation.get(), g->_propLocations[0].get()) << name;
        for (auto& l : g->_propLocations) {
            // The secret place must not be in the ordinary list, so the fourteen places counted at
            // the end leave the three secret ones out.
            EXPECT_NE(l.get(), g->_secretPropLocation.get()) << name;
            ExpectVolume(l->_trigger.get(), l->gameObject()->name());
        }
        ASSERT_NE(g->_prop.get(), nullptr) << name;
        auto* s = g->_prop->searchable();
        ASSERT_NE(s, nullptr) << name;
        // Searching a prop must neither bring the monster nor be used up after one search.
        EXPECT_FALSE(s->_canSpawnMonster) << name;
        EXPECT_FALSE(s->_oneTimeSearch) << name;
        EXPECT_EQ(inRooms.count(s), 0u) << name;
        EXPECT_NE(g->_transitionPrefab.get(), nullptr) << name;
        EXPECT_FLOAT_EQ(g->_transitionMinimumDistance, 7.0f) << name;
    }
    EXPECT_EQ(places, 14u);
    ASSERT_NE(wp->_secretColliderObject.get(), nullptr);
    ASSERT_NE(wp->_secretEffectsObject.get(), nullptr);
    EXPECT_FALSE(wp->_secretEffectsObject->activeSelf());
    EXPECT_FALSE(wp->_secretEventTriggers.empty());
    auto rewards = engine::FindObjectsOfType<OneTimeReward>(true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->_secretID, "secret_wandering_nook");
    // The cast gives null for an empty reference as well as for a reward of another type, so the
    // next check covers both.
    auto* chest = dynamic_cast<Interactable_Searchable*>(rewards[0]->_rewardObject.get());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->coins(), 30);
    EXPECT_EQ(inRooms.count(chest), 0u);
}

}  // namespace
