#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/time.h"

namespace engine {

void AnimationSystem::AfterUpdate() {
    AdvanceAll(Time::deltaTime());
}

void AnimationSystem::AdvanceAll(float deltaTime) {
    auto& list = Animator::enabledAnimators();
    // Animators enabled during the pass wait for the next frame; those that leave are nulled.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Animator* a = list[i].get();
        if (a && a->isActiveAndEnabled()) a->Advance(deltaTime);
    }
    std::erase_if(list, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
