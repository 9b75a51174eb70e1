/*
 * Turns the float setting into a whole level and applies it to the engine's quality settings, the
 * screen resolution and the profile's bloom. It runs once in Awake with the current setting and
 * again on each change event until OnDestroy.
 */
#include "systems/settings/quality.h"

#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "systems/settings/native_resolution.h"
#include "systems/settings/settings.h"

ENGINE_REGISTER_TYPE(Quality);

void Quality::Awake() {
    Settings::qualityChangedEvent().AddListener(this, &Quality::QualityChangedReceived);
    QualityChangedReceived(Settings::data.quality);
}

void Quality::OnDestroy() {
    Settings::qualityChangedEvent().RemoveListener(this, &Quality::QualityChangedReceived);
}

// In the default rounding mode 0.5 becomes level 0 and 1.5 becomes level 2.
void Quality::QualityChangedReceived(float newQuality) {
    // Halves go to the even level, as the platform rounds.
    const int level = static_cast<int>(std::nearbyint(newQuality));
    engine::QualitySettings::SetQualityLevel(level, true);
    engine::PostProcessProfile* profile = _profile ? _profile.get() : engine::PostProcessProfile::active();
    auto scaled = [](int size, float factor) {
        return static_cast<int>(std::lround(static_cast<float>(size) * factor));
    };
    // Scaling starts from the native size, never from the current one, so repeated changes do not
    // compound. NativeResolution must have initialized first, or both sizes are 0.
    const int w = NativeResolution::nativeWidth();
    const int h = NativeResolution::nativeHeight();
    switch (level) {
        case 2:
            engine::Screen::SetResolution(w, h, true);
            if (profile) profile->bloom = true;
            break;
        case 1:
            // Rounding absorbs the shortened factor: 1920 by 1080 gives 1280 by 720 here, and 640
            // by 360 at level 0.
            engine::Screen::SetResolution(scaled(w, 0.66666f), scaled(h, 0.66666f), true);
            if (profile) profile->bloom = false;
            break;
        case 0:
            engine::Screen::SetResolution(scaled(w, 0.33333f), scaled(h, 0.33333f), true);
            if (profile) profile->bloom = false;
            break;
        // Any other level leaves resolution and bloom as they were; only the engine quality level
        // has been set.
        default:
            break;
    }
}

void Quality::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_profile", _profile);
}
