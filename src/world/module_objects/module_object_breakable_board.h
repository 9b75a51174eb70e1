#pragma once
// One plank across a doorway. A hammer hit knocks it off: its loose pieces fall, shrink after a
// while and are removed, and the plank can no longer be hit.
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/collider.h"
#include "world/module_objects/module_object.h"

class ModuleObject_BreakableBoard : public ModuleObject {
    ENGINE_TYPE(ModuleObject_BreakableBoard, ModuleObject)
  public:
    static constexpr float kFxLifetime = 10.0f;

    engine::Ref<engine::GameObject> _boardModel;
    engine::Ref<engine::Collider> _boardCollider;
    engine::AnimationCurve _shrinkBoardsCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::GameObject> _physicsBoardsHolder;
    std::vector<engine::Ref<engine::GameObject>> _physicsBoards;
    engine::Ref<engine::Template> _hitBreakableFx;
    std::vector<engine::Ref<engine::Transform>> _fxLocs;  // not read
    float _timeToShrinkPBoards = 2.0f;
    float _pboardsShrinkTime = 0.5f;

    // Raised with the plank's index when it is hit.
    Orvak::Common::Utility::IntEvent breakBoard;

    int boardIndex() const { return _boardIndex; }
    bool knockedOff() const { return knockedOff_; }

    void InitBoard(int index) { _boardIndex = index; }
    void Hit();

    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine ShrinkPieces();

    int _boardIndex = 0;
    bool knockedOff_ = false;
    engine::Coroutine _shrinkPBoardsRoutine;
};
