/*
 * Stores the references to the two fade overlays under the names of their fields.
 */
#include "ui/hud/hud_fader.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(HUD_Fader);

void HUD_Fader::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_faderGroup_Black", _faderGroup_Black);
    a("_faderGroup_White", _faderGroup_White);
}

void HUD_Fader::Update() {}
