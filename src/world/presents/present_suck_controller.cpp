/*
 * Copies this object's position, radius and strength into static fields of Holdable_Present each
 * frame. With several controllers running, the last one to update wins.
 */
#include "world/presents/present_suck_controller.h"

#include "engine/core/archive.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "world/presents/holdable_present.h"

ENGINE_REGISTER_TYPE(PresentSuckController);

void PresentSuckController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_radius", _radius);
    a("_strength", _strength);
}

void PresentSuckController::Update() {
    Holdable_Present::suckPoint = transform()->position();
    Holdable_Present::suckRadius = _radius;
    Holdable_Present::suckStrength = _strength;
}
