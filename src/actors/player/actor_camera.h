#pragma once
// Glues the game camera to the camera bone of the first-person rig, so that animations of the
// rig move the view.
#include "actors/framework/actor_behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

class Actor_Camera : public ActorBehaviour {
    ENGINE_TYPE(Actor_Camera, ActorBehaviour)
  public:
    engine::Camera* gameCamera() const { return _gameCamera.get(); }
    engine::Transform* cameraBone() const { return _cameraBone.get(); }

    void UpdateBehaviour() override;
    void LateUpdateBehaviour() override;
    void FixedUpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::Camera> _gameCamera;
    // The camera's post-processing switch: switched on each frame unless a pausing menu is open.
    engine::Ref<engine::Behaviour> _postLayer;
    // The rig's bone that carries the camera. The multitool's rig will provide it once it exists.
    engine::Ref<engine::Transform> _cameraBone;

  private:
    void Follow();
};
