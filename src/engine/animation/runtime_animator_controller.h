#pragma once
// What an animator plays: a controller, or an override table over one that swaps clips by slot
// name.
#include "engine/core/asset.h"

namespace engine {

class AnimationClip;
class AnimatorController;

class RuntimeAnimatorController : public Asset {
    ENGINE_TYPE(RuntimeAnimatorController, Asset)
  public:
    // The state machine; null when an override table has no controller.
    virtual const AnimatorController* controller() const = 0;
    // The clip that plays where the controller names `original`.
    virtual const AnimationClip* Resolve(const AnimationClip* original) const { return original; }
};

}  // namespace engine
