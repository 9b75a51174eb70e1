#pragma once
// The chain being drawn on the atomic-lock grid: a stack of points on its start point. It only
// grows: there is no backtracking.
#include <vector>

#include "engine/core/ref.h"
#include "world/puzzles/atomic_lock_grid_point.h"

class Chain {
  public:
    explicit Chain(AtomicLock_GridPoint* master) : _masterGP(master) { AddGP(master); }

    bool Empty() const { return _gridPoints.empty(); }
    bool Contains(const AtomicLock_GridPoint* point) const;
    bool IsLast(const AtomicLock_GridPoint* point) const { return !Empty() && Peek() == point; }
    void AddGP(AtomicLock_GridPoint* point) { _gridPoints.emplace_back(point); }
    AtomicLock_GridPoint* Peek() const { return Empty() ? nullptr : _gridPoints.back().get(); }
    void PopGP() {
        if (!Empty()) _gridPoints.pop_back();
    }
    bool IsNeighborToLast(const AtomicLock_GridPoint* point) const;
    bool IsMaster(const AtomicLock_GridPoint* point) const { return _masterGP.get() == point; }
    const std::vector<engine::Ref<AtomicLock_GridPoint>>& gridPoints() const { return _gridPoints; }

  private:
    engine::Ref<AtomicLock_GridPoint> _masterGP;
    std::vector<engine::Ref<AtomicLock_GridPoint>> _gridPoints;
};
