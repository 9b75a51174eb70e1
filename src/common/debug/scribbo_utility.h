#pragma once
// Where the logger's settings would be kept; a built game keeps none.
#include "common/debug/scribbo.h"

namespace Orvak::Common::Utility {

class ScribboUtility {
  public:
    static void SaveSettings(const Scribbo::ScribboSettings& settings);
    // Always nothing: the settings belong to the development environment.
    static Scribbo::ScribboSettings* LoadSettings();
    // Start-up hook before the first scene loads.
    static void Initialize();
};

}  // namespace Orvak::Common::Utility
