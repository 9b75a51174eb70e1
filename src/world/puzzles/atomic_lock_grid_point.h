#pragma once
// One point of the atomic-lock grid: its type markers (start, end, a gate that shows, fades and
// flashes) and its piece of the chain drawing.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "world/puzzles/atomic_lock_touch_target.h"
#include "world/puzzles/lp_puzzle_data.h"

class AtomicLock_GridPoint : public AtomicLock_TouchTarget {
    ENGINE_TYPE(AtomicLock_GridPoint, AtomicLock_TouchTarget)
  public:
    struct SpriteChoice {
        engine::ui::SpriteRef sprite;
        float rotation = 0.0f;
    };

    GridCoord gridPos;
    engine::Ref<engine::ui::Image> _gridPointImg;
    engine::Ref<engine::ui::Image> _startImg;
    engine::Ref<engine::ui::Image> _endImg;
    engine::Ref<engine::ui::Image> _gateImg;
    engine::Ref<engine::ui::CanvasGroup> _gateCanvasGroup;
    engine::AnimationCurve _flashCurve;
    engine::ui::SpriteRef _endSprite_Unlocked;
    engine::ui::SpriteRef _idleSprite;
    engine::ui::SpriteRef _straightSprite;
    engine::ui::SpriteRef _cornerSprite;
    engine::ui::SpriteRef _startSprite;
    float _gateFadeTime = 1.0f;
    float _gateFlashTime = 0.5f;

    void Init(GridCoord coordinate, float gridSpacing);
    void SetPosition(float spacing);
    void SetGPType(GridPointType type);
    GridPointType GetGPType() const { return _type; }
    void SetStartIndicatorState(bool state);
    void SetEndIndicatorState(bool state);
    void SetGateIndicatorState(bool state, bool fade);
    float gateAlpha() const;
    void Unlock();

    void InitNeighbors(std::vector<engine::Ref<AtomicLock_GridPoint>> neighbors) {
        _neighbors = std::move(neighbors);
    }
    bool IsNeighbor(const AtomicLock_GridPoint* point) const;
    const std::vector<engine::Ref<AtomicLock_GridPoint>>& ReturnNeighbors() const { return _neighbors; }

    // The chain's drawing: the point entered from its previous coordinate, leaving to `next`.
    void ConnectGridPoint(GridCoord next);
    static Direction DetermineTargetDirection(GridCoord from, GridCoord target);
    // The sprite and turn of a point entered from `previous` and left toward `next`; the straight
    // and corner sprites are those given.
    static SpriteChoice ChainSprite(Direction previous, Direction next, const engine::ui::SpriteRef& straight,
                                    const engine::ui::SpriteRef& corner);
    void SetSprite(const engine::ui::SpriteRef& sprite, float rotation);
    void FadeGate();
    void FlashGate();
    void Select(GridCoord previous);
    void DeSelect();
    bool GetSelectedState() const { return _selected; }
    float spriteRotation() const { return _spriteRotation; }
    const engine::ui::SpriteRef& chainSprite() const { return _chainSprite; }

    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine FadeGateRoutine();
    engine::Routine FlashGateRoutine();
    void SetGateAlpha(float alpha);

    GridPointType _type = GridPointType::none;
    std::vector<engine::Ref<AtomicLock_GridPoint>> _neighbors;
    bool _selected = false;
    GridCoord _previousGridPointPos;
    float _spriteRotation = 0.0f;
    engine::ui::SpriteRef _chainSprite;
    engine::Coroutine _fadeGateRoutine;
    engine::Coroutine _flashGateRoutine;
};
