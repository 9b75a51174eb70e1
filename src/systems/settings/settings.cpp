/*
 * Holds the settings record in one static object and pushes its values out to volume, difficulty,
 * language and the quality and brightness listeners. Initialize must run before Load, since it
 * creates the save chunk and subscribes the handlers. A load ends in DataLoaded when a record
 * arrives or in CreateDefaults when it fails, and both mark the settings as loaded. The adjust
 * methods change the record in memory, and Save writes it.
 */
#include "systems/settings/settings.h"

#include <string_view>

#include "common/glossa/glossa.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/audio/volume.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_database.h"

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;
using Orvak::Glossa::GlossaLanguageName;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Settings",
                                          &Settings::Initialize);
const engine::StaticResetRegistrar g_reset("Settings", &Settings::Reset);
}  // namespace

Settings::SettingsInfo Settings::data;

// Each numeric range is paired with the default that replaces a value outside it; a stored
// brightness of 1.5 becomes 0.5.
void Settings::SettingsInfo::Check(RecordCheck& check) {
    const SettingsInfo d;
    check.Range("brightness", brightness, 0.0f, 1.0f, d.brightness);
    check.Range("quality", quality, 0.0f, 2.0f, d.quality);
    check.Range("musicVolume", musicVolume, 0.0f, 1.0f, d.musicVolume);
    check.Range("SfxVolume", SfxVolume, 0.0f, 1.0f, d.SfxVolume);
    check.Range("sensitivity", sensitivity, 0.0f, 1.0f, d.sensitivity);
    // None is a stored value of its own, made English by the load.
    const bool known =
        language == GlossaLanguage::None || std::string_view(GlossaLanguageName(language)) != "None";
    // An unknown language number is recognised by its name coming back as "None" although the
    // value is not None itself.
    check.Require("language", language, known, "names no language", d.language);
}

// Both handlers are subscribed before any Load, so neither outcome goes unheard.
void Settings::Initialize() {
    delete _chunk;
    _chunk = new SaveChunk<SettingsInfo>("settings");
    _chunk->failedToLoadDataEvent.AddListener(&Settings::CreateDefaults);
    _chunk->dataLoadedEvent.AddListener(&Settings::DataLoaded);
}

// Does nothing before Initialize or after Reset. With a cloud save system the record may still be
// on its way when Load returns, so the fallback to defaults below is left out in that case.
void Settings::Load() {
    if (!_chunk) return;
    _chunk->Load();
    // The local store answers at once: still nothing means the stored text was empty.
    if (!_loaded && !SaveChunk<SettingsInfo>::cloudSaveSystem()) {
        engine::Log::Warning("\"settings\" holds no record; the default settings apply");
        CreateDefaults();
    }
}

void Settings::Save() {
    if (_chunk) _chunk->Save(data);
}

void Settings::DataLoaded(const SettingsInfo& info) {
    // The whole record is replaced before any event is raised, so a listener that reads
    // Settings::data sees the new values throughout.
    data = info;
    _loaded = true;
    _qualityChangedEvent.Invoke(data.quality);
    _brightnessChangedEvent.Invoke(data.brightness);
    SetOrientation(data.autoOrientation);
    ApplyVolumes();
    // Before the difficulty mode saves the record, so that the load saves it whole and once.
    if (data.language == GlossaLanguage::None) data.language = GlossaLanguage::English;
    // An id that is not in the database falls back to the default mode. If there is no default
    // either, the warning shows an empty name and a null mode is passed on.
    DifficultyModeData* mode = DifficultyDatabase::GetDifficulty(data.currentDifficulty);
    if (!mode) {
        mode = DifficultyDatabase::defaultMode();
        engine::Log::Warning(
            "\"settings\": the difficulty \"{}\" is not in the difficulty database; \"{}\" applies",
            data.currentDifficulty, mode ? mode->id : std::string());
    }
    Difficulty::SetDifficultyMode(mode);
    Glossa::SetLanguage(data.language);
}

// Builds a complete record, applies it and saves it at the end, so the next start finds one. The
// difficulty id and the language are filled in before anything is applied, because setting the
// difficulty mode can save the record.
void Settings::CreateDefaults() {
    data = SettingsInfo{};
    _loaded = true;
    DifficultyModeData* mode = DifficultyDatabase::defaultMode();
    data.currentDifficulty = mode ? mode->id : std::string();
    // A first launch keeps the language the device chose.
    GlossaLanguage device = Glossa::deviceLanguage();
    // A device language of None becomes English, so the stored choice always names a language.
    data.language = device == GlossaLanguage::None ? GlossaLanguage::English : device;
    // What is heard must match the record from the first launch on.
    ApplyVolumes();
    Difficulty::SetDifficultyMode(mode);
    Glossa::SetLanguage(data.language);
    Save();
}

void Settings::ApplyVolumes() {
    Volume::SetVolume(Volume::VolumeCategory::Music, data.musicVolume);
    Volume::SetVolume(Volume::VolumeCategory::SFX, data.SfxVolume);
}

// Stores the value before raising the event, so listeners can read either the argument or the
// record. The value is not range-checked here.
void Settings::AdjustBrightness(float value) {
    data.brightness = value;
    _brightnessChangedEvent.Invoke(value);
}

void Settings::AdjustQuality(float value) {
    data.quality = value;
    _qualityChangedEvent.Invoke(value);
}

// Volume is told directly, with no event in between.
void Settings::AdjustMusic(float value) {
    data.musicVolume = value;
    Volume::SetVolume(Volume::VolumeCategory::Music, value);
}

void Settings::AdjustSfx(float value) {
    data.SfxVolume = value;
    Volume::SetVolume(Volume::VolumeCategory::SFX, value);
}

void Settings::AdjustSensitivty(float value) {
    data.sensitivity = value;
}

void Settings::AdjustTutorialMode(bool value) {
    data.tutorialMode = value;
}

void Settings::AdjustAutoOrientation(bool value) {
    data.autoOrientation = value;
    SetOrientation(value);
}

// Only records the choice; the running language is not switched here.
void Settings::AdjustLanguage(GlossaLanguage newLanguage) {
    data.language = newLanguage;
}

void Settings::SetOrientation(bool value) {
    engine::Log::Info("screen orientation: landscape auto-rotation {} (the desktop window does not rotate)",
                      value ? "on" : "off");
}

// Drops the listeners and the chunk along with the values. Until Initialize runs again, Load and
// Save return without doing anything.
void Settings::Reset() {
    data = SettingsInfo{};
    _qualityChangedEvent.RemoveAllListeners();
    _brightnessChangedEvent.RemoveAllListeners();
    delete _chunk;
    _chunk = nullptr;
    _loaded = false;
}
