#pragma once
// Advances every enabled animator once a frame, after Update and before LateUpdate, in scaled
// time (so animation stands still at time scale 0 and LateUpdate sees this frame's pose).
#include "engine/core/subsystem.h"

namespace engine {

class AnimationSystem final : public Subsystem {
  public:
    AnimationSystem() = default;
    const char* name() const override { return "animation"; }
    void AfterUpdate() override;

    // Advances the enabled animators whose objects are active, in the order they were enabled.
    static void AdvanceAll(float deltaTime);
};

}  // namespace engine
