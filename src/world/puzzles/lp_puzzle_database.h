#pragma once
// The atomic-lock puzzles a popup draws from. Unplayable entries are dropped at load, each logged
// with the file and its index.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "world/puzzles/lp_puzzle_data.h"

class LPPuzzleDatabase : public engine::Asset {
    ENGINE_TYPE(LPPuzzleDatabase, engine::Asset)
  public:
    std::vector<engine::Ref<LP_PuzzleData>> _puzzles;

    // None when the database holds no playable puzzle.
    LP_PuzzleData* GetRandomPuzzle() const;

    void Serialize(engine::Archive& a) override;
    void OnLoaded() override;
};
