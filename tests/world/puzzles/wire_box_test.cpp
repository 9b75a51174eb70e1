// The wire doors: the box from its template (a cover and four wires), the lamps and door of its
// receiver, the verdict's timings, and the faults of bad data and of cuts at the wrong time.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "support/door_level_fixture.h"
#include "world/doors/door_codes.h"
#include "world/doors/looping_alarm.h"
#include "world/puzzles/interactable_wire_box_door.h"
#include "world/puzzles/module_object_wire_box.h"
#include "world/puzzles/module_object_wire_controller.h"
#include "world/puzzles/unlock_receiver_wire_code.h"

namespace {

// Builds wire doors from their templates, cuts wires and steps frames to check what follows at
// each moment. The doors are made first, then the codes are generated, which fills the wires, then
// the cover is opened, because a cut behind a closed cover is ignored. Time is counted in frames,
// 60 to the second: a cut gets its verdict at about frame 60, and a wrong one shuts the cover
// then, starts the alarm at about 120 and frees the cover at about 480. The checks sit a few
// frames either side of these marks.
constexpr int kSecond = 60;  // frames

// Holds the makers and probes that the tests share. The makers return raw pointers to components
// that belong to the scene, so these are good only until the next TearDown.
class WireBoxTest : public quarb_test::DoorLevelTest {
  protected:
    struct WireDoor {
        Interactable_Door* door = nullptr;
        ModuleObject_WireBox* box = nullptr;
        UnlockReceiver_WireCode* lamps = nullptr;
    };

    // An instance of a template whose fields are set before it wakes.
    template <class T>
    T* Made(const char* path, const std::function<void(T*)>& set = {}) {
        // The parent is switched off before the template is instantiated, so the new components do
        // not wake until `set` has filled their fields. Switching the holder on at the end wakes
        // them with those values.
        auto* holder = engine::GameObject::Create("Holder");
        holder->SetActive(false);
        auto made = scenes().Instantiate(path, holder->transform());
        EXPECT_TRUE(made.ok()) << made.error();
        // The expectation above does not stop the test, so a failed load must return here before
        // the result is used.
        if (!made.ok()) return nullptr;
        auto* t = (*made)->GetComponent<T>();
        if (set) set(t);
        holder->SetActive(true);
        return t;
    }
    // A wire door: its box and its lamps on `door` (a second door of its own when none is
    // given), made before the codes are generated as in a level.
    WireDoor Make(int number, Interactable_Door* door = nullptr,
                  const std::function<void(ModuleObject_WireBox*)>& set = {}) {
        // Own doors stand 3 units apart along z, so door 0 is at 20 and door 4 at 32, and several
        // can share one scene.
        if (!door) {
            auto* go = engine::GameObject::Create("Door" + std::to_string(number));
            go->transform()->setPosition({0, 0, 20.0f + 3.0f * static_cast<float>(number)});
            door = go->AddComponent<Interactable_Door>();
            door->_lockedAtStart = true;
        }
        WireDoor w;
        w.door = door;
        // The number is set before the caller's `set` runs, so a test can still change any field
        // of the box, and both come before the box wakes.
        w.box = Made<ModuleObject_WireBox>("templates/puzzles/WireBox.json", [&](ModuleObject_WireBox* b) {
            b->_doorNumber = number;
            if (set) set(b);
        });
        w.lamps = Made<UnlockReceiver_WireCode>("templates/puzzles/WireDoorLamps.json",
                                                [&](UnlockReceiver_WireCode* r) {
                                                    r->_doorNumber = number;
                                                    r->_door = door;
                                                });
        return w;
    }
    // The frame comes first so that the new boxes and receivers have been through one before the
    // codes go out. The wires are filled during the call itself; the tests read them straight
    // after it.
    void Generate() {
        Frames(1);
        DoorCodes::GenerateDoorCodes();
    }
    // Finds the first uncut wire whose index matches the door's code, or with `right` false the
    // first that does not. With code 2, `right` picks wire 2 and otherwise wire 0, or wire 1 once
    // 0 is cut. Gives nullptr when no such wire is left. The door number indexes the codes
    // unchecked, so it must be in range.
    static ModuleObject_WireController* Wire(ModuleObject_WireBox* box, bool right) {
        const int code = DoorCodes::wireCodes()[static_cast<size_t>(box->doorNumber())];
        for (auto& w : box->_wireControllers)
            if ((w->wireIndex() == code) == right && !w->cut()) return w.get();
        return nullptr;
    }
    // Each use toggles the cover, so two in a row close and reopen it. A cover that is not
    // interactable ignores the call.
    static void UseCover(ModuleObject_WireBox* box) { box->_wireboxDoor->Interact(nullptr); }
    static glm::vec4 Emission(const engine::Ref<engine::Renderer>& r) {
        return r->material()->GetColor("_EmissionColor");
    }
    // Both halves must hold, green on and red off, so a false result also covers a box that is
    // only half switched. Only the first light of each colour is read.
    static bool BoxLit(ModuleObject_WireBox* box) {
        return Emission(box->_greenLights[0]) == box->_greenColorOn &&
               Emission(box->_redLights[0]) == box->_redColorOff;
    }
    // The receiver's green lamp is the bright one.
    static bool LampsLit(UnlockReceiver_WireCode* lamps) {
        // Lamps are compared in pairs, the green channel of one with the red channel of the other,
        // so no set colours are needed. An equal pair counts as unlit, and there must be at least
        // as many red lamps as green.
        for (size_t i = 0; i < lamps->_greenLights.size(); ++i)
            if (Emission(lamps->_greenLights[i]).y <= Emission(lamps->_redLights[i]).x) return false;
        return true;
    }
    static int Active(ModuleObject_WireBox* box) {
        int n = 0;
        for (auto& w : box->_wireControllers)
            n += w->wireActive();
        return n;
    }
    // Counts starts, not alarms now sounding, so the number stays up after an alarm has ended.
    int AlarmsStarted() {
        return static_cast<int>(audio_->nullBackend()
                                    ->RecordsOf(engine::AudioRecord::Kind::Start, "event:/SFX/World/Alarm")
                                    .size());
    }
};

TEST_F(WireBoxTest, TheBoxGivesItsFourWiresTheDoorsSetEachSymbolOnce) {
    auto w = Make(3, AddDoor(true));
    Generate();
    ASSERT_EQ(w.box->_wireControllers.size(), 4u);
    std::set<int> codes;
    std::set<const void*> symbols;
    for (auto& wire : w.box->_wireControllers) {
        EXPECT_TRUE(wire->populated());
        codes.insert(wire->wireIndex());
        symbols.insert(wire->_symbol->sprite.get());
        EXPECT_EQ(wire->_symbol->sprite, w.box->_symbolDatabase->ReturnSymbol(3, wire->wireIndex()));
    }
    // Four wires and four different indices together mean that no index is used twice.
    EXPECT_EQ(codes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(symbols.size(), 4u);
    EXPECT_FALSE(BoxLit(w.box));
    EXPECT_FALSE(LampsLit(w.lamps));
}

TEST_F(WireBoxTest, TheRightWireFirstLightsTheBoxAndOpensTheDoorAfterTheWait) {
    auto w = Make(1, AddDoor(true));
    Generate();
    UseCover(w.box);
    EXPECT_TRUE(w.box->open());
    // Drains the sounds made so far, the cover's among them, so that the next call returns the cut
    // alone.
    Played();
    Wire(w.box, true)->CutWire();
    EXPECT_EQ(Played(), (std::vector<std::string>{"event:/SFX/World/WireBox/Cut"}));
    // 58 frames fall just short of the 1 s verdict; the 3 that follow make 61 and pass it.
    Frames(kSecond - 2);
    EXPECT_FALSE(w.box->solved());
    EXPECT_TRUE(w.door->locked());
    Frames(3);
    EXPECT_TRUE(w.box->solved());
    EXPECT_TRUE(BoxLit(w.box));
    EXPECT_TRUE(DoorCodes::wireDoorsUnlocked()[1]);
    EXPECT_FALSE(w.door->locked());
    EXPECT_TRUE(w.door->open);
    EXPECT_TRUE(LampsLit(w.lamps));
    EXPECT_EQ(AlarmsStarted(), 0);
    // Solved for good: the cover still works, and a later wrong cut changes nothing.
    UseCover(w.box);
    UseCover(w.box);
    Wire(w.box, false)->CutWire();
    // A failing verdict would shut the cover at about frame 60, so finding it open after 62 shows
    // that the late cut was not judged.
    Frames(kSecond + 2);
    EXPECT_TRUE(w.box->open());
    EXPECT_EQ(AlarmsStarted(), 0);
}

TEST_F(WireBoxTest, AWrongWireClosesTheCoverThenSoundsTheAlarmWhileTheCoverIsDead) {
    auto w = Make(2, AddDoor(true));
    Generate();
    UseCover(w.box);
    // The pointer is kept because Wire() skips cut wires and could not find this one again.
    auto* wrong = Wire(w.box, false);
    wrong->CutWire();
    Frames(kSecond - 2);
    EXPECT_TRUE(w.box->open());
    Frames(3);  // the verdict at 1 s: the cover shuts and dies
    EXPECT_FALSE(w.box->open());
    EXPECT_FALSE(w.box->_wireboxDoor->_interactable);
    EXPECT_EQ(AlarmsStarted(), 0);
    Frames(kSecond);  // the alarm 1 s later
    EXPECT_EQ(AlarmsStarted(), 1);
    EXPECT_TRUE(w.box->_loopingAlarm->playing());
    UseCover(w.box);
    EXPECT_FALSE(w.box->open()) << "the cover cannot be used while the alarm sounds";
    // 58 + 3 + 60 + 356 makes 477 frames since the cut, just short of the 480 at which the cover
    // comes back. The 6 below make 483.
    Frames(6 * kSecond - 4);
    EXPECT_FALSE(w.box->_wireboxDoor->_interactable);
    Frames(6);
    EXPECT_TRUE(w.box->_wireboxDoor->_interactable);
    EXPECT_FALSE(w.box->verdictPending());
    // The cover has to be open for the count of active wires to mean anything: 4 less the cut one
    // gives 3.
    UseCover(w.box);
    EXPECT_TRUE(wrong->cut());
    EXPECT_FALSE(wrong->wireActive()) << "a cut wire stays cut";
    EXPECT_EQ(Active(w.box), 3);
    EXPECT_TRUE(w.door->locked());
    EXPECT_FALSE(LampsLit(w.lamps));
}

TEST_F(WireBoxTest, WiresCanBeCutOnlyWhileTheCoverIsOpen) {
    auto w = Make(0, AddDoor(true));
    Generate();
    EXPECT_EQ(Active(w.box), 0) << "behind the closed cover";
    Wire(w.box, true)->CutWire();
    // Only one wire matches the code and Wire() skips cut ones, so a null result would mean that
    // the cut had gone through.
    EXPECT_FALSE(Wire(w.box, true) == nullptr) << "not cut";
    UseCover(w.box);
    EXPECT_EQ(Active(w.box), 4);
    UseCover(w.box);
    EXPECT_EQ(Active(w.box), 0);
    Wire(w.box, true)->CutWire();
    Frames(kSecond + 2);
    EXPECT_FALSE(w.box->solved());
    UseCover(w.box);
    Wire(w.box, true)->CutWire();
    Frames(kSecond + 2);
    EXPECT_TRUE(w.box->solved());
}

TEST_F(WireBoxTest, LabelsReadOneToFiveForDoorNumbersZeroToFour) {
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(d);
        auto w = Make(d);
        // Labels depend on the door number alone, so one frame is enough and no codes are
        // generated.
        Frames(1);
        EXPECT_EQ(w.box->_doorNumberText->text, std::to_string(d + 1));
        ASSERT_EQ(w.lamps->_doorNumberTexts.size(), 2u) << "a label on each face";
        for (auto& t : w.lamps->_doorNumberTexts)
            EXPECT_EQ(t->text, std::to_string(d + 1));
    }
}

// Faults and bad data: each row sets up a case and checks that nothing hangs, the log says what
// is wrong, and no door is lost or opened by mistake.
TEST_F(WireBoxTest, FaultsAndBadData) {
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"more than four wires: four are used, logged",
         [this] {
             // The template's four wires become five before the box wakes, and the box trims its
             // own list back to 4.
             auto w = Make(0, nullptr, [](ModuleObject_WireBox* b) {
                 b->_wireControllers.push_back(
                     b->_wireControllers[0]->gameObject()->AddComponent<ModuleObject_WireController>());
             });
             Generate();
             EXPECT_TRUE(engine::Log::CapturedContains("only the first 4 are used"));
             EXPECT_EQ(w.box->_wireControllers.size(), 4u);
             for (auto& wire : w.box->_wireControllers)
                 EXPECT_TRUE(wire->populated());
         }},
        {"a second code generation clears the wires first",
         [this] {
             auto w = Make(1);
             Generate();
             UseCover(w.box);
             Wire(w.box, false)->CutWire();
             // No frame runs between the cut and this call, so the wires must be reset and the
             // pending verdict dropped within the call itself.
             DoorCodes::GenerateDoorCodes();
             std::set<int> codes;
             for (auto& wire : w.box->_wireControllers) {
                 EXPECT_FALSE(wire->cut());
                 codes.insert(wire->wireIndex());
             }
             EXPECT_EQ(codes.size(), 4u);
             EXPECT_FALSE(w.box->verdictPending());
             EXPECT_EQ(Active(w.box), 4) << "the cover is still open";
         }},
        {"wires are dead while a verdict is pending",
         [this] {
             auto w = Make(2);
             Generate();
             UseCover(w.box);
             Wire(w.box, false)->CutWire();
             EXPECT_EQ(Active(w.box), 0);
             auto* right = Wire(w.box, true);
             // The right wire is uncut, so Wire() still finds it, but it is inactive and the cut
             // does nothing.
             right->CutWire();
             EXPECT_FALSE(right->cut());
             UseCover(w.box);
             UseCover(w.box);  // closed and opened again while pending
             EXPECT_EQ(Active(w.box), 0);
         }},
        {"a right wire cut during a pending verdict still opens the door",
         [this] {
             auto w = Make(3);
             Generate();
             UseCover(w.box);
             Wire(w.box, false)->CutWire();
             Frames(10);
             // The wires are dead during the verdict and CutWire() would be ignored, so the choice
             // is handed straight to the box.
             w.box->WireSelected(DoorCodes::wireCodes()[3]);
             // The failure ends at about frame 480 and the queued verdict falls at about 540; 10 +
             // 545 makes 555, which leaves 15 to spare.
             Frames(9 * kSecond + 5);  // the failure runs out (8 s), then the right wire's verdict
             EXPECT_TRUE(w.box->solved());
             EXPECT_TRUE(w.door->open);
         }},
        {"a receiver opens only for its own door number",
         [this] {
             auto a = Make(0), b = Make(1);
             Generate();
             // Generates new codes until both doors share one, so that only the door number can
             // tell them apart. After 100 tries without a match the ASSERT below ends this row.
             for (int i = 0; i < 100 && DoorCodes::wireCodes()[0] != DoorCodes::wireCodes()[1]; ++i)
                 DoorCodes::GenerateDoorCodes();
             ASSERT_EQ(DoorCodes::wireCodes()[0], DoorCodes::wireCodes()[1]);
             UseCover(a.box);
             Wire(a.box, true)->CutWire();
             Frames(kSecond + 2);
             EXPECT_TRUE(a.door->open);
             EXPECT_TRUE(b.door->locked()) << "the same wire code, another door";
             EXPECT_FALSE(LampsLit(b.lamps));
             EXPECT_FALSE(DoorCodes::wireDoorsUnlocked()[1]);
         }},
        {"a wire door number outside 0-4 is logged and stays locked",
         [this] {
             auto w = Make(5);
             Generate();
             Frames(1);
             EXPECT_TRUE(engine::Log::CapturedContains("wire door number 5 is outside 0-4"));
             for (auto& wire : w.box->_wireControllers)
                 EXPECT_FALSE(wire->populated());
             // Unlocking a number out of range must do nothing, even though a receiver with that
             // number exists.
             DoorCodes::UnlockWireCode(5);
             EXPECT_TRUE(w.door->locked());
         }},
        {"no symbol database is logged and the box stays locked",
         [this] {
             auto w = Make(4, nullptr, [](ModuleObject_WireBox* b) { b->_symbolDatabase = nullptr; });
             Generate();
             EXPECT_TRUE(engine::Log::CapturedContains("no _symbolDatabase; the door stays locked"));
             // Opening the cover would normally make four wires active, so 0 afterwards shows that
             // unfilled wires stay dead.
             UseCover(w.box);
             EXPECT_EQ(Active(w.box), 0);
         }},
        {"a set without the door's symbols is logged and the box stays locked",
         [this] {
             // The asset database takes ownership, and the raw pointer stays for filling the set
             // and for the lambda below.
             auto* db = static_cast<WireBox_SymbolDatabase*>(eng().assets().Add(
                 std::make_unique<WireBox_SymbolDatabase>(), "assets/test/no_symbols.json"));
             // One set gives door 0 an entry of its own, but one with no symbols in it.
             db->_symbolSets.resize(1);
             auto w = Make(0, nullptr, [db](ModuleObject_WireBox* b) { b->_symbolDatabase = db; });
             Generate();
             EXPECT_TRUE(engine::Log::CapturedContains("has no symbol; the door stays locked"));
             UseCover(w.box);
             EXPECT_EQ(Active(w.box), 0);
         }},
        {"waits at or below zero are logged and pass at once",
         [this] {
             auto w = Make(0, nullptr, [](ModuleObject_WireBox* b) {
                 b->_waitTime = 0.0f;
                 b->_failWaitTime = -2.0f;
             });
             Generate();
             EXPECT_TRUE(engine::Log::CapturedContains("_failWaitTime is -2 s; it passes at once"));
             EXPECT_TRUE(engine::Log::CapturedContains("_waitTime is 0 s"));
             UseCover(w.box);
             Wire(w.box, false)->CutWire();
             // The verdict, the closing and the whole failure wait fit in 2 frames here, where
             // they normally take about 480.
             Frames(2);
             EXPECT_FALSE(w.box->open());
             EXPECT_TRUE(w.box->_wireboxDoor->_interactable);
             EXPECT_FALSE(w.box->verdictPending());
             UseCover(w.box);
             Wire(w.box, true)->CutWire();
             Frames(2);
             EXPECT_TRUE(w.door->open);
         }},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // gtest has already called SetUp() for this test, so each row first tears that state down
        // and builds a new one. The last row's state is left for gtest's own TearDown(). Capture
        // starts after SetUp(), so only the row's own messages are searched.
        TearDown();
        SetUp();
        engine::Log::StartCapture();
        row.run();
        engine::Log::StopCapture();
    }
}

}  // namespace
