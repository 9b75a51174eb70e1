#include "ui/tutorial/ui_tutorial_door.h"

#include "engine/core/startup_hooks.h"

namespace {
Orvak::Common::Utility::SecureEvent<> g_tutorialCompletedEvent;
const engine::StaticResetRegistrar g_reset("UI_Tutorial_Door",
                                           [] { g_tutorialCompletedEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_Tutorial_Door::tutorialCompletedEvent() {
    return g_tutorialCompletedEvent;
}
