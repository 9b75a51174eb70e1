#pragma once
// The difficulty mode in force for the whole process; the choice is kept in the settings record.
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "systems/difficulty/difficulty_mode_data.h"

class DifficultyModeEvent : public Orvak::Common::Utility::SecureEvent<DifficultyModeData*> {};

class Difficulty {
  public:
    // Null until the settings record has loaded.
    static DifficultyModeData* currentMode() { return _currentMode.get(); }
    static DifficultyModeEvent& difficultyChangedEvent() { return _difficultyChangedEvent; }

    // Stores the mode's id in the settings and saves them, then raises the change. No mode at
    // all falls back to the database's default mode.
    static void SetDifficultyMode(DifficultyModeData* newDifficultyMode);

    static void Reset();

  private:
    static inline engine::Ref<DifficultyModeData> _currentMode;
    static inline DifficultyModeEvent _difficultyChangedEvent;
};
