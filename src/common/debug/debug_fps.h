#pragma once
// Adds the frame rate to the debug text every frame.
#include "engine/core/routine.h"

class DebugFPS {
  public:
    // Start-up hook after the first scene has loaded.
    static void Initialize();
    static engine::Routine FpsRoutine();
};
