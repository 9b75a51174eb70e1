/*
 * Switches the current difficulty mode, records its id in the settings and tells the listeners,
 * falling back to the database's default when no mode is given.
 */
#include "systems/difficulty/difficulty.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/settings/settings.h"

namespace {
const engine::StaticResetRegistrar g_reset("Difficulty", &Difficulty::Reset);
}

void Difficulty::SetDifficultyMode(DifficultyModeData* newDifficultyMode) {
    if (!newDifficultyMode) {
        newDifficultyMode = DifficultyDatabase::defaultMode();
        if (!newDifficultyMode) {
            engine::Log::Error("no difficulty mode to set: the difficulty database has no default mode");
            return;
        }
        engine::Log::Warning("no difficulty mode given; the default mode \"{}\" applies",
                             newDifficultyMode->id);
    }
    // The mode is set and saved before the event is raised, so listeners that read either one see
    // the new value. Setting the same mode again still saves and notifies.
    _currentMode = newDifficultyMode;
    Settings::data.currentDifficulty = newDifficultyMode->id;
    Settings::Save();
    _difficultyChangedEvent.Invoke(newDifficultyMode);
}

void Difficulty::Reset() {
    // The id held in the settings is left alone; only the current mode and the listeners are
    // cleared.
    _currentMode = nullptr;
    _difficultyChangedEvent.RemoveAllListeners();
}
