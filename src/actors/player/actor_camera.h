#pragma once
// Glues the game camera to the camera bone of the first-person rig (the multitool skin's
// `cameraParentBone`, or `_cameraBone` without a tool), so that animations of the rig move the
// view.
#include "actors/framework/actor_behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

class Actor_MultiTool;

class Actor_Camera : public ActorBehaviour {
    ENGINE_TYPE(Actor_Camera, ActorBehaviour)
  public:
    engine::Camera* gameCamera() const { return _gameCamera.get(); }
    // The bone the camera follows now.
    engine::Transform* cameraBone() const;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void LateUpdateBehaviour() override;
    void FixedUpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::Camera> _gameCamera;
    // The camera's post-processing switch: switched on each frame unless a pausing menu is open.
    engine::Ref<engine::Behaviour> _postLayer;
    // Followed when there is no multitool rig.
    engine::Ref<engine::Transform> _cameraBone;

  private:
    void Follow();

    engine::Ref<Actor_MultiTool> multiTool_;
};
