// Loads the player's records before the first scene, once their owners have made their chunks:
// the profile first, since every save reads its play time, then the settings, the inventory and
// the skins.
#include "engine/core/startup_hooks.h"
#include "systems/customization/customization.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/save_info.h"
#include "systems/settings/settings.h"

namespace {

void InitializeMainMenu() {
    SaveInfo::Load();
    Settings::Load();
    Inventory::Load();
    Customization::Load();
}

const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "MainMenu",
                                          &InitializeMainMenu, {"Customization", "Inventory"});

}  // namespace
