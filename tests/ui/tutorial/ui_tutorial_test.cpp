/*
 * Small scenes built from JSON put the tutorial beside a cabinet and its two marks, and scripted
 * player actions then push it from hint to hint. Each table case sets the tutorial flag, loads the
 * scene, runs its steps and compares the hints, the marks, the completion events and the saved
 * flag. The flag has to be set before loading, because the tutorial acts on it as the scene
 * starts. Settings, the in-memory profile and the event counter are shared statics, so the fixture
 * prepares them anew for each test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "actors/multitool/multitool_fixture.h"
#include "engine/storage/player_prefs.h"
#include "systems/settings/settings.h"
#include "ui/tutorial/ui_tutorial.h"
#include "ui/tutorial/ui_tutorial_door.h"
#include "ui/tutorial/ui_tutorial_searchable.h"
#include "world/doors/interactable_cinematic_door.h"
#include "world/interactables/interactable_searchable.h"
#include "world/module_objects/door_lock_vacuumables.h"

namespace {

// Move, Look, Use and Swap go through the input system and the takes and the drop through the
// multitool, while the search and both door steps raise the game's events directly, so no real
// door is needed.
enum class Do { Move, Look, Search, TakeVac, TakeLight, DropSelected, Use, Swap, DoorUnlocked, DoorOpened };

// One row of the table: the flag at the start, the steps to run, and the state expected once the
// last step is over. Nothing is checked between the steps.
struct TutorialCase {
    const char* name;
    bool tutorialMode;
    std::vector<Do> steps;
    const char* hint;  // the hint on screen at the end ("" none)
    // A tutorial whose object is gone counts as ended too, and useComplete is compared only while
    // the tutorial still exists.
    bool ended, useComplete, searchMarkShown, doorMarkGone;
    int completedEvents;
};

// The tutorial with the game's hints over the player with its multitool, a marked cabinet and the
// door mark, on a profile kept in memory.
class TutorialTest : public quarb_test::MultiToolFixture {
  protected:
    void SetUp() override {
        MultiToolFixture::SetUp();
        // The profile is opened before the settings are initialised, so that they load from and
        // save to memory and not to a player's profile.
        engine::PlayerPrefs::OpenInMemory();
        Settings::Initialize();
        Settings::CreateDefaults();
        UI_Tutorial_Door::tutorialCompletedEvent().AddListener(&Completed);
        // The counter is static and outlives the fixture, so without this reset it would carry
        // events over from an earlier test.
        completed() = 0;
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        MultiToolFixture::TearDown();
    }
    // The listener is a plain function that cannot capture the fixture, so its count lives in a
    // static that both can reach.
    static int& completed() {
        static int n = 0;
        return n;
    }
    static void Completed() { ++completed(); }

    void Load() {
        // Parent 1 is the id of the "Hints" object in the scene below, so each hint appears as its
        // child and Hints() can read it there. For example, step("MoveHint") names
        // templates/ui/tutorial/MoveHint.json.
        auto step = [](const char* hint) {
            return engine::Json{{"UI", std::string("templates/ui/tutorial/") + hint + ".json"},
                                {"parent", 1}};
        };
        // Ids link the objects: 1 is the parent of the hints, and 2 is the cabinet that the search
        // mark points to.
        engine::Json doc = {
            {"objects",
             {{{"id", 1}, {"name", "Hints"}},
              {{"name", "Tutorial"},
               {"components",
                {{{"type", "UI_Tutorial"},
                  {"_moveTut", step("MoveHint")},
                  {"_aimTut", step("AimHint")},
                  {"_interactTut", step("SearchHint")},
                  {"_useTut", step("UseHint")},
                  {"_doorTut", step("DoorHint")},
                  {"_swapTut", step("SwapHint")},
                  {"_vacData", "assets/multitool/SlimeVac.json"}}}}},
              {{"id", 2}, {"name", "Cabinet"}, {"components", {{{"type", "Interactable_Searchable"}}}}},
              {{"name", "SearchMark"},
               {"components", {{{"type", "UI_Tutorial_Searchable"}, {"_searchable", 2}}}}},
              {{"name", "DoorMark"}, {"components", {{{"type", "UI_Tutorial_Door"}}}}}}}};
        auto scene = scenes().LoadSceneFromJson("Tutorial", doc, "tutorial.json");
        ASSERT_TRUE(scene.ok()) << scene.error();
        for (auto& go : (*scene)->objects()) {
            if (go->name() == "Hints") hints = go.get();
            if (go->name() == "Cabinet") cabinet = go->GetComponent<Interactable_Searchable>();
            if (go->name() == "SearchMark") searchMark = go.get();
            if (go->name() == "DoorMark") doorMark = go.get();
            // The tutorial is found by its component, the other objects by the names given in the
            // scene above.
            if (auto* t = go->GetComponent<UI_Tutorial>()) tutorial = t;
        }
        // The components get a frame to start before the first step acts on them.
        Frames(1);
    }
    void Run(Do step) {
        switch (step) {
            case Do::Move:
                // The axis is held for one frame and then released, so that a later step is not
                // taken for more movement.
                system->moveAxis.setAxisRaw({0, 1});
                Frames(1);
                system->moveAxis.setAxisRaw({0, 0});
                break;
            case Do::Look:
                system->cameraAxis.setAxisRaw({1, 0});
                Frames(1);
                system->cameraAxis.setAxisRaw({0, 0});
                break;
            case Do::Search:
                cabinet->interactedEvent.Invoke();
                break;
            case Do::TakeVac:
                EXPECT_TRUE(Take("SlimeVac"));
                break;
            case Do::TakeLight:
                EXPECT_TRUE(Take("SlimeLight"));
                break;
            case Do::DropSelected:
                // The module lands a little in front of the player, and the cooldown has to run
                // out before a following step can take it again.
                tool->DropSelectedModule({0, 0.5f, 1.2f});
                Frames(kCooldownFrames);
                break;
            case Do::Use:
                Press(system->useModule);
                break;
            case Do::Swap:
                Press(system->swapModule);
                break;
            case Do::DoorUnlocked:
                // The lock passed along is null, so the door hint must come from the event alone.
                DoorLock_Vacuumables::doorUnlockedEvent().Invoke(nullptr);
                break;
            case Do::DoorOpened:
                Interactable_CinematicDoor::doorOpenedEvent().Invoke();
                break;
        }
        // One more frame after each step lets the tutorial react before the next step or the
        // checks.
        Frames(1);
    }
    // The hints on screen, by name.
    std::vector<std::string> Hints() const {
        // A hint on its way out can still be a child until it is destroyed, so it is skipped. Two
        // live hints would give two names and fail against the single one expected.
        std::vector<std::string> names;
        for (auto* child : hints->transform()->children())
            if (!child->gameObject()->destroyRequested()) names.push_back(child->gameObject()->name());
        return names;
    }

    // These are Refs because the test asks whether the objects still exist: the front door removes
    // its mark, and a finished tutorial may be gone.
    engine::Ref<engine::GameObject> hints, searchMark, doorMark;
    engine::Ref<Interactable_Searchable> cabinet;
    engine::Ref<UI_Tutorial> tutorial;
};

// GoogleTest finds this function by argument lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << c.name;
}

using D = Do;
// clang-format off
const TutorialCase kCases[] = {
    // name, tutorialMode, steps, hint, ended, useComplete, searchMarkShown, doorMarkGone, completedEvents
    {"off: nothing shows, the flag is saved", false, {}, "", true, false, false, false, 0},
    {"move, look: the search step marks the cabinet", true, {D::Move, D::Look}, "SearchHint", false, false, true, false, 0},
    {"the search ends its step; the module found asks for use", true, {D::Move, D::Look, D::Search, D::TakeVac}, "UseHint", false, false, false, false, 0},
    {"the vacuum again after the use step teaches no swap", true, {D::TakeVac, D::Use, D::DropSelected, D::TakeVac}, "", false, true, false, false, 0},
    {"another module teaches the swap, the next change ends it all", true, {D::TakeVac, D::Use, D::TakeLight, D::Swap}, "", true, true, false, false, 0},
    {"a second module during the use hint shows it again", true, {D::TakeVac, D::TakeLight}, "UseHint", false, true, false, false, 0},
    {"a slime door lock interrupts with the door hint", true, {D::Move, D::DoorUnlocked}, "DoorHint", false, false, false, false, 0},
    {"the front door completes the tutorial after its hint", true, {D::DoorUnlocked, D::DoorOpened}, "", false, false, false, true, 1},
    {"the front door completes the tutorial without its hint", true, {D::DoorOpened}, "MoveHint", false, false, false, true, 1},
};
// clang-format on

class TutorialStepsTest : public TutorialTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialStepsTest, FollowWhatThePlayerDoes) {
    const TutorialCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // This must come before Load, or the "off" case would start with the default flag and show a
    // hint.
    Settings::data.tutorialMode = c.tutorialMode;
    Load();
    for (Do step : c.steps)
        Run(step);
    // An empty hint text stands for no hint at all, so it becomes an empty list and not a list
    // holding one empty name.
    const std::vector<std::string> expected =
        *c.hint ? std::vector<std::string>{c.hint} : std::vector<std::string>{};
    EXPECT_EQ(Hints(), expected);
    EXPECT_EQ(!tutorial || tutorial->ended(), c.ended);
    if (tutorial) {
        EXPECT_EQ(tutorial->_useTut.complete, c.useComplete);
    }
    EXPECT_EQ(searchMark && searchMark->activeSelf(), c.searchMarkShown);
    EXPECT_EQ(!doorMark, c.doorMarkGone);
    EXPECT_EQ(completed(), c.completedEvents);
    // Ended: the flag is cleared and saved, so the tutorial does not run again.
    EXPECT_EQ(Settings::data.tutorialMode, !c.ended);
    // The stored text is searched, not only the value in memory, so a flag that was cleared but
    // never saved fails. In cases that have not ended, the false flag must be absent from the
    // profile.
    EXPECT_EQ(engine::PlayerPrefs::GetString("settings").find("\"tutorialMode\":false") != std::string::npos,
              c.ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialStepsTest, ::testing::ValuesIn(kCases));

// The steps match the case that shows the mark, except that the cabinet was searched beforehand.
// The hint must still appear, without the mark. The flag is not set here, so the test relies on
// the defaults turning the tutorial on.
TEST_F(TutorialTest, TheSearchMarkStaysHiddenOverFurnitureSearchedBefore) {
    Load();
    cabinet->interactedEvent.Invoke();  // no listener yet
    // Interact makes the cabinet itself count as searched, which the tutorial can find out later
    // although it was not listening at the time.
    cabinet->Interact(actor);
    Run(Do::Move);
    Run(Do::Look);
    EXPECT_FALSE(searchMark->activeSelf());
    EXPECT_EQ(Hints(), std::vector<std::string>{"SearchHint"});
}

}  // namespace
