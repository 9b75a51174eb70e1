/*
 * These tests pin down how an InputAxis turns a raw vector into a filtered one with a dead zone
 * and optional normalising, and when it does so. Filtering happens on a write, while the disabled
 * flag of the owning InputSystem is also checked on a read, so the raw and filtered values can
 * differ in how they recover. The last test covers the system itself and its one-time clearing of
 * input.
 */
#include "common/input/input_axis.h"

#include <gtest/gtest.h>

#include "common/input/input_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace Orvak::Common::Input {
namespace {

class InputAxisTest : public quarb_test::EngineTest {
  protected:
    InputSystem* NewSystem() { return engine::GameObject::Create("Input")->AddComponent<InputSystem>(); }
};

struct AxisCase {
    const char* name;
    bool autoNormalize;
    float deadzone;
    // The dead zone is compared with the length of this vector, not with its separate components.
    glm::vec2 raw;
    glm::vec2 expected;
};

class InputAxisFilterTest : public InputAxisTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxisFilterTest, FiltersTheRawValue) {
    const AxisCase& c = GetParam();
    InputAxis axis(NewSystem(), c.autoNormalize, c.deadzone);
    axis.setAxisRaw(c.raw);
    EXPECT_NEAR(axis.axis().x, c.expected.x, 1e-6f);
    EXPECT_NEAR(axis.axis().y, c.expected.y, 1e-6f);
    // Filtering leaves the raw value untouched, so it can be filtered again later.
    EXPECT_EQ(axis.axisRaw(), c.raw);
}

// {3, 4} has length 5 and becomes {0.6, 0.8}. {0.05, 0.05} has length of about 0.07, below 0.1,
// and reads zero, while a length equal to the dead zone passes. With a dead zone of 2 the length 5
// still passes, though the normalised length 1 would not.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputAxisFilterTest,
    ::testing::Values(AxisCase{"NormalisedWhenLongerThanOne", true, 0.1f, {3, 4}, {0.6f, 0.8f}},
                      AxisCase{"InsideTheDeadZoneReadsZero", true, 0.1f, {0.05f, 0.05f}, {0, 0}},
                      AxisCase{"ExactlyAtTheDeadZonePasses", true, 0.1f, {0.1f, 0}, {0.1f, 0}},
                      AxisCase{"NotNormalisedWhenOff", false, 0.1f, {3, 4}, {3, 4}},
                      AxisCase{"UnitLengthIsLeftAlone", true, 0.1f, {0, 1}, {0, 1}},
                      AxisCase{"ZeroDeadZoneKeepsTinyValues", true, 0.0f, {0.01f, 0}, {0.01f, 0}},
                      // The dead zone tests the raw length, not the normalised one.
                      AxisCase{"DeadZoneAboveOneUsesRawLength", true, 2.0f, {3, 4}, {0.6f, 0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputAxisTest, WritingOneComponentKeepsTheOtherAndRefilters) {
    InputAxis axis(NewSystem(), true, 0.1f);
    axis.setAxisRaw({0.0f, 4.0f});
    // The new X joins the raw Y of 4, not the filtered Y of 1, so the vector is {3, 4} again and
    // normalises to {0.6, 0.8}.
    axis.setX(3.0f);
    EXPECT_EQ(axis.axisRaw(), glm::vec2(3.0f, 4.0f));
    EXPECT_NEAR(axis.x(), 0.6f, 1e-6f);
    EXPECT_NEAR(axis.y(), 0.8f, 1e-6f);
}

TEST_F(InputAxisTest, ChangedDeadZoneAppliesAtTheNextWrite) {
    InputAxis axis(NewSystem(), true, 0.1f);
    axis.setAxisRaw({0.01f, 0.0f});
    // Changing the dead zone does not refilter the stored value; 0.01 keeps reading zero until it
    // is written again.
    axis.ChangeDeadzone(0.0f);
    EXPECT_EQ(axis.axis(), glm::vec2(0.0f));
    axis.setAxisRaw({0.01f, 0.0f});
    EXPECT_EQ(axis.axis(), glm::vec2(0.01f, 0.0f));
}

TEST_F(InputAxisTest, DisabledSystemReadsZeroAndRecoversOnTheNextWrite) {
    InputSystem* system = NewSystem();
    InputAxis axis(system, false, 0.1f);
    system->disabled = true;
    // The write is kept as the raw value even while disabled, but its filtered result is zero.
    axis.setAxisRaw({0.5f, 0.5f});
    EXPECT_EQ(axis.axis(), glm::vec2(0.0f));
    EXPECT_EQ(axis.axisRaw(), glm::vec2(0.0f));
    system->disabled = false;
    EXPECT_EQ(axis.axisRaw(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(axis.axis(), glm::vec2(0.0f));
    // Writing Y alone refilters the whole vector with the remembered raw X, so both components
    // come back.
    axis.setY(0.5f);
    EXPECT_EQ(axis.axis(), glm::vec2(0.5f, 0.5f));
}

TEST_F(InputAxisTest, SystemClearsItsInputWhenItFirstRuns) {
    struct CountingSystem : InputSystem {
        int clears = 0;
        void ClearInput() override { ++clears; }
    };
    auto* s = engine::GameObject::Create("Input")->AddComponent<CountingSystem>();
    // The clearing happens within AddComponent, before a frame has run, and the later frames must
    // not repeat it.
    EXPECT_EQ(s->clears, 1);
    Frames(2);
    EXPECT_EQ(s->clears, 1);
}

}  // namespace
}  // namespace Orvak::Common::Input
