#pragma once
// A scene aid: each frame, a path from here to a target object (drawn in development runs).
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"

class PathTest : public engine::Behaviour {
    ENGINE_TYPE(PathTest, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> _targetPosition;
    const engine::NavMeshPath& path() const { return _path; }

    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Draw() const;
    engine::NavMeshPath _path;
};
