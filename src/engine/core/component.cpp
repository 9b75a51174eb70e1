/*
 * Answers through the owning game object and leaves removal to it; without an owner, the transform
 * is null, the tag empty and destruction a plain delete.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Component);

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
    // Static because a reference is returned.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

void Component::DestroyNow() {
    if (gameObject_)
        gameObject_->RemoveComponent(this);
    else
        delete this;
}

}  // namespace engine
