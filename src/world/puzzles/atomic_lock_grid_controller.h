#pragma once
// The atomic-lock puzzle inside its popup: a grid built from a random puzzle of the database, its
// gates shown for a while and then faded, and a chain dragged from the start point through
// neighbouring points. A gate next to the chain's head breaks it (the lock fails); the end point
// next to the head wins.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "world/puzzles/atomic_lock_grid_point.h"
#include "world/puzzles/chain.h"
#include "world/puzzles/lp_puzzle_database.h"

class AtomicLock_GridController : public engine::Behaviour {
    ENGINE_TYPE(AtomicLock_GridController, engine::Behaviour)
  public:
    using Event = Orvak::Common::Utility::SecureEvent<>;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _triggeredEventsOnFail;
    float _gridSpacing = 120.0f;
    engine::Ref<engine::Template> _gridPointPrefab;
    engine::Ref<engine::ui::RectTransform> _gridHolder;
    engine::Ref<LPPuzzleDatabase> _puzzleDatabase;
    float flashGatesTime = 2.0f;

    Event winEvent;
    Event breakChainEvent;
    Event chainStartedEvent;

    // False when there is no playable puzzle (logged): the popup backs out.
    bool BuildGrid();
    void FlashGates();
    void FlashChain();
    void FlashGateLocations();

    // Handles one touch at a screen position, as a frame with input pressed there does.
    void TouchAt(glm::vec2 screenPosition);
    void Success();
    void BreakChain(bool invokeFail);

    std::vector<AtomicLock_GridPoint*> ReturnNeighbors(const AtomicLock_GridPoint* point) const;
    AtomicLock_GridPoint* ReturnDirectionNeighbor(const AtomicLock_GridPoint* point,
                                                  Direction direction) const;
    AtomicLock_GridPoint* PointAt(GridCoord c) const;
    const std::vector<engine::Ref<AtomicLock_GridPoint>>& gridPoints() const { return _gridPoints; }
    const LP_PuzzleData* selectedPuzzle() const { return _selectedPuzzleData.get(); }
    const Chain* chain() const { return _chain ? &*_chain : nullptr; }
    bool chainComplete() const { return _chainComplete; }
    bool failed() const { return _failed; }

    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    static bool GetInputState();
    static glm::vec2 GetTouchPos();
    void HandleTouched(AtomicLock_GridPoint* point);
    engine::Routine FlashGatesRoutine();
    // What the grid shows the player before its gates hide (start, end, gates), for a script or
    // a person reading the log.
    void LogGrid(const LP_PuzzleData& puzzle) const;

    std::vector<engine::Ref<AtomicLock_GridPoint>> _gridPoints;
    engine::Ref<LP_PuzzleData> _selectedPuzzleData;
    bool _chainComplete = false;
    bool _failed = false;
    std::optional<Chain> _chain;
    engine::Coroutine _flashRoutine;
};
