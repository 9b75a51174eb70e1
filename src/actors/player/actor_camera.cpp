/*
 * Copies the pose of the followed bone onto the game camera in the update, late update and fixed
 * update steps. The bone is looked up afresh each time, so a changed tool rig takes effect at the
 * next step.
 */
#include "actors/player/actor_camera.h"

#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "common/spine/game_state.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Camera);

void Actor_Camera::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameCamera", _gameCamera);
    a("_postLayer", _postLayer);
    a("_cameraBone", _cameraBone);
}

void Actor_Camera::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    multiTool_ = GetBehaviour<Actor_MultiTool>();
}

// The fallback also serves a rig whose own camera bone is unset; the result is null if neither
// exists, and `Follow` then leaves the camera alone.
engine::Transform* Actor_Camera::cameraBone() const {
    auto* rig = multiTool_ ? multiTool_->multiToolObjectReference() : nullptr;
    if (auto* bone = rig ? rig->cameraParentBone.get() : nullptr) return bone;
    return _cameraBone.get();
}

void Actor_Camera::Follow() {
    auto* camera = _gameCamera.get();
    auto* bone = cameraBone();
    if (!camera || !bone) return;
    camera->transform()->SetPositionAndRotation(bone->position(), bone->rotation());
}

void Actor_Camera::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    Follow();
    // Left as it is under a pausing menu.
    if (auto* post = _postLayer.get();
        post && GameState::gameplaySubstate != GameState::GameplaySubstate::UIPause)
        post->setEnabled(true);
}

// Following again here catches any movement of the bone since the update step; without it the view
// could trail the rig.
void Actor_Camera::LateUpdateBehaviour() {
    ActorBehaviour::LateUpdateBehaviour();
    Follow();
}

void Actor_Camera::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    Follow();
}
