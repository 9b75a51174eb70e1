// The per-run registry: what a generation holds, what each unlock raises, and refusals of
// numbers outside the registry.
#include "world/doors/door_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "support/engine_fixture.h"

namespace {

class DoorCodesTest : public quarb_test::EngineTest {};

// Five fixed seeds make the runs repeatable, and every rule is checked on each generation. The
// last check expects one event per generation, five in all.
TEST_F(DoorCodesTest, AGenerationHoldsFiveDistinctLettersFourDigitsAndClearFlags) {
    int generated = 0;
    DoorCodes::doorCodesGeneratedEvent().AddListener(
        DoorCodes::Event::Bind(this, &generated, [&generated] { ++generated; }));
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        engine::Random::InitState(seed);
        // The capture must be running before the codes are generated, because each one is looked
        // up in the log below, in the form "B | 0427".
        engine::Log::StartCapture();
        DoorCodes::GenerateDoorCodes();
        const auto& codes = DoorCodes::doorCodes();
        ASSERT_EQ(codes.size(), 5u);
        // A set drops duplicates, so two doors with the same letter would leave four entries
        // instead of five.
        std::set<std::string> letters;
        for (auto& c : codes) {
            // The length is asserted first, since the next checks read the first character.
            ASSERT_EQ(c->idLetter.size(), 1u);
            EXPECT_TRUE(c->idLetter[0] >= 'A' && c->idLetter[0] <= 'Z');
            // Without I, O and S, 23 letters remain for the five doors.
            EXPECT_EQ(std::string("IOS").find(c->idLetter), std::string::npos) << c->idLetter;
            letters.insert(c->idLetter);
            // The code is text, so leading zeros count and 42 would have to be written "0042".
            ASSERT_EQ(c->code.size(), 4u);
            for (char d : c->code)
                EXPECT_TRUE(d >= '0' && d <= '9');
            EXPECT_TRUE(engine::Log::CapturedContains(c->idLetter + " | " + c->code));
        }
        engine::Log::StopCapture();
        EXPECT_EQ(letters.size(), 5u) << "seed " << seed;
        // Five wire doors share four possible values, so at least two have the same wire code. A
        // wire code therefore cannot tell which door is meant; the door's number has to.
        ASSERT_EQ(DoorCodes::wireCodes().size(), 5u);
        for (int w : DoorCodes::wireCodes())
            EXPECT_TRUE(w >= 0 && w <= 3);
        EXPECT_EQ(DoorCodes::wireDoorsUnlocked(), std::vector<bool>(5, false));
        EXPECT_EQ(DoorCodes::atomicLocksUnlocked(), std::vector<bool>(10, false));
        // Each keypad code serves three door groups, and each group has a flag of its own.
        for (auto& u : DoorCodes::codeDoorsUnlocked())
            EXPECT_EQ(u.doorGroup, (std::array<bool, 3>{false, false, false}));
    }
    EXPECT_EQ(generated, 5);
}

// Codes without repeated digits could never give "0000". With 10000 equally likely codes, 200000
// draws would hit it about 20 times on average, and the fixed seed keeps the outcome the same on
// every run.
TEST_F(DoorCodesTest, DigitsRepeatSoEvenZeroZeroZeroZeroIsACode) {
    engine::Random::InitState(5);
    bool zeros = false;
    for (int i = 0; i < 200000 && !zeros; ++i)
        zeros = DoorCodes::GenerateKeypadCode() == "0000";
    EXPECT_TRUE(zeros);
}

TEST_F(DoorCodesTest, UnlocksRaiseTheirEventsWithTheRegistrysOwnObjectsAndTheWireDoorsNumber) {
    DoorCodes::GenerateDoorCodes();
    // Each event fills its own list, so a missing, doubled or misdirected event shows up as well
    // as a wrong number.
    std::vector<std::pair<std::shared_ptr<const DoorCode>, int>> doors;
    std::vector<int> wires, locks, fails;
    DoorCodes::doorUnlockedEvent().AddListener(DoorCodeEvent::Bind(
        this, &doors, [&doors](std::shared_ptr<const DoorCode> c, int g) { doors.emplace_back(c, g); }));
    DoorCodes::wireCodeUnlockedEvent().AddListener(
        DoorCodes::IntEvent::Bind(this, &wires, [&wires](int d) { wires.push_back(d); }));
    DoorCodes::atomicLockUnlocked().AddListener(
        DoorCodes::IntEvent::Bind(this, &locks, [&locks](int d) { locks.push_back(d); }));
    DoorCodes::atomicLockFailed().AddListener(
        DoorCodes::IntEvent::Bind(this, &fails, [&fails](int d) { fails.push_back(d); }));

    // Keypad door 2 is unlocked for group 1 only, so just the middle of its three flags may
    // change.
    DoorCodes::UnlockDoor(2, 1);
    ASSERT_EQ(doors.size(), 1u);
    // Shared pointers compare by address, so a copy with the same letter and code would fail.
    EXPECT_EQ(doors[0].first, DoorCodes::doorCodes()[2]) << "the very object the registry holds";
    EXPECT_EQ(doors[0].second, 1);
    EXPECT_EQ(DoorCodes::codeDoorsUnlocked()[2].doorGroup, (std::array<bool, 3>{false, true, false}));

    DoorCodes::UnlockWireCode(3);
    EXPECT_EQ(wires, std::vector<int>{3}) << "the door's number, whatever its wire code";
    EXPECT_TRUE(DoorCodes::wireDoorsUnlocked()[3]);

    DoorCodes::UnlockAtomicLock(7);
    // A failure raises its own event with the lock's number and must leave the flag of lock 4
    // alone, while lock 7 is really opened.
    DoorCodes::AtomicLockFailed(4);
    EXPECT_EQ(locks, std::vector<int>{7});
    EXPECT_EQ(fails, std::vector<int>{4});
    EXPECT_TRUE(DoorCodes::atomicLocksUnlocked()[7]);
    EXPECT_FALSE(DoorCodes::atomicLocksUnlocked()[4]) << "a failed lock stays locked";
}

TEST_F(DoorCodesTest, NumbersOutsideTheRegistryAndReadsBeforeGenerationAreRefusedWithALogLine) {
    struct Row {
        bool generate;
        int door, group;
        const char* message;
    };
    // The rows cover an empty registry, a door just past the end, a negative door, and a valid
    // door with a group just past the end.
    const Row rows[] = {
        {false, 0, 0, "not generated yet"},
        {true, 5, 0, "keypad door number 5 is outside 0-4"},
        {true, -1, 0, "door number -1 is outside"},
        {true, 0, 3, "door group 3 is outside 0-2"},
    };
    // One counter serves both events, as none of the refused calls may raise either of them.
    int raised = 0;
    DoorCodes::doorUnlockedEvent().AddListener(
        DoorCodeEvent::Bind(this, &raised, [&raised](std::shared_ptr<const DoorCode>, int) { ++raised; }));
    DoorCodes::keypadFailEvent().AddListener(
        DoorCodes::IntIntEvent::Bind(this, &raised, [&raised](int, int) { ++raised; }));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        if (r.generate)
            DoorCodes::GenerateDoorCodes();
        else
            DoorCodes::ResetDoorCodes();
        engine::Log::StartCapture();
        DoorCodes::UnlockDoor(r.door, r.group);
        DoorCodes::KeypadFail(r.door, r.group);
        // UnlockDoor and KeypadFail each log the refusal once, which makes two lines for the row.
        EXPECT_EQ(engine::Log::CapturedCount(r.message), 2);
        // The lookup takes no group, so the last row still finds door 0 although its unlock was
        // refused. It comes after the count, so a line it logs cannot disturb the 2.
        EXPECT_EQ(DoorCodes::Code(r.door, "Keypad \"K\"") != nullptr,
                  r.generate && r.door >= 0 && r.door < 5);
        engine::Log::StopCapture();
    }
    engine::Log::StartCapture();
    DoorCodes::UnlockWireCode(5);
    DoorCodes::UnlockAtomicLock(10);
    // The caller owns this flag and passes it to every call, which is how three refused reads
    // leave a single log line.
    bool reported = false;
    for (int i = 0; i < 3; ++i)
        DoorCodes::AtomicLockUnlocked(-1, "Conditional \"C\"", &reported);
    EXPECT_TRUE(engine::Log::CapturedContains("wire door number 5 is outside 0-4"));
    EXPECT_TRUE(engine::Log::CapturedContains("atomic lock number 10 is outside 0-9"));
    EXPECT_EQ(engine::Log::CapturedCount("Conditional \"C\": atomic lock number -1"), 1) << "reported once";
    engine::Log::StopCapture();
    EXPECT_EQ(raised, 0);
}

}  // namespace
