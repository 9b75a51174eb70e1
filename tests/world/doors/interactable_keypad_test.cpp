// The two keypads of a code door: who opens the door and sounds the alarm, what each shows, how
// long a failure lasts, and which popup exits free them.
#include "world/doors/interactable_keypad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/time.h"
#include "support/door_level_fixture.h"
#include "world/doors/door_codes.h"
#include "world/doors/looping_alarm.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;

class KeypadTest : public quarb_test::DoorLevelTest {
  protected:
    void SetUp() override {
        DoorLevelTest::SetUp();
        popupEvent = static_cast<GameEventData*>(
            eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/popup.json"));
        GameEventManager::AddListener(popupEvent,
                                      GameEvent::Bind(this, &popups, [this](const GameEventInfo& i) {
                                          popups.push_back(i.GetInt("Door") * 10 + i.GetInt("Group"));
                                      }));
    }
    struct Pair {
        Interactable_Door* door;
        Interactable_Keypad* a;
        Interactable_Keypad* b;
    };
    // A keypad with its three screens, letter and pin texts, an alarm and the full popup table
    // (trigger [d][g] raises the popup event with Door d and Group g).
    Interactable_Keypad* Keypad(const std::string& name, Interactable_Door* door, int number, int group,
                                float failWait = 4.0f) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(door->transform()->position() + glm::vec3(0.3f, 1.3f, 0));
        auto* k = go->AddComponent<Interactable_Keypad>();
        k->_door = door;
        k->_doorNumber = number;
        k->_groupIndex = group;
        k->_failWaitTime = failWait;
        for (const char* screen : {"Neutral", "Success", "Fail"}) {
            auto* s = engine::GameObject::Create(name + screen);
            s->transform()->SetParent(go->transform());
            (screen[0] == 'N'   ? k->_neutralScreen
             : screen[0] == 'S' ? k->_successScreen
                                : k->_failScreen) = s;
        }
        k->_letterText = engine::GameObject::Create(name + "Letter")->AddComponent<engine::ui::Text>();
        k->_pinCodeText = engine::GameObject::Create(name + "Pin")->AddComponent<engine::ui::Text>();
        auto* alarm = go->AddComponent<LoopingAlarm>();
        alarm->_alarmSFXString = "event:/SFX/World/Alarm";
        k->_loopingAlarm = alarm;
        for (int d = 0; d < 5; ++d)
            for (int g = 0; g < 3; ++g) {
                GameEventTrigger t;
                t.gameEventData = popupEvent;
                t.ints = {{"Door", d}, {"Group", g}};
                k->_doorKeypadPopups[static_cast<size_t>(d)].push_back(t);
            }
        return k;
    }
    Pair TwoSided(Interactable_Door* door, int number, int group) {
        auto* a = Keypad("KeypadA" + std::to_string(number) + std::to_string(group), door, number, group);
        auto* b = Keypad("KeypadB" + std::to_string(number) + std::to_string(group), door, number, group);
        a->_oppositeKeypad = b;
        b->_oppositeKeypad = a;
        return {door, a, b};
    }
    Interactable_Door* SecondDoor() {
        auto* go = engine::GameObject::Create("SecondDoor");
        go->transform()->setPosition({0, 0, 20});
        auto* d = go->AddComponent<Interactable_Door>();
        d->_lockedAtStart = true;
        return d;
    }
    static bool Showing(Interactable_Keypad* k, const engine::Ref<engine::GameObject>& screen) {
        return screen->activeSelf() && (screen == k->_neutralScreen || !k->_neutralScreen->activeSelf());
    }
    int DoorNoises() const {
        int n = 0;
        for (auto& h : heard())
            n += h.radius == 15.0f;
        return n;
    }
    int AlarmFrames() const {
        int n = 0;
        for (auto& h : heard())
            n += h.radius == 100.0f;
        return n;
    }
    int AlarmsStarted() {
        return static_cast<int>(audio_->nullBackend()
                                    ->RecordsOf(engine::AudioRecord::Kind::Start, "event:/SFX/World/Alarm")
                                    .size());
    }
    void Generate() {
        Frames(1);
        DoorCodes::GenerateDoorCodes();
    }

    GameEventData* popupEvent = nullptr;
    std::vector<int> popups;
};

TEST_F(KeypadTest, ARightCodeOpensTheDoorOnceAndBothSidesShowIt) {
    struct Row {
        const char* side;  // whose popup is open: "a", "b" or none
    };
    for (const Row r : {Row{"a"}, Row{"b"}, Row{""}}) {
        SCOPED_TRACE(std::string("side ") + r.side);
        SetUp();
        auto* door = AddDoor(true);
        auto pair = TwoSided(door, 2, 0);
        Generate();
        for (auto* k : {pair.a, pair.b}) {
            EXPECT_TRUE(Showing(k, k->_neutralScreen));
            EXPECT_EQ(k->_letterText->text, DoorCodes::doorCodes()[2]->idLetter);
            EXPECT_TRUE(k->_pinCodeText->text.empty());
        }
        if (r.side[0] == 'a') pair.a->Interact(nullptr);
        if (r.side[0] == 'b') pair.b->Interact(nullptr);
        EXPECT_EQ(popups, r.side[0] ? std::vector<int>{20} : std::vector<int>{});
        DoorCodes::UnlockDoor(2, 0);
        EXPECT_TRUE(door->open);
        EXPECT_FALSE(door->locked());
        EXPECT_EQ(DoorNoises(), 1) << "opened once, never shut again";
        for (auto* k : {pair.a, pair.b}) {
            EXPECT_TRUE(Showing(k, k->_successScreen));
            EXPECT_EQ(k->_pinCodeText->text, DoorCodes::doorCodes()[2]->code);
        }
        Frames(2);
        EXPECT_FALSE(pair.a->active());
        EXPECT_FALSE(pair.b->active());
        popups.clear();
        pair.a->Interact(nullptr);
        EXPECT_TRUE(popups.empty()) << "a solved keypad opens no popup";
    }
}

TEST_F(KeypadTest, AWrongCodeSoundsOneAlarmForTheFailWaitThatASecondDoesNotExtend) {
    auto* door = AddDoor(true);
    auto pair = TwoSided(door, 1, 1);
    Generate();
    pair.b->Interact(nullptr);
    engine::Log::StartCapture();
    DoorCodes::KeypadFail(1, 1);
    EXPECT_TRUE(engine::Log::CapturedContains("FailRoutine start"));
    EXPECT_EQ(AlarmsStarted(), 1) << "one failure, one alarm";
    for (auto* k : {pair.a, pair.b}) {
        EXPECT_TRUE(Showing(k, k->_failScreen));
        EXPECT_FALSE(k->interactable());
    }
    Frames(60);
    DoorCodes::KeypadFail(1, 1);
    Frames(60 * 3 - 5);
    EXPECT_FALSE(engine::Log::CapturedContains("FailRoutine end"));
    Frames(10);
    EXPECT_EQ(engine::Log::CapturedCount("FailRoutine end"), 2);
    engine::Log::StopCapture();
    EXPECT_NEAR(AlarmFrames(), 240, 1) << "noise 100 in every frame of 4 s";
    EXPECT_EQ(AlarmsStarted(), 1);
    for (auto* k : {pair.a, pair.b}) {
        EXPECT_TRUE(Showing(k, k->_neutralScreen));
        EXPECT_TRUE(k->interactable());
    }
    EXPECT_FALSE(door->open);
    EXPECT_TRUE(door->locked());
}

TEST_F(KeypadTest, AFailAtOneDoorThenASuccessAtAnotherWithinTheFailWait) {
    auto* first = AddDoor(true);
    auto* second = SecondDoor();
    auto failing = TwoSided(first, 0, 0);
    auto opening = TwoSided(second, 3, 0);
    Generate();
    failing.a->Interact(nullptr);
    DoorCodes::KeypadFail(0, 0);
    Frames(30);
    opening.b->Interact(nullptr);
    Frames(60);  // the failing pair's exit does not free the other door's keypads
    EXPECT_TRUE(opening.b->active());
    DoorCodes::UnlockDoor(3, 0);
    EXPECT_TRUE(second->open);
    Frames(60 * 4);
    EXPECT_TRUE(second->open) << "opened once, never shut";
    EXPECT_FALSE(first->open);
    EXPECT_TRUE(Showing(failing.a, failing.a->_neutralScreen));
    EXPECT_TRUE(Showing(opening.a, opening.a->_successScreen));
}

TEST_F(KeypadTest, UnlockingAnotherGroupOrDoorLeavesASolvedKeypadAlone) {
    auto* first = AddDoor(true);
    auto* second = SecondDoor();
    auto k40 = TwoSided(first, 4, 0);
    auto k41 = TwoSided(second, 4, 1);
    Generate();
    DoorCodes::UnlockDoor(4, 0);
    EXPECT_TRUE(first->open);
    EXPECT_FALSE(second->open) << "one group of a code opens its own door only";
    EXPECT_TRUE(Showing(k41.a, k41.a->_neutralScreen));
    DoorCodes::UnlockDoor(4, 1);
    DoorCodes::UnlockDoor(2, 0);
    EXPECT_TRUE(first->open) << "the solved door is not toggled again";
    EXPECT_TRUE(Showing(k40.b, k40.b->_successScreen));
    EXPECT_TRUE(second->open);
    EXPECT_EQ(DoorNoises(), 2);
}

TEST_F(KeypadTest, AMissingOppositeIsNeverActiveAndBadNumbersAreRefused) {
    auto* door = AddDoor(true);
    engine::Log::StartCapture();
    auto* lone = Keypad("Lone", door, 1, 0);
    auto* bad = Keypad("Bad", SecondDoor(), 7, 0);
    bad->_oppositeKeypad = bad;
    Generate();
    EXPECT_TRUE(engine::Log::CapturedContains("Interactable_Keypad \"Lone\": no opposite keypad"));
    EXPECT_TRUE(
        engine::Log::CapturedContains("Interactable_Keypad \"Bad\": keypad door number 7 is outside 0-4"));
    bad->Interact(nullptr);
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(bad->active());
    engine::Log::StopCapture();
    lone->Interact(nullptr);
    DoorCodes::KeypadFail(1, 0);
    EXPECT_EQ(AlarmsStarted(), 1);
    DoorCodes::UnlockDoor(1, 0);
    EXPECT_TRUE(door->open);
}

TEST_F(KeypadTest, AFailWaitNotAboveZeroIsLoggedAtLoadAndSoundsOneFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float wait : {0.0f, -2.0f, nan}) {
        SCOPED_TRACE(wait);
        SetUp();
        auto* door = AddDoor(true);
        engine::Log::StartCapture();
        auto* k = Keypad("Short", door, 0, 0, wait);
        k->_oppositeKeypad = k;
        Generate();
        EXPECT_TRUE(engine::Log::CapturedContains("is not above 0"));
        engine::Log::StopCapture();
        EXPECT_EQ(k->_failWaitTime, 0.0f);
        DoorCodes::KeypadFail(0, 0);
        Frames(5);
        EXPECT_EQ(AlarmFrames(), 1);
        EXPECT_FALSE(k->_loopingAlarm->playing());
        EXPECT_TRUE(k->interactable());
    }
}

TEST_F(KeypadTest, TheAlarmStandsStillAtTimeScaleZero) {
    auto* k = Keypad("Paused", AddDoor(true), 0, 0);
    k->_oppositeKeypad = k;
    Generate();
    engine::Time::setTimeScale(0.0f);
    DoorCodes::KeypadFail(0, 0);
    Frames(30);
    EXPECT_TRUE(k->_loopingAlarm->playing());
    engine::Time::setTimeScale(1.0f);
    Frames(60 * 4 + 2);
    EXPECT_FALSE(k->_loopingAlarm->playing());
}

}  // namespace
