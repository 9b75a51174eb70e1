#include "actors/player/actor_camera.h"

#include "common/spine/game_state.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Camera);

void Actor_Camera::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameCamera", _gameCamera);
    a("_postLayer", _postLayer);
    a("_cameraBone", _cameraBone);
}

void Actor_Camera::Follow() {
    auto* camera = _gameCamera.get();
    auto* bone = _cameraBone.get();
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

void Actor_Camera::LateUpdateBehaviour() {
    ActorBehaviour::LateUpdateBehaviour();
    Follow();
}

void Actor_Camera::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    Follow();
}
