/*
 * Filters the puzzle list when it is loaded and then serves random picks from what is left, so
 * GetRandomPuzzle has only the empty list to guard against.
 */
#include "world/puzzles/lp_puzzle_database.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(LPPuzzleDatabase);

void LPPuzzleDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_puzzles", _puzzles);
}

void LPPuzzleDatabase::OnLoaded() {
    std::vector<engine::Ref<LP_PuzzleData>> playable;
    for (size_t i = 0; i < _puzzles.size(); ++i) {
        const LP_PuzzleData* puzzle = _puzzles[i].get();
        const std::string problem = puzzle ? puzzle->Problem() : "no puzzle";
        if (problem.empty()) {
            playable.push_back(_puzzles[i]);
            continue;
        }
        // Playable entries go to a second list, so `i` is still the position in the loaded data
        // after earlier entries were rejected.
        engine::Log::Error("{}: _puzzles[{}]: {}; the puzzle is left out", path(), i, problem);
    }
    _puzzles = std::move(playable);
}

LP_PuzzleData* LPPuzzleDatabase::GetRandomPuzzle() const {
    if (_puzzles.empty()) return nullptr;
    return _puzzles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_puzzles.size())))].get();
}
