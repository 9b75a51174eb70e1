#pragma once
// One atomic-lock puzzle: a grid of points, the start (left column), the end (right column) and
// the gates that break the chain when touched.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/json.h"
#include "engine/core/result.h"

enum class GridPointType { none = 0, start = 1, end = 2, gate = 3 };
// North is larger y, east larger x.
enum class Direction { north = 0, south = 1, east = 2, west = 3 };

// A grid coordinate, written [x, y].
struct GridCoord {
    int x = 0;
    int y = 0;
    bool operator==(const GridCoord&) const = default;
    static engine::Result<GridCoord> FromJson(const engine::Json& j);
    engine::Json ToJson() const;
};

class LP_PuzzleData : public engine::Asset {
    ENGINE_TYPE(LP_PuzzleData, engine::Asset)
  public:
    GridCoord _gridSize{4, 4};  // x columns, y rows
    GridCoord _startPos;
    GridCoord _endPos;
    std::vector<GridCoord> _gates;

    bool Inside(const GridCoord& c) const {
        return c.x >= 0 && c.y >= 0 && c.x < _gridSize.x && c.y < _gridSize.y;
    }
    bool IsGate(const GridCoord& c) const;
    // Empty when the puzzle can be played: everything inside the grid, start and end apart and
    // off the gates, and a gate-free path between them. Otherwise what is wrong.
    std::string Problem() const;

    void Serialize(engine::Archive& a) override;
};
