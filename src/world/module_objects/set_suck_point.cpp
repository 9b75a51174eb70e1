/*
 * Publishes this object's position and settings to the static suction values in SuckPointReceiver,
 * and is listed there as a scene writer while enabled.
 */
#include "world/module_objects/set_suck_point.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/suck_point_receiver.h"

ENGINE_REGISTER_TYPE(SetSuckPoint);

void SetSuckPoint::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_strength", _strength);
    a("_radius", _radius);
}

void SetSuckPoint::OnEnable() {
    SuckPointReceiver::SetSceneWriter(this, true);
}

void SetSuckPoint::OnDisable() {
    SuckPointReceiver::SetSceneWriter(this, false);
}

// Every enabled point overwrites the same statics, so with several of them the last to update
// decides the frame's values.
void SetSuckPoint::Update() {
    if (SuckPointReceiver::toolHoldsSuction()) return;
    SuckPointReceiver::suckPoint = transform()->position();
    SuckPointReceiver::suckStrength = _strength;
    if (!SuckPointReceiver::monsterDrivesRadius()) SuckPointReceiver::suckRadius = _radius;
}
