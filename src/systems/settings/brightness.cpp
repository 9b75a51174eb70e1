/*
 * Listens for brightness changes from Awake until OnDestroy and writes each value, rescaled, into
 * a post-processing profile.
 */
#include "systems/settings/brightness.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/settings/settings.h"

ENGINE_REGISTER_TYPE(Brightness);

// The event tells only of later changes, so the current setting is applied by hand once.
void Brightness::Awake() {
    Settings::brightnessChangedEvent().AddListener(this, &Brightness::BrightnessChangedReceived);
    BrightnessChangedReceived(Settings::data.brightness);
}

// Removes the listener so the event keeps no pointer to a destroyed object.
void Brightness::OnDestroy() {
    Settings::brightnessChangedEvent().RemoveListener(this, &Brightness::BrightnessChangedReceived);
}

void Brightness::BrightnessChangedReceived(float newBrightness) {
    engine::PostProcessProfile* profile = _profile ? _profile.get() : engine::PostProcessProfile::active();
    // Maps 0 to -50, 0.5 to 0 and 1 to 50, so the middle setting is neutral.
    if (profile) profile->brightness = newBrightness * 100.0f - 50.0f;
}

void Brightness::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_profile", _profile);
}
