// The HUD over the player from its templates: the multitool wheel's locked and bought slots, the
// slide-in alert restarted by a second pick-up, and one timer per running timed power-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/multitool/multitool_fixture.h"
#include "actors/powerups/actor_powerups.h"
#include "engine/core/asset_database.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "systems/inventory/powerup_data.h"
#include "systems/inventory/store_item_data.h"
#include "systems/profile/coins.h"
#include "ui/hud/hud_multitool.h"
#include "ui/hud/hud_powerups.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "ui/hud/powerup_ui.h"
#include "ui/store/ui_store.h"

namespace {

// Adds the HUD to the multitool fixture's player. Tests act on the player or raise events, then
// read the wheel, the alert or the timers.
class HudPlayerTest : public quarb_test::MultiToolFixture {
  protected:
    void SetUp() override {
        MultiToolFixture::SetUp();
        auto made = scenes().Instantiate("templates/ui/hud/HUD.json", nullptr);
        ASSERT_TRUE(made.ok()) << made.error();
        hud = *made;
        Frames(1);
        wheel = Find<HUD_Multitool>();
        timers = Find<HUD_Powerups>();
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(timers, nullptr);
    }
    template <class T>
    T* Find() const {
        auto found = hud->GetComponentsInChildren<T>(true);
        // Null when the HUD has no such component, which SetUp then reports by assertion.
        return found.empty() ? nullptr : found.front();
    }
    // Each slot icon: "-" hidden, "lock" the grey lock, else shown white.
    std::vector<std::string> Icons() const {
        // Visibility is tested first, since a hidden icon's sprite and colour do not matter. A
        // lock must match in both sprite and colour; a mixed state becomes "?" and so fails the
        // comparison visibly.
        std::vector<std::string> seen;
        for (auto& ref : wheel->_icons) {
            auto* icon = ref.get();
            if (!icon->gameObject()->activeSelf())
                seen.push_back("-");
            else if (icon->sprite == wheel->_lockIcon && icon->color == HUD_Multitool::kLockedColour)
                seen.push_back("lock");
            else
                seen.push_back(icon->color == glm::vec4(1.0f) && icon->sprite ? "module" : "?");
        }
        return seen;
    }
    // Counts 60 frames to the second; adding a half rounds to the nearest frame, so 2.9 s is 174
    // frames even if the product lands just below.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    engine::GameObject* hud = nullptr;
    HUD_Multitool* wheel = nullptr;
    HUD_Powerups* timers = nullptr;
};

TEST_F(HudPlayerTest, TheThirdSlotShowsTheLockUntilBoughtAndFilled) {
    ASSERT_TRUE(wheel->_lockIcon);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"-", "-", "lock"}));
    ASSERT_TRUE(Take("SlimeVac"));
    ASSERT_TRUE(Take("SlimeLight"));
    EXPECT_EQ(Icons(), (std::vector<std::string>{"module", "module", "lock"}));

    auto* extra = eng().assets().Find<StoreItemData>("assets/store/upgrades/extra_module_slot.json");
    ASSERT_NE(extra, nullptr);
    // The event is raised directly, with no store or payment. The wheel answers within the call:
    // no frame runs before the third slot goes from locked to empty.
    UI_Store::itemPurchasedEvent().Invoke(extra, 1);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"module", "module", "-"}));
    ASSERT_TRUE(Take("UltraVac"));
    EXPECT_EQ(Icons(), (std::vector<std::string>{"module", "module", "module"}));
}

TEST_F(HudPlayerTest, ASecondPickUpRestartsTheAlertWithItsAmount) {
    auto* alert = HUD_SlideInAlert::instance.get();
    ASSERT_NE(alert, nullptr);
    // The times below rest on this length. The second pick-up comes at 2.0 s, so the check at 4.9
    // s is past the first alert's end at 3.0 but before the restarted one's at 5.0; by 5.1 s it is
    // gone.
    ASSERT_EQ(alert->_displayLength, 3);
    EXPECT_FALSE(alert->showing());
    Coins::coinsPickedUpEvent().Invoke(5);
    Seconds(2.0f);
    Coins::coinsPickedUpEvent().Invoke(7);
    Seconds(2.9f);
    EXPECT_TRUE(alert->showing());
    // The latest amount replaces the earlier one; 5 and 7 are not summed to 12.
    EXPECT_EQ(alert->_text.textLabel->text, "7");
    Seconds(0.2f);
    EXPECT_FALSE(alert->showing());
}

TEST_F(HudPlayerTest, EachTimedPowerupHasItsOwnTimer) {
    auto* powerups = actor->GetBehaviour<Actor_Powerups>();
    auto* shoes = eng().assets().Find<PowerupData>("assets/powerups/new_shoes.json");
    auto* ninja = eng().assets().Find<PowerupData>("assets/powerups/ninja.json");
    ASSERT_TRUE(shoes && ninja);
    // The shoes must end first, so that removing their timer can be seen while the ninja's stays.
    ASSERT_LT(shoes->powerupTime, ninja->powerupTime);
    powerups->CreatePowerup(shoes);
    powerups->CreatePowerup(ninja);
    Frames(1);
    ASSERT_EQ(timers->powerupUIs().size(), 2u);
    // Timers stand in the order the power-ups were started.
    EXPECT_EQ(timers->powerupUIs()[0]->data(), shoes);
    EXPECT_EQ(timers->powerupUIs()[1]->data(), ninja);

    // The extra half second clears the end of the shoes, so the ninja has to outlast them by more
    // than that.
    Seconds(shoes->powerupTime + 0.5f);
    ASSERT_EQ(timers->powerupUIs().size(), 1u);
    EXPECT_EQ(timers->powerupUIs()[0]->data(), ninja);
}

}  // namespace
