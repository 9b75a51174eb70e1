/*
 * Searches the chain by point identity and asks its head about adjacency; an empty chain answers
 * no to both.
 */
#include "world/puzzles/chain.h"

#include <algorithm>

bool Chain::Contains(const AtomicLock_GridPoint* point) const {
    return std::any_of(_gridPoints.begin(), _gridPoints.end(),
                       [point](const auto& p) { return p.get() == point; });
}

bool Chain::IsNeighborToLast(const AtomicLock_GridPoint* point) const {
    const AtomicLock_GridPoint* head = Peek();
    return head && head->IsNeighbor(point);
}
