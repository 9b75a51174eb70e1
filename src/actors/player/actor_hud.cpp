#include "actors/player/actor_hud.h"

#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Hud);

namespace {
Orvak::Common::Utility::SecureEvent<> g_requestAdEvent;
const engine::StaticResetRegistrar g_reset("Actor_Hud", [] { g_requestAdEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_Hud::requestAdEvent() {
    return g_requestAdEvent;
}

void Actor_Hud::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("contextButton", contextButton);
    a("contextText", contextText);
}

void Actor_Hud::EnableContextButton(Orvak::Glossa::GlossaData* text, std::function<void()> callback) {
    auto* button = contextButton.get();
    if (!button) return;
    button->gameObject()->SetActive(true);
    contextText.glossa = text;
    GlossaAutoAssigner::UpdateText(contextText);
    button->onClick.RemoveAllListeners();
    if (callback) button->onClick.AddListener(std::move(callback));
}

void Actor_Hud::DisableContextButton() {
    auto* button = contextButton.get();
    if (!button) return;
    button->gameObject()->SetActive(false);
    button->onClick.RemoveAllListeners();
}

bool Actor_Hud::contextButtonShown() const {
    auto* button = contextButton.get();
    return button && button->gameObject()->activeSelf();
}
