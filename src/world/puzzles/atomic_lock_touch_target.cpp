/*
 * Tells whether a screen position falls inside the assigned rectangle; a target with no rectangle
 * set reports every touch as a miss.
 */
#include "world/puzzles/atomic_lock_touch_target.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(AtomicLock_TouchTarget);

void AtomicLock_TouchTarget::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rectTransform", _rectTransform);
}

bool AtomicLock_TouchTarget::Touched(glm::vec2 screenPosition) const {
    const auto* rect = _rectTransform.get();
    return rect && rect->ContainsScreenPoint(screenPosition);
}
