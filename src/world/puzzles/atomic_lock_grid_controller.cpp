/*
 * Runs a path-drawing puzzle in which the player drags from a start point across neighbouring
 * points to the end without touching a gate. BuildGrid picks a puzzle, makes and links the points,
 * gives them their types and shows the gates for a while. Update turns a held touch or mouse
 * button into TouchAt, and HandleTouched grows the chain or ends the attempt. _chain is empty
 * until the start is touched, and either _chainComplete or _failed stops further input.
 */
#include "world/puzzles/atomic_lock_grid_controller.h"

#include <fmt/format.h>

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"

using Orvak::Common::GameEvents::GameEventManager;

ENGINE_REGISTER_TYPE(AtomicLock_GridController);

void AtomicLock_GridController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_triggeredEventsOnFail", _triggeredEventsOnFail);
    a("_gridSpacing", _gridSpacing);
    a("_gridPointPrefab", _gridPointPrefab);
    a("_gridHolder", _gridHolder);
    a("_puzzleDatabase", _puzzleDatabase);
    a("flashGatesTime", flashGatesTime);
}

// Returns false, with the reason logged, when there is no puzzle, holder or prefab, or when the
// prefab yields no AtomicLock_GridPoint.
bool AtomicLock_GridController::BuildGrid() {
    const LPPuzzleDatabase* db = _puzzleDatabase.get();
    LP_PuzzleData* puzzle = db ? db->GetRandomPuzzle() : nullptr;
    auto* holder = _gridHolder.get();
    if (!puzzle || !holder || !_gridPointPrefab) {
        engine::Log::Error("AtomicLock_GridController \"{}\": {}", gameObject()->name(),
                           !puzzle   ? "no playable puzzle in the database"
                           : !holder ? "_gridHolder is not set"
                                     : "_gridPointPrefab is not set");
        return false;
    }
    _selectedPuzzleData = puzzle;
    const GridCoord size = puzzle->_gridSize;
    // Moves the holder back by half the grid's span to centre points laid out from its origin: 4
    // columns at a spacing of 100 give -(4 - 1) / 2 * 100 = -150.
    holder->anchoredPosition = {-(size.x - 1) / 2.0f * _gridSpacing, -(size.y - 1) / 2.0f * _gridSpacing};
    auto& scenes = engine::Engine::Current().scenes();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            auto made = scenes.Instantiate(_gridPointPrefab->path(), holder->transform());
            auto* point = made ? (*made)->GetComponent<AtomicLock_GridPoint>() : nullptr;
            if (!point) {
                engine::Log::Error("AtomicLock_GridController: {} gives no AtomicLock_GridPoint",
                                   _gridPointPrefab->path());
                return false;
            }
            point->Init({x, y}, _gridSpacing);
            // A neutral type for now; the real ones follow once the neighbours are linked.
            point->SetGPType(GridPointType::none);
            _gridPoints.emplace_back(point);
        }
    // Needs its own pass, because PointAt finds only points that already exist. Positions off the
    // grid give null and are left out, so in a 3 by 3 grid a corner gets 2 neighbours and the
    // middle 4.
    for (auto& ref : _gridPoints) {
        AtomicLock_GridPoint* p = ref.get();
        std::vector<engine::Ref<AtomicLock_GridPoint>> neighbors;
        for (const GridCoord c :
             {GridCoord{p->gridPos.x, p->gridPos.y + 1}, GridCoord{p->gridPos.x, p->gridPos.y - 1},
              GridCoord{p->gridPos.x + 1, p->gridPos.y}, GridCoord{p->gridPos.x - 1, p->gridPos.y}})
            if (auto* n = PointAt(c)) neighbors.emplace_back(n);
        p->InitNeighbors(std::move(neighbors));
    }
    for (auto& ref : _gridPoints) {
        AtomicLock_GridPoint* p = ref.get();
        GridPointType type = GridPointType::none;
        if (p->gridPos == puzzle->_startPos)
            type = GridPointType::start;
        else if (p->gridPos == puzzle->_endPos)
            type = GridPointType::end;
        // Tested last and outside the else chain, so a gate overrides a start or end at the same
        // position.
        if (puzzle->IsGate(p->gridPos)) type = GridPointType::gate;
        p->SetGPType(type);
    }
    // Must follow the typing pass, since the flash picks its points by type.
    FlashGateLocations();
    LogGrid(*puzzle);
    return true;
}

void AtomicLock_GridController::LogGrid(const LP_PuzzleData& puzzle) const {
    const auto point = [](GridCoord c) { return fmt::format("GridPoint_{}_{}", c.x, c.y); };
    std::string gates;
    for (const auto& g : puzzle._gates)
        gates += " " + point(g);
    engine::Log::Info("AtomicLock_GridController \"{}\": start {}, end {}, gates{}", gameObject()->name(),
                      point(puzzle._startPos), point(puzzle._endPos), gates);
}

void AtomicLock_GridController::FlashGateLocations() {
    // An earlier flash still waiting would otherwise switch the gates off partway through the new
    // one.
    if (_flashRoutine) StopCoroutine(_flashRoutine);
    _flashRoutine = StartCoroutine(FlashGatesRoutine());
}

engine::Routine AtomicLock_GridController::FlashGatesRoutine() {
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get(); p && p->GetGPType() == GridPointType::gate)
            p->SetGateIndicatorState(true, false);
    // With a time of zero or less there is no wait, and the indicators go on and off in one run.
    // After a wait, the loop below fetches each pointer again, as points may have gone meanwhile.
    if (flashGatesTime > 0.0f) co_await engine::WaitForSeconds{flashGatesTime};
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get(); p && p->GetGPType() == GridPointType::gate)
            p->SetGateIndicatorState(false, true);
}

void AtomicLock_GridController::FlashGates() {
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get(); p && p->GetGPType() == GridPointType::gate) p->FlashGate();
}

void AtomicLock_GridController::FlashChain() {
    // Only the end point is acted on; the rest of the chain is left as it is.
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get(); p && p->GetGPType() == GridPointType::end) p->Unlock();
}

// A linear search. Null is the normal answer for a position beyond the edge, and BuildGrid relies
// on it.
AtomicLock_GridPoint* AtomicLock_GridController::PointAt(GridCoord c) const {
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get(); p && p->gridPos == c) return p;
    return nullptr;
}

std::vector<AtomicLock_GridPoint*> AtomicLock_GridController::ReturnNeighbors(
    const AtomicLock_GridPoint* point) const {
    std::vector<AtomicLock_GridPoint*> out;
    if (!point) return out;
    // Drops neighbours that no longer exist. The result holds plain pointers, so it is meant for
    // use at once, not for keeping.
    for (auto& n : point->ReturnNeighbors())
        if (auto* p = n.get()) out.push_back(p);
    return out;
}

AtomicLock_GridPoint* AtomicLock_GridController::ReturnDirectionNeighbor(const AtomicLock_GridPoint* point,
                                                                         Direction direction) const {
    if (!point) return nullptr;
    GridCoord c = point->gridPos;
    // North raises y and east raises x, matching the order in which BuildGrid lays out the grid
    // coordinates.
    switch (direction) {
        case Direction::north:
            ++c.y;
            break;
        case Direction::south:
            --c.y;
            break;
        case Direction::east:
            ++c.x;
            break;
        case Direction::west:
            --c.x;
            break;
    }
    return PointAt(c);
}

bool AtomicLock_GridController::GetInputState() {
    // While there is a touch, only the first one counts and the mouse is ignored. A touch that has
    // ended or been cancelled reads as not pressed.
    if (engine::Input::touchCount() > 0) {
        const auto phase = engine::Input::GetTouch(0).phase;
        return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
               phase == engine::TouchPhase::Stationary;
    }
    return engine::Input::GetMouseButton(0);
}

glm::vec2 AtomicLock_GridController::GetTouchPos() {
    // Uses the same precedence as GetInputState, so the position comes from the device that
    // reported the press.
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    return engine::Input::mousePosition();
}

void AtomicLock_GridController::Update() {
    // A held press is handled every frame, which is what makes dragging work. Letting go merely
    // skips the frame; the chain stays and can be continued from its head.
    if (_chainComplete || _failed || !GetInputState()) return;
    TouchAt(GetTouchPos());
}

void AtomicLock_GridController::TouchAt(glm::vec2 screenPosition) {
    // Both flags are tested again for each point, because HandleTouched may win or fail the puzzle
    // midway through the pass.
    for (size_t i = 0; i < _gridPoints.size() && !_chainComplete && !_failed; ++i) {
        AtomicLock_GridPoint* p = _gridPoints[i].get();
        if (p && p->Touched(screenPosition)) HandleTouched(p);
    }
}

void AtomicLock_GridController::HandleTouched(AtomicLock_GridPoint* point) {
    // The first touch counts only on the start point; others are ignored until a chain exists.
    if (!_chain) {
        if (point->GetGPType() != GridPointType::start) return;
        _chain.emplace(point);
        // The position passed needn't be on the grid: a start at (0, 2) gets (-1, 2).
        point->Select({point->gridPos.x - 1, point->gridPos.y});  // the chain enters from the west
        chainStartedEvent.Invoke();
        return;
    }
    // Points that don't adjoin the head are ignored without failing, so after a drag that skips a
    // point the player has to return to a neighbour of the head.
    if (!_chain->IsNeighborToLast(point)) return;
    // Fetched before AddGP extends the chain, since the new point has to be joined to the old
    // head.
    AtomicLock_GridPoint* head = _chain->Peek();
    switch (point->GetGPType()) {
        case GridPointType::gate:
            // Destroys the chain, so nothing after this may use _chain or head as part of it.
            BreakChain(true);
            return;
        case GridPointType::end:
            head->ConnectGridPoint(point->gridPos);
            _chain->AddGP(point);
            point->Select(head->gridPos);
            point->ConnectGridPoint({point->gridPos.x + 1, point->gridPos.y});  // it leaves to the east
            // Comes last, so listeners to the win find the chain fully connected.
            Success();
            return;
        default:
            // A point can be in the chain only once, so dragging back over the path changes
            // nothing. The start point also ends up here.
            if (_chain->Contains(point)) return;
            head->ConnectGridPoint(point->gridPos);
            _chain->AddGP(point);
            point->Select(head->gridPos);
    }
}

void AtomicLock_GridController::Success() {
    // Set before the event, so listeners already see the puzzle as solved.
    _chainComplete = true;
    winEvent.Invoke();
}

// With invokeFail false this only clears the path, and the player can begin again at the start.
// With true it also sets _failed, which blocks further input. If no chain exists, neither happens
// and no event is raised.
void AtomicLock_GridController::BreakChain(bool invokeFail) {
    if (!_chain) return;
    for (auto& ref : _gridPoints)
        if (auto* p = ref.get()) p->DeSelect();
    // The points are deselected and the chain is gone before the fail events run, so listeners see
    // a cleared grid.
    _chain.reset();
    if (!invokeFail) return;
    _failed = true;
    breakChainEvent.Invoke();
    GameEventManager::Execute(_triggeredEventsOnFail);
}
