/*
 * Checks two static HUD rules without building a HUD: whether the touch panel is shown, and how
 * full a power-up's timer is.
 */
#include <gtest/gtest.h>

#include "common/spine/game_state.h"
#include "ui/hud/hud.h"
#include "ui/hud/powerup_ui.h"

namespace {

struct PanelCase {
    const char* name;
    GameState::GameplaySubstate substate;
    bool inputDisabled, caught, shown;
};

TEST(HudTouchPanel, ShowsOnlyWhileThePlayerMayAct) {
    using S = GameState::GameplaySubstate;
    // Only the first row allows the panel; each other row changes one condition from it, so a
    // failure names its cause.
    const PanelCase cases[] = {
        {"free roam", S::FreeRoam, false, false, true},      {"cinematic", S::Cinematic, false, false, false},
        {"popup", S::UIPause, false, false, false},          {"caught", S::FreeRoam, false, true, false},
        {"input disabled", S::FreeRoam, true, false, false},
    };
    for (const auto& c : cases) {
        GameState::ChangeToGameplayState(c.substate);
        EXPECT_EQ(HUD::PanelShown(c.inputDisabled, c.caught), c.shown) << c.name;
    }
    GameState::ChangeToMenuState(GameState::MenuSubstate::MainMenu);
    EXPECT_FALSE(HUD::PanelShown(false, false));
    // The game state is static and outlives this test, so it is put back for the next one.
    GameState::Reset();
}

TEST(PowerupTimerFill, IsTheShareOfTimeLeft) {
    EXPECT_FLOAT_EQ(PowerupUI::Fill(5.0f, 20.0f), 0.25f);
    EXPECT_FLOAT_EQ(PowerupUI::Fill(20.0f, 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(PowerupUI::Fill(3.0f, 0.0f), 1.0f);  // no length: full, not a division by zero
}

}  // namespace
