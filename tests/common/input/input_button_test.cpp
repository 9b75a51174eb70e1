/*
 * These tests check the four readings of an InputButton as it is fed one pressed state per update.
 * The button compares each state with the previous one, so onDown and onUp last for a single
 * update while down and up persist. A disabled InputSystem masks the readings without changing the
 * stored state.
 */
#include "common/input/input_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/input/input_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace Orvak::Common::Input {
namespace {

struct Flags {
    bool onDown, down, onUp, up;
    // The defaulted comparison lets one EXPECT_EQ check all four readings together.
    bool operator==(const Flags&) const = default;
};
Flags Read(const InputButton& b) {
    return {b.onDown(), b.down(), b.onUp(), b.up()};
}
std::ostream& operator<<(std::ostream& o, const Flags& f) {
    return o << "{onDown " << f.onDown << ", down " << f.down << ", onUp " << f.onUp << ", up " << f.up
             << "}";
}

TEST(InputButtonTest, FreshButtonReadsUp) {
    InputButton b;
    EXPECT_EQ(Read(b), (Flags{false, false, false, true}));
}

struct EdgeCase {
    const char* name;
    // Must be as long as expected, since the loop uses one index for both.
    std::vector<bool> presses;  // one UpdateButton per frame
    std::vector<Flags> expected;
};

class InputButtonEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(InputButtonEdgeTest, EdgesLastOneUpdate) {
    InputButton b;
    const auto& c = GetParam();
    for (size_t i = 0; i < c.presses.size(); ++i) {
        b.UpdateButton(c.presses[i]);
        EXPECT_EQ(Read(b), c.expected[i]) << "update " << i;
    }
}

// On the update of the press both onDown and down are true; likewise a release sets onUp and up
// together.
constexpr Flags kPressed{true, true, false, false};
constexpr Flags kHeld{false, true, false, false};
constexpr Flags kReleased{false, false, true, true};
constexpr Flags kIdle{false, false, false, true};

// In PressHoldRelease the second true is no new edge, so it reads as held, and the second false
// reads as idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputButtonEdgeTest,
    ::testing::Values(
        EdgeCase{"PressHoldRelease", {true, true, false, false}, {kPressed, kHeld, kReleased, kIdle}},
        EdgeCase{"OneFramePulse", {false, true, false}, {kIdle, kPressed, kReleased}},
        EdgeCase{"PressedAgainRightAfterRelease", {true, false, true}, {kPressed, kReleased, kPressed}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputButtonTest, ToggleFlipsTheButton) {
    InputButton b;
    b.Toggle();
    EXPECT_EQ(Read(b), kPressed);
    b.Toggle();
    EXPECT_EQ(Read(b), kReleased);
}

class InputButtonSystemTest : public quarb_test::EngineTest {};

TEST_F(InputButtonSystemTest, DisabledSystemReadsReleasedWithoutLosingState) {
    auto* system = engine::GameObject::Create("Input")->AddComponent<InputSystem>();
    InputButton b(system);
    b.UpdateButton(true);
    system->disabled = true;
    EXPECT_EQ(Read(b), kIdle);
    system->disabled = false;
    // No update ran while disabled, so the press edge is still there.
    EXPECT_EQ(Read(b), kPressed);
}

}  // namespace
}  // namespace Orvak::Common::Input
