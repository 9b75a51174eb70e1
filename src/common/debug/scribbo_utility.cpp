/*
 * Registers an empty start-up hook beside a save that discards its argument and a load that
 * returns null, so the logger keeps its current settings.
 */
#include "common/debug/scribbo_utility.h"

#include "engine/core/startup_hooks.h"

namespace Orvak::Common::Utility {

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "ScribboUtility",
                                          &ScribboUtility::Initialize);
}

void ScribboUtility::SaveSettings(const Scribbo::ScribboSettings&) {}

Scribbo::ScribboSettings* ScribboUtility::LoadSettings() {
    return nullptr;
}

void ScribboUtility::Initialize() {}

}  // namespace Orvak::Common::Utility
