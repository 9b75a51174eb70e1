/*
 * Swaps clips of another controller by name while leaving its state machine alone. overrides_,
 * keyed by slot name, is the table that is edited and archived; resolved_ is derived from it by
 * Rebuild and keyed by the original clip's instance id, so Resolve needs one hash lookup and no
 * name comparison. Code that changes overrides_ or controller_ has to call Rebuild afterwards, or
 * Resolve goes on answering from the old table.
 */
#include "engine/animation/animator_override_controller.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimatorOverrideController);

// No Rebuild is needed, since a new table has no overrides. A null controller is accepted, but
// then HasSlot is false for every name and SetOverride refuses them.
std::unique_ptr<AnimatorOverrideController> AnimatorOverrideController::Create(
    AnimatorController* controller) {
    auto aoc = std::make_unique<AnimatorOverrideController>();
    aoc->controller_ = controller;
    aoc->setName(controller ? controller->name() + " (override)" : std::string("override"));
    return aoc;
}

std::unique_ptr<AnimatorOverrideController> AnimatorOverrideController::CreateCopy(
    const AnimatorOverrideController& other) {
    auto aoc = std::make_unique<AnimatorOverrideController>();
    aoc->controller_ = other.controller_;
    aoc->overrides_ = other.overrides_;
    aoc->setName(other.name() + " (copy)");
    aoc->Rebuild();
    return aoc;
}

void AnimatorOverrideController::Serialize(Archive& a) {
    Super::Serialize(a);
    a("controller", controller_);
    a("overrides", overrides_);
}

void AnimatorOverrideController::OnLoaded() {
    if (!controller_) Log::Error("{}: /controller: an override table needs a controller", path());
    // Unknown slots are only logged. They stay in overrides_ and are written out again, but have
    // no effect because Rebuild starts from the controller's clips.
    for (auto& [slot, clip] : overrides_)
        if (controller_ && !HasSlot(slot))
            Log::Error("{}: /overrides/{}: the controller has no clip of that name", path(), slot);
    Rebuild();
}

bool AnimatorOverrideController::HasSlot(const std::string& slot) const {
    if (!controller_) return false;
    for (auto* c : controller_->clips())
        if (c->name() == slot) return true;
    return false;
}

// Two different clips with the same name both get the override. Null entries are skipped, so their
// originals play.
void AnimatorOverrideController::Rebuild() {
    resolved_.clear();
    if (!controller_) return;
    for (auto* c : controller_->clips()) {
        auto it = overrides_.find(c->name());
        if (it != overrides_.end() && it->second) resolved_[c->instanceId()] = it->second;
    }
}

const AnimationClip* AnimatorOverrideController::Resolve(const AnimationClip* original) const {
    if (!original) return original;
    auto it = resolved_.find(original->instanceId());
    if (it == resolved_.end()) return original;
    const AnimationClip* c = it->second.get();
    return c ? c : original;
}

bool AnimatorOverrideController::SetOverride(const std::string& slot, AnimationClip* clip) {
    if (!HasSlot(slot)) {
        Log::Warning("{}: no clip slot \"{}\" to override", name(), slot);
        return false;
    }
    // Erasing, rather than storing null, keeps cleared slots out of the archived table.
    if (clip)
        overrides_[slot] = clip;
    else
        overrides_.erase(slot);
    Rebuild();
    return true;
}

AnimationClip* AnimatorOverrideController::GetOverride(const std::string& slot) const {
    auto it = overrides_.find(slot);
    return it == overrides_.end() ? nullptr : it->second.get();
}

}  // namespace engine
