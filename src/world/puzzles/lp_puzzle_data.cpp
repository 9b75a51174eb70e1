/*
 * Stores one puzzle's layout and judges whether it can be played. Problem makes the bounds and
 * overlap checks first and the breadth-first search last, so the search starts from points known
 * to lie in the grid; the first fault found is the one returned. Coordinates travel through JSON
 * as arrays of two integers.
 */
#include "world/puzzles/lp_puzzle_data.h"

#include <algorithm>
#include <deque>

#include <fmt/format.h>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(LP_PuzzleData);

engine::Result<GridCoord> GridCoord::FromJson(const engine::Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return engine::Error{"expected a grid coordinate [x, y] of two integers"};
    return GridCoord{j[0].get<int>(), j[1].get<int>()};
}

engine::Json GridCoord::ToJson() const {
    return engine::Json::array({x, y});
}

void LP_PuzzleData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gridSize", _gridSize);
    a("_startPos", _startPos);
    a("_endPos", _endPos);
    a("_gates", _gates);
}

bool LP_PuzzleData::IsGate(const GridCoord& c) const {
    return std::find(_gates.begin(), _gates.end(), c) != _gates.end();
}

std::string LP_PuzzleData::Problem() const {
    if (_gridSize.x < 2 || _gridSize.y < 1)
        return fmt::format("grid {}x{} is too small", _gridSize.x, _gridSize.y);
    if (!Inside(_startPos))
        return fmt::format("start ({}, {}) is outside the grid", _startPos.x, _startPos.y);
    if (!Inside(_endPos)) return fmt::format("end ({}, {}) is outside the grid", _endPos.x, _endPos.y);
    for (const auto& g : _gates)
        if (!Inside(g)) return fmt::format("gate ({}, {}) is outside the grid", g.x, g.y);
    if (_startPos == _endPos) return "start and end are the same point";
    if (IsGate(_startPos)) return "the start is a gate";
    if (IsGate(_endPos)) return "the end is a gate";
    // Breadth-first over the 4-neighbours that are not gates.
    std::vector<bool> seen(static_cast<size_t>(_gridSize.x * _gridSize.y), false);
    // Cells are numbered column by column: on a 4x4 grid, (2, 3) becomes 2 * 4 + 3 = 11, within 0
    // to 15. The result is only valid for a point that Inside accepts.
    auto index = [&](const GridCoord& c) { return static_cast<size_t>(c.x * _gridSize.y + c.y); };
    std::deque<GridCoord> open{_startPos};
    seen[index(_startPos)] = true;
    while (!open.empty()) {
        const GridCoord c = open.front();
        open.pop_front();
        if (c == _endPos) return {};
        for (const GridCoord n : {GridCoord{c.x, c.y + 1}, GridCoord{c.x, c.y - 1}, GridCoord{c.x + 1, c.y},
                                  GridCoord{c.x - 1, c.y}}) {
            // Inside has to be tested first, since it keeps a neighbour beyond the edge from
            // reaching the `seen` lookup.
            if (!Inside(n) || IsGate(n) || seen[index(n)]) continue;
            // Marked when queued rather than when taken out, so a point reachable from two sides
            // enters the queue only once.
            seen[index(n)] = true;
            open.push_back(n);
        }
    }
    return "no gate-free path joins the start to the end";
}
