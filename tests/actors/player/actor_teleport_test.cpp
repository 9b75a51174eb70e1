/*
 * Checks where and when a teleport places the player, and what the screen shows meanwhile. Tests
 * queue teleports, run frames and compare a trace, in which the arrival listener and the test's
 * own watch on the fade target write lines in the order they happen. Fade state is static and
 * shared with the code under test, so the trace can tell whether a player was moved behind a black
 * screen. The last test switches the behaviour off at several points of a fade and on again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/spine/camera_fading.h"
#include "player_fixture.h"

namespace {

// Arrived has no test instance to write to, so each tracing test points this at its own local list
// before it adds the listener.
std::vector<std::string>* g_trace = nullptr;

void Arrived(glm::vec3 p, float) {
    // Adding 0.5 before the cut rounds the alpha to 0 or 1, so "at 1 alpha 1" means placed at x =
    // 1 while the screen was black.
    g_trace->push_back("at " + std::to_string(static_cast<int>(p.x)) + " alpha " +
                       std::to_string(static_cast<int>(CameraFading::currentFadeAlpha + 0.5f)));
}

class TeleportTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CameraFading::Initialize();
        Floor();
        Spawn();
        FreeRoam();
    }
};

TEST_F(TeleportTest, WithoutFadesThePlayerIsPlacedAtOnceAndLevel) {
    // Looks 40 degrees off level first, so that the pitch of 0 afterwards must come from the
    // teleport.
    movement->OverrideRotation(0.0f, 40.0f);
    teleport->Teleport({4, 0, 6}, 90.0f, false);
    // No frame has run since the call: without fades everything is finished when it returns.
    EXPECT_FALSE(teleport->teleporting());
    EXPECT_LT(glm::distance(Feet(), glm::vec3(4, 0, 6)), 1e-4f);
    EXPECT_FLOAT_EQ(movement->currentYaw(), 90.0f);
    EXPECT_FLOAT_EQ(movement->currentPitch(), 0.0f);
    EXPECT_TRUE(movement->CanMove());
}

TEST_F(TeleportTest, QueuedTeleportsRunOneAfterAnotherEachFadingOutBeforeTheNextFadesIn) {
    std::vector<std::string> trace;
    g_trace = &trace;
    teleport->teleportEvent.AddListener(&Arrived);

    teleport->Teleport({1, 0, 0}, 0.0f, true);
    teleport->Teleport({2, 0, 0}, 0.0f, true, true);
    EXPECT_TRUE(teleport->teleporting());
    // The running teleport is not counted, only the one waiting behind it.
    EXPECT_EQ(teleport->queuedCount(), 1u);
    float lastTarget = CameraFading::targetFadeAlpha();
    // The loop below logs changes only, so the fade already under way is entered by hand.
    trace.push_back(lastTarget > 0.5f ? "to black" : "from black");
    // The limit of 600 frames turns a teleport that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 60 * 10 && teleport->teleporting(); ++i) {
        EXPECT_FALSE(movement->CanMove());
        Frames(1);
        float target = CameraFading::targetFadeAlpha();
        if (target != lastTarget) {
            // A new fade to black starts only from a clear screen.
            if (target > 0.5f) {
                EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 0.0f);
            }
            trace.push_back(target > 0.5f ? "to black" : "from black");
            lastTarget = target;
        }
    }
    EXPECT_FALSE(teleport->teleporting());
    EXPECT_TRUE(movement->CanMove());
    EXPECT_EQ(trace, (std::vector<std::string>{"to black", "at 1 alpha 1", "from black", "to black",
                                               "at 2 alpha 1", "from black"}));
    EXPECT_LT(glm::distance(Feet(), glm::vec3(2, 0, 0)), 1e-4f);
}

TEST_F(TeleportTest, FadeInOnlyLeavesTheScreenBlack) {
    teleport->Teleport({1, 0, 1}, 180.0f, true, false);
    Frames(200);
    EXPECT_FALSE(teleport->teleporting());
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 1.0f);
    EXPECT_FLOAT_EQ(movement->currentYaw(), 180.0f);
}

// Disabled in the middle of a faded teleport: the screen comes back to clear by itself, and the
// teleport is not lost: one not yet announced runs again on enable, one announced is done.
TEST_F(TeleportTest, DisablingDuringAFadeNeverLeavesTheScreenBlackNorLosesTheTeleport) {
    struct Case {
        const char* when;
        int framesBeforeDisable;    // -1: until the screen is black
        int announcedBeforeEnable;  // teleport events raised while disabled and before
    };
    const Case cases[] = {
        {"half-way into the fade to black", 45, 0},
        {"black, before the announcement", -1, 0},
        {"half-way out of black", 140, 1},
    };
    for (const auto& c : cases) {
        // Each row runs between its own SetUp and TearDown, inside the pair the test framework
        // calls, so both must stand repeated calls.
        SetUp();
        int announced = 0;
        std::vector<std::string> trace;
        g_trace = &trace;
        teleport->teleportEvent.AddListener(&Arrived);
        teleport->Teleport({3, 0, 0}, 0.0f, true);
        if (c.framesBeforeDisable >= 0)
            Frames(c.framesBeforeDisable);
        else
            while (CameraFading::currentFadeAlpha < 1.0f)
                Frames(1);
        ASSERT_TRUE(teleport->teleporting()) << c.when;
        // Guards the fixed frame counts of the table: if fade times change so that the screen is
        // already clear, the row stops here instead of passing without testing anything.
        ASSERT_GT(CameraFading::currentFadeAlpha, 0.0f) << c.when;
        teleport->setEnabled(false);
        Frames(60 * 3);
        EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 0.0f) << c.when;
        // Counted before enabling again. With 0 the teleport still has to run; with 1 it must not
        // run a second time, so either way the final total is 1.
        announced = static_cast<int>(trace.size());
        EXPECT_EQ(announced, c.announcedBeforeEnable) << c.when;

        teleport->setEnabled(true);
        for (int i = 0; i < 60 * 10 && teleport->teleporting(); ++i)
            Frames(1);
        Frames(1);
        EXPECT_FALSE(teleport->teleporting()) << c.when;
        EXPECT_EQ(trace.size(), 1u) << c.when;  // placed exactly once
        EXPECT_LT(glm::distance(Feet(), glm::vec3(3, 0, 0)), 1e-4f) << c.when;
        EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 0.0f) << c.when;
        TearDown();
    }
}

}  // namespace
