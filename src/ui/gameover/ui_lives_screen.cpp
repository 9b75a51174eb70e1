#include "ui/gameover/ui_lives_screen.h"

#include "engine/core/startup_hooks.h"

namespace {
Orvak::Common::Utility::SecureEvent<> g_liveLostEvent;
const engine::StaticResetRegistrar g_reset("UI_LivesScreen", [] {
    g_liveLostEvent.RemoveAllListeners();
    UI_LivesScreen::losingLife = false;
});
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_LivesScreen::liveLostEvent() {
    return g_liveLostEvent;
}
