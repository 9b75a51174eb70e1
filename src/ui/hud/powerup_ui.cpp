/*
 * Stores the two images of a timer and hands out its power-up data, which can be null.
 */
#include "ui/hud/powerup_ui.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PowerupUI);

void PowerupUI::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_icon", _icon);
    a("_fillImage", _fillImage);
}

void PowerupUI::InitPowerupUI(Actor_PowerupModule*) {}

void PowerupUI::Update() {}

PowerupData* PowerupUI::data() const {
    return _data.get();
}
