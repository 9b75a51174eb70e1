/*
 * Asks the engine once, in Start, to destroy the owning object after the serialized delay.
 */
#include "common/animation/destroy.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Destroy);

void Destroy::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_time", _time);
}

void Destroy::Start() {
    engine::Object::Destroy(gameObject(), _time);
}
