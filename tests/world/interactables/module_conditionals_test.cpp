// The conditions on multitool targets and the module pickup, with the player's multitool.
#include <gtest/gtest.h>

#include <memory>

#include "actors/multitool/multitool_fixture.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "world/interactables/conditional_breakables_cleared.h"
#include "world/interactables/conditional_cleared_slime_locks.h"
#include "world/interactables/conditional_has_module.h"
#include "world/interactables/conditional_slimes_cleared.h"
#include "world/interactables/interactable_multi_tool_module.h"
#include "world/module_objects/vacuumable_slime.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;

class ModuleConditionalsTest : public quarb_test::MultiToolFixture {
  protected:
    template <class T>
    T* Condition() {
        return engine::GameObject::Create("Condition")->AddComponent<T>();
    }
    Vacuumable_Slime* Slime() {
        auto* s = engine::GameObject::Create("Slime")->AddComponent<Vacuumable_Slime>();
        s->timeToVacuum = 0.1f;
        return s;
    }
    void Vacuum(ModuleObject_Vacuumable* v) {
        for (int i = 0; i < 12 && !v->vacuumComplete(); ++i) {
            v->Vacuuming(nullptr, 1.0f);
            Frames(1);
        }
    }
};

TEST_F(ModuleConditionalsTest, HasModuleInFreeRoamOnly) {
    auto* c = Condition<Conditional_HasModule>();
    c->_requiredModuleData = Data("ExHammer");
    EXPECT_FALSE(c->CheckConditional(actor));
    ASSERT_TRUE(Take("ExHammer"));
    EXPECT_TRUE(c->CheckConditional(actor));
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    EXPECT_FALSE(c->CheckConditional(actor));
    c->not_ = true;
    EXPECT_TRUE(c->CheckConditional(actor));
}

TEST_F(ModuleConditionalsTest, SlimesClearedCountsEachSlimeOnceAndRunsItsTriggersOnce) {
    auto* event = static_cast<GameEventData*>(
        eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/open.json"));
    int runs = 0;
    GameEventManager::AddListener(event,
                                  GameEvent::Bind(this, &runs, [&runs](const GameEventInfo&) { ++runs; }));
    auto* c = Condition<Conditional_SlimesCleared>();
    auto* a = Slime();
    auto* b = Slime();
    c->_vacuumables = {a, b, a};
    GameEventTrigger trigger;
    trigger.gameEventData = event;
    c->_eventsToTriggerOnCleared = {trigger};
    Frames(1);
    EXPECT_FALSE(c->CheckConditional(actor));
    Vacuum(a);
    Vacuum(b);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(c->CheckConditional(actor));
}

TEST_F(ModuleConditionalsTest, BreakablesAndSlimeLocksGoneCountAsCleared) {
    auto* breakables = Condition<Conditional_BreakablesCleared>();
    auto* boards = engine::GameObject::Create("Boards")->AddComponent<ModuleObject_Breakable>();
    boards->totalHP = 1;
    breakables->_breakables = {boards};
    auto* locks = Condition<Conditional_ClearedSlimeLocks>();
    auto* messageObject = engine::GameObject::Create("Message");
    locks->_slimeLights = {messageObject->AddComponent<ModuleObject_SlimeLight>()};
    Frames(1);
    EXPECT_FALSE(breakables->CheckConditional(actor));
    EXPECT_FALSE(locks->CheckConditional(actor));
    boards->CheckHit();
    engine::Object::DestroyImmediate(messageObject);
    EXPECT_TRUE(breakables->CheckConditional(actor));
    EXPECT_TRUE(locks->CheckConditional(actor));
    // An empty list is cleared too.
    EXPECT_TRUE(Condition<Conditional_BreakablesCleared>()->CheckConditional(actor));
}

class ModulePickupTest : public quarb_test::MultiToolFixture {
  protected:
    Interactable_MultiToolModule* Pickup(const char* id) {
        auto* go = scenes().Instantiate(std::string("templates/multitool/pickups/Pickup_") + id + ".json",
                                        glm::vec3(0, 0.5f, 1.2f), glm::quat(1, 0, 0, 0));
        return go ? go->GetComponent<Interactable_MultiToolModule>() : nullptr;
    }
};

TEST_F(ModulePickupTest, TakingItFillsASlotAndRemovesThePickup) {
    auto* pickup = Pickup("SlimeVac");
    ASSERT_NE(pickup, nullptr);
    pickup->Interact(actor);
    EXPECT_TRUE(tool->HasModule(Data("SlimeVac")));
    EXPECT_TRUE(pickup->gameObject()->destroyRequested());
}

TEST_F(ModulePickupTest, ItStaysWhileTheUseButtonIsHeldOrTheKindIsAlreadyHeld) {
    auto* held = Pickup("SlimeLight");
    system->useModule.UpdateButton(true);
    held->Interact(actor);
    EXPECT_FALSE(held->gameObject()->destroyRequested());
    system->useModule.UpdateButton(false);
    held->Interact(actor);
    ASSERT_TRUE(held->gameObject()->destroyRequested());
    Frames(kCooldownFrames);
    auto* twin = Pickup("SlimeLight");
    twin->Interact(actor);
    EXPECT_FALSE(twin->gameObject()->destroyRequested());
    EXPECT_TRUE(twin->GetComponent<engine::Collider>()->enabled());
}

}  // namespace
