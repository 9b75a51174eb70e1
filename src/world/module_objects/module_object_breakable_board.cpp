/*
 * Knocks a single plank off and lets its loose pieces shrink away. Hit announces the loss through
 * breakBoard, spawns the effect, swaps the model for the physics pieces and starts ShrinkPieces,
 * which waits, scales the pieces down over several frames and destroys them.
 */
#include "world/module_objects/module_object_breakable_board.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

ENGINE_REGISTER_TYPE(ModuleObject_BreakableBoard);

void ModuleObject_BreakableBoard::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_boardModel", _boardModel);
    a("_boardCollider", _boardCollider);
    a("_shrinkBoardsCurve", _shrinkBoardsCurve);
    a("_physicsBoardsHolder", _physicsBoardsHolder);
    a("_physicsBoards", _physicsBoards);
    a("_hitBreakableFx", _hitBreakableFx);
    a("_fxLocs", _fxLocs);
    a("_boardIndex", _boardIndex);
    a("_timeToShrinkPBoards", _timeToShrinkPBoards);
    a("_pboardsShrinkTime", _pboardsShrinkTime);
}

void ModuleObject_BreakableBoard::Hit() {
    // Its collider is off once knocked off, so no second hit can reach it.
    if (knockedOff_) return;
    // Set before the event goes out, so a listener that hits this plank again can't make it count
    // twice.
    knockedOff_ = true;
    breakBoard.Invoke(_boardIndex);
    if (auto* fx = _hitBreakableFx.get()) {
        if (auto* made = engine::Engine::Current().scenes().Instantiate(fx->path(), transform()->position(),
                                                                        glm::quat(1, 0, 0, 0)))
            engine::Object::Destroy(made, kFxLifetime);
    }
    if (auto* holder = _physicsBoardsHolder.get()) {
        // Detached first, so the pieces no longer follow the plank's transform.
        holder->transform()->SetParent(nullptr);
        holder->SetActive(true);
    }
    if (!_shrinkPBoardsRoutine.running()) _shrinkPBoardsRoutine = StartCoroutine(ShrinkPieces());
    if (auto* model = _boardModel.get()) model->SetActive(false);
    if (auto* collider = _boardCollider.get()) collider->setEnabled(false);
}

engine::Routine ModuleObject_BreakableBoard::ShrinkPieces() {
    co_await engine::WaitForSeconds{_timeToShrinkPBoards};
    std::vector<glm::vec3> full;
    // Sizes are taken after the wait. A missing piece gets a placeholder so that full[i] still
    // matches _physicsBoards[i].
    for (auto& p : _physicsBoards)
        full.push_back(p ? p->transform()->localScale() : glm::vec3(1.0f));
    float timer = 0.0f;
    while (timer < 1.0f) {
        // The timer is a fraction of the shrink time: with 2 seconds and frames of 0.5 it grows by
        // 0.25 and ends after four steps. A time of zero or less finishes in one step, which also
        // avoids the division.
        timer += _pboardsShrinkTime > 0.0f ? engine::Time::deltaTime() / _pboardsShrinkTime : 1.0f;
        const float t = _shrinkBoardsCurve.Evaluate(timer);
        for (size_t i = 0; i < _physicsBoards.size(); ++i)
            if (auto* piece = _physicsBoards[i].get())
                piece->transform()->setLocalScale(engine::Vec::Lerp(full[i], glm::vec3(0.0f), t));
        co_await engine::WaitNextFrame{};
    }
    for (auto& p : _physicsBoards)
        if (p) engine::Object::Destroy(p.get());
    _shrinkPBoardsRoutine = engine::Coroutine();
}
