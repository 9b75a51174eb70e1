/*
 * Publishes the newest alert panel through a static reference and reports whether its root is
 * switched on.
 */
#include "ui/hud/hud_slide_in_alert.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(HUD_SlideInAlert);

void HUD_SlideInAlert::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_root", _root);
    a("_displayLength", _displayLength);
    a("_text", _text);
    a("_icon", _icon);
}

void HUD_SlideInAlert::Awake() {
    instance = this;
}

void HUD_SlideInAlert::Start() {}

void HUD_SlideInAlert::OnDestroy() {}

void HUD_SlideInAlert::SlideInAlert(const std::string&) {}

// Reads the root's own active flag, not its parents'; a missing root counts as not showing.
bool HUD_SlideInAlert::showing() const {
    auto* r = _root.get();
    return r && r->activeSelf();
}
