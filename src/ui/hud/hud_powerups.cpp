/*
 * Stores the template for a timer and the transform meant to hold the timers.
 */
#include "ui/hud/hud_powerups.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(HUD_Powerups);

void HUD_Powerups::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_powerupUIPrefab", _powerupUIPrefab);
    a("_uiHolder", _uiHolder);
}

void HUD_Powerups::Start() {}

void HUD_Powerups::OnDestroy() {}
