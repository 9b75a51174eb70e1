// The interactable base: conditions and their inversion, the trigger list's once rule, the
// padlock, the secret passage, the game-events object and the outline highlight.
#include "world/interactables/interactable.h"

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/game_state.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/render/shader.h"
#include "support/engine_fixture.h"
#include "systems/difficulty/chapter_database.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_keypad.h"
#include "world/interactables/conditional.h"
#include "world/interactables/conditional_keypad.h"
#include "world/interactables/conditional_lock_picked.h"
#include "world/interactables/conditional_wire_unlocked.h"
#include "world/interactables/highlight_outline.h"
#include "world/interactables/interactable_game_events.h"
#include "world/interactables/interactable_lock.h"
#include "world/interactables/interactable_secret_passage.h"
#include "world/lighting/lighting_setup_data.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;
using State = GameState::State;
using Sub = GameState::GameplaySubstate;

class InteractableTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        event = static_cast<GameEventData*>(
            eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/used.json"));
        GameEventManager::AddListener(event,
                                      GameEvent::Bind(this, &runs, [this](const GameEventInfo&) { ++runs; }));
    }
    template <class T = Interactable>
    T* Make(const char* name = "Thing") {
        auto* t = engine::GameObject::Create(name)->AddComponent<T>();
        GameEventTrigger trigger;
        trigger.gameEventData = event;
        t->_gameEventTriggers = {trigger};
        return t;
    }
    static void SetState(State s, Sub sub) {
        GameState::gameState = s;
        GameState::gameplaySubstate = sub;
    }

    GameEventData* event = nullptr;
    int runs = 0;
};

TEST_F(InteractableTest, ConditionsAndTheirInversionInEveryState) {
    struct Row {
        State state;
        Sub sub;
        bool base;  // the base conditional's answer; inverted it is the opposite
    };
    const Row rows[] = {{State::Gameplay, Sub::FreeRoam, true}, {State::Gameplay, Sub::Cinematic, false},
                        {State::Gameplay, Sub::UIPause, false}, {State::Gameplay, Sub::UINoPause, false},
                        {State::Menu, Sub::FreeRoam, false},    {State::Loading, Sub::FreeRoam, false}};
    auto* plain = Make("Plain");
    auto* guarded = Make("Guarded");
    auto* condition = guarded->gameObject()->AddComponent<Conditional>();
    guarded->_conditionals = {condition};
    auto* inverted = Make("Inverted");
    auto* notCondition = inverted->gameObject()->AddComponent<Conditional>();
    notCondition->not_ = true;
    inverted->_conditionals = {notCondition};
    for (const auto& r : rows) {
        SetState(r.state, r.sub);
        SCOPED_TRACE(testing::Message() << "state " << int(r.state) << ", sub-state " << int(r.sub));
        EXPECT_TRUE(plain->CanInteract(nullptr)) << "no conditionals: usable in every state";
        EXPECT_EQ(guarded->CanInteract(nullptr), r.base);
        EXPECT_EQ(inverted->CanInteract(nullptr), !r.base);
    }
}

TEST_F(InteractableTest, CodeConditionsPassOnceTheirLockOpensAKeypadsAlsoOutsideFreeRoam) {
    auto* host = engine::GameObject::Create("Door");
    auto* keypad = engine::GameObject::Create("Keypad")->AddComponent<Interactable_Keypad>();
    keypad->_doorNumber = 3;
    auto* byKeypad = host->AddComponent<Conditional_Keypad>();
    byKeypad->_keypad = keypad;
    byKeypad->_groupIndex = 1;
    auto* byLock = host->AddComponent<Conditional_LockPicked>();
    byLock->_doorNum = 6;
    auto* byWire = host->AddComponent<Conditional_WireUnlocked>();
    byWire->_doorNum = 2;
    Frames(1);
    DoorCodes::GenerateDoorCodes();
    struct Row {
        State state;
        Sub sub;
        bool opened;  // the locks are unlocked
        bool keypad, others;
    };
    const Row rows[] = {{State::Gameplay, Sub::FreeRoam, false, false, false},
                        {State::Gameplay, Sub::FreeRoam, true, true, true},
                        {State::Gameplay, Sub::Cinematic, true, true, false},
                        {State::Gameplay, Sub::UINoPause, true, true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "sub-state " << int(r.sub) << ", opened " << r.opened);
        if (r.opened && !byKeypad->unlocked()) {
            DoorCodes::UnlockDoor(3, 0);  // another group of the same code first: no effect
            EXPECT_FALSE(byKeypad->unlocked());
            DoorCodes::UnlockDoor(3, 1);
            DoorCodes::UnlockAtomicLock(6);
            DoorCodes::UnlockWireCode(2);
        }
        SetState(r.state, r.sub);
        EXPECT_EQ(byKeypad->CheckConditional(nullptr), r.keypad);
        EXPECT_EQ(byLock->CheckConditional(nullptr), r.others);
        EXPECT_EQ(byWire->CheckConditional(nullptr), r.others);
    }
}

TEST_F(InteractableTest, TheFirstFailingConditionalRefusesAndAGoneOneNoLongerCounts) {
    SetState(State::Gameplay, Sub::FreeRoam);
    auto* thing = Make();
    auto* pass = thing->gameObject()->AddComponent<Conditional>();
    auto* blockerObject = engine::GameObject::Create("Blocker");
    auto* fail = blockerObject->AddComponent<Conditional>();
    fail->not_ = true;
    thing->_conditionals = {pass, fail};
    EXPECT_FALSE(thing->CanInteract(nullptr));
    engine::Object::Destroy(blockerObject);
    Frames(1);
    EXPECT_TRUE(thing->CanInteract(nullptr));
}

TEST_F(InteractableTest, TheTriggerListRunsOnceOrOnEveryUse) {
    struct Row {
        bool once;
        int uses;
        int runs;
    };
    for (const Row r : {Row{true, 1, 1}, Row{true, 3, 1}, Row{false, 1, 1}, Row{false, 3, 3}}) {
        runs = 0;
        auto* thing = Make();
        thing->_triggerEventsOnce = r.once;
        for (int i = 0; i < r.uses; ++i)
            thing->Interact(nullptr);
        EXPECT_EQ(runs, r.runs) << "once " << r.once << ", uses " << r.uses;
    }
}

TEST_F(InteractableTest, TheGameEventsObjectRunsItsListOncePerUse) {
    struct Row {
        bool onlyOnce;
        bool eventsOnce;
        int uses;
        int runs;
    };
    const Row rows[] = {{true, true, 1, 1},  {true, true, 3, 1},  {false, true, 1, 1},
                        {false, true, 3, 3}, {true, false, 3, 1}, {false, false, 3, 3}};
    for (const auto& r : rows) {
        runs = 0;
        auto* thing = Make<Interactable_GameEvents>();
        thing->_triggerOnlyOnce = r.onlyOnce;
        thing->_triggerEventsOnce = r.eventsOnce;
        for (int i = 0; i < r.uses; ++i)
            thing->Interact(nullptr);
        EXPECT_EQ(runs, r.runs) << "only once " << r.onlyOnce << ", events once " << r.eventsOnce << ", uses "
                                << r.uses;
        EXPECT_TRUE(thing->triggered());
    }
}

TEST_F(InteractableTest, APadlockIsLockedFromItsFirstFrameAndOpensOnItsFirstUse) {
    auto* padlock = Make<Interactable_Lock>("Padlock");
    auto* shut = engine::GameObject::Create("Shut");
    auto* opened = engine::GameObject::Create("Opened");
    padlock->_lockedStateGO = shut;
    padlock->_unlockedStateGO = opened;
    engine::Log::StartCapture();
    Frames(1);
    EXPECT_TRUE(engine::Log::CapturedContains("lockstate = True"));
    EXPECT_TRUE(padlock->locked());
    EXPECT_TRUE(shut->activeSelf());
    EXPECT_FALSE(opened->activeSelf());
    padlock->Interact(nullptr);
    EXPECT_TRUE(engine::Log::CapturedContains("lockstate = False"));
    engine::Log::StopCapture();
    EXPECT_FALSE(padlock->locked());
    EXPECT_FALSE(shut->activeSelf());
    EXPECT_TRUE(opened->activeSelf());
    EXPECT_EQ(runs, 1) << "the first use runs the triggers too";
}

TEST_F(InteractableTest, TheSecretPassageOpensItsLinkWhenUsed) {
    auto* passage = Make<Interactable_SecretPassage>("Bookcase");
    auto* link = engine::GameObject::Create("Link")->AddComponent<engine::OffMeshLink>();
    link->setActivated(false);
    passage->_link = link;
    Frames(1);
    EXPECT_FALSE(link->activated());
    passage->Interact(nullptr);
    EXPECT_TRUE(link->activated());
    EXPECT_EQ(runs, 1);
}

TEST_F(InteractableTest, OutlinesFollowTheHighlightEachFrame) {
    auto* thing = Make();
    auto* outline = thing->gameObject()->AddComponent<Highlight_Outline>();
    auto* a = engine::GameObject::Create("OutlineA");
    auto* b = engine::GameObject::Create("OutlineB");
    a->transform()->SetParent(thing->transform());
    b->transform()->SetParent(thing->transform());
    outline->_outlineObjects = {a, b};
    Frames(1);
    EXPECT_FALSE(outline->highlighted());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    outline->EnableHighlight();
    engine::Object::Destroy(b);
    Frames(1);
    EXPECT_TRUE(a->activeSelf()) << "a gone outline object is passed over";
    outline->DisableHighlight();
    Frames(1);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(InteractableTest, SmoothNormalsShareOneNormalPerPosition) {
    const auto& cube = *engine::Mesh::Primitive(engine::PrimitiveType::Cube);
    auto normals = Highlight_Outline::SmoothNormals(cube);
    ASSERT_EQ(normals.size(), cube.vertices.size());
    for (size_t i = 0; i < normals.size(); ++i) {
        // Each cube corner is shared by three faces: the normal points out of the corner.
        glm::vec3 expected = glm::normalize(glm::sign(cube.vertices[i]));
        EXPECT_NEAR(glm::distance(normals[i], expected), 0.0f, 1e-5f) << "vertex " << i;
    }
    engine::Mesh lone;
    lone.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    lone.normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    auto smoothed = Highlight_Outline::SmoothNormals(lone);
    EXPECT_EQ(smoothed[0], glm::vec3(0, 1, 0)) << "a vertex alone at its position keeps its normal";
    EXPECT_NEAR(glm::distance(smoothed[1], glm::normalize(glm::vec3(1, 1, 0))), 0.0f, 1e-6f);
    EXPECT_EQ(smoothed[1], smoothed[2]);
}

class OutlineColourTest : public quarb_test::EngineTest {
    bool loadAssets() const override { return true; }
};

TEST_F(OutlineColourTest, OutlinesTakeTheFirstChaptersColourUntilLightingSetsOne) {
    engine::Shader::ResetGlobals();
    scenes().SetActiveScene(scenes().CreateScene("Test"));
    engine::GameObject::Create("A")->AddComponent<Highlight_Outline>();
    const glm::vec4 first = ChapterDatabase::instance()->chapters.front()->lightingData->outlineColor;
    EXPECT_EQ(engine::Shader::GetGlobalColor("_OutlineColor"), first);
    engine::Shader::SetGlobalColor("_OutlineColor", {1, 0, 0, 1});
    engine::GameObject::Create("B")->AddComponent<Highlight_Outline>();
    EXPECT_EQ(engine::Shader::GetGlobalColor("_OutlineColor"), glm::vec4(1, 0, 0, 1));
}

}  // namespace
