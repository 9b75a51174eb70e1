/*
 * Ties the settings controls to the static Settings record. Open copies the record into the
 * controls and then attaches listeners that write each change back; Close detaches them, saves and
 * hides the panel. _openForChanges is true between the two, and it makes OnDestroy and
 * OnApplicationQuit save when Close never ran. The language stepper works on its own path, through
 * the localization settings and Glossa.
 */
#include "ui/menus/ui_settings.h"

#include <algorithm>

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "common/glossa/glossa_settings_data.h"
#include "common/spine/application_config_data.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/platform/browser.h"
#include "engine/ui/ui_operations.h"
#include "systems/settings/settings.h"

ENGINE_REGISTER_TYPE(UI_Settings);
ENGINE_UI_OPERATION(UI_Settings, ChangeLanguage);
ENGINE_UI_OPERATION(UI_Settings, OpenPrivacyURL);
ENGINE_UI_OPERATION(UI_Settings, UpdateLanguageText);

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;
using Orvak::Glossa::GlossaSettingsData;

void UI_Settings::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_brightness", _brightness);
    a("_quality", _quality);
    a("_musicVolume", _musicVolume);
    a("_SfxVolume", _SfxVolume);
    a("_sensitivity", _sensitivity);
    a("_autoRotationToggle", _autoRotationToggle);
    a("_language", _language);
    a("_languageGlossa", _languageGlossa);
}

void UI_Settings::Open() {
    const auto& d = Settings::data;
    // Set without notifying because, when Open runs twice without a Close, the earlier listeners
    // are still attached and would write the values back as if the player had moved the slider.
    auto set = [](const engine::Ref<engine::ui::Slider>& s, float v) {
        if (auto* slider = s.get()) slider->SetValueWithoutNotify(v);
    };
    set(_brightness, d.brightness);
    set(_musicVolume, d.musicVolume);
    set(_SfxVolume, d.SfxVolume);
    set(_quality, d.quality);
    set(_sensitivity, d.sensitivity);
    if (auto* t = _autoRotationToggle.get()) t->SetIsOnWithoutNotify(d.autoOrientation);
    UpdateLanguageText();
    // This order must match the order in which _listenerIds is filled below, as RemoveListeners
    // pairs them by index. It is set before that call so the ids of an earlier Open find their
    // sliders.
    _sliders = {_brightness, _quality, _musicVolume, _SfxVolume, _sensitivity};

    RemoveListeners();
    // A missing slider still adds a 0, which keeps the later ids in their places. Quality does the
    // same, so music stays at index 2 in both lists.
    auto listen = [this](const engine::Ref<engine::ui::Slider>& s, void (*fn)(float)) {
        if (auto* slider = s.get())
            _listenerIds.push_back(slider->onValueChanged.AddListener(fn));
        else
            _listenerIds.push_back(0);
    };
    listen(_brightness, &Settings::AdjustBrightness);
    _listenerIds.push_back(0);  // quality: applied when the slider is let go
    listen(_musicVolume, &Settings::AdjustMusic);
    listen(_SfxVolume, &Settings::AdjustSfx);
    listen(_sensitivity, &Settings::AdjustSensitivty);
    if (auto* t = _autoRotationToggle.get())
        _toggleListener = t->onValueChanged.AddListener(&Settings::AdjustAutoOrientation);
    _openForChanges = true;
    if (auto* q = _quality.get()) {
        engine::Ref<UI_Settings> self(this);
        _qualityListener = q->onDragEnded.AddListener([self](float v) {
            if (auto* s = self.get()) s->QualityReleased(v);
        });
    }
    UI_Menu::Open();
}

void UI_Settings::QualityReleased(float value) {
    Settings::AdjustQuality(value);
}

// An id of 0 means no listener. The ids are cleared after use, so Open can call this first and
// Close again without removing anything twice.
void UI_Settings::RemoveListeners() {
    for (size_t i = 0; i < _sliders.size() && i < _listenerIds.size(); ++i)
        if (auto* s = _sliders[i].get(); s && _listenerIds[i])
            s->onValueChanged.RemoveListener(_listenerIds[i]);
    _listenerIds.clear();
    if (auto* t = _autoRotationToggle.get(); t && _toggleListener)
        t->onValueChanged.RemoveListener(_toggleListener);
    _toggleListener = 0;
    if (auto* q = _quality.get(); q && _qualityListener) q->onDragEnded.RemoveListener(_qualityListener);
    _qualityListener = 0;
}

// The flag drops first so that a later OnDestroy does not save again. Quality is read from the
// slider once more because only the end of a drag applies it, and a value changed in another way
// would be missed; this has to come before Save to be part of the record.
void UI_Settings::Close() {
    _openForChanges = false;
    RemoveListeners();
    if (auto* q = _quality.get()) Settings::AdjustQuality(q->value());
    Settings::Save();
    UI_Menu::Close();
}

void UI_Settings::OnDestroy() {
    // Unloading the host must not lose what was changed while the menu was open.
    if (_openForChanges) Settings::Save();
}

void UI_Settings::OnApplicationQuit() {
    if (_openForChanges) Settings::Save();
}

// Steps through the listed languages and wraps at the ends. With four languages, index 3 and
// direction 1 give 4, which wraps to 0; index 0 and direction -1 give -1, which Modulus must turn
// into 3, since the result is used as an index. A stored language that is not in the list counts
// as -1, so a step forward lands on the first entry.
void UI_Settings::ChangeLanguage(int direction) {
    auto* settings = GlossaSettingsData::instance();
    if (!settings || settings->languages.empty()) {
        // The flag limits the warning to one per menu object, however often the button is pressed.
        if (!_warnedNoLanguages)
            engine::Log::Warning(
                "UI_Settings: the localization settings list no languages; the language stays");
        _warnedNoLanguages = true;
        return;
    }
    const auto& list = settings->languages;
    auto it = std::find(list.begin(), list.end(), Settings::data.language);
    int index = it == list.end() ? -1 : static_cast<int>(it - list.begin());
    int next = Orvak::Common::Utility::ExtraMath::Modulus(index + direction, static_cast<int>(list.size()));
    GlossaLanguage language = list[static_cast<size_t>(next)];
    // The record and Glossa take the new language before the label is refreshed, so the label is
    // assigned under the language just chosen.
    Settings::AdjustLanguage(language);
    Glossa::SetLanguage(language);
    UpdateLanguageText();
}

void UI_Settings::OpenPrivacyURL() {
    auto* config = ApplicationConfigData::instance();
    engine::Browser::Open(config ? config->privacyPolicyLink : std::string());
}

void UI_Settings::UpdateLanguageText() {
    GlossaAutoAssigner::UpdateText(_languageGlossa);
}
