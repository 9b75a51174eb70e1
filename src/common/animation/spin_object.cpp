/*
 * Turns a transform every frame by two rates times the frame time, world spin before self spin. At
 * 90 degrees per second, a frame of 0.02 s adds 1.8 degrees.
 */
#include "common/animation/spin_object.h"

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(SpinObject);

void SpinObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("obj", obj);
    a("worldSpin", worldSpin);
    a("selfSpin", selfSpin);
}

void SpinObject::Update() {
    engine::Transform* t = obj ? obj.get() : transform();
    if (!t) return;
    float dt = engine::Time::deltaTime();
    t->Rotate(worldSpin * dt, true);
    t->Rotate(selfSpin * dt, false);
}

}  // namespace Orvak::Common::Utility
