#pragma once
// The player's settings record, saved as "settings". Loading it applies the stored values to the
// running game; the settings screen changes them through the adjust operations (none of which
// saves) and saves when it closes.
#include <memory>
#include <string>

#include "common/glossa/glossa_language.h"
#include "common/save/record_check.h"
#include "common/save/save_chunk.h"
#include "common/utility/secure_event.h"
#include "engine/core/archive.h"

class Settings {
  public:
    struct SettingsInfo {
        float brightness = 0.5f;
        float quality = 1.0f;
        float musicVolume = 0.75f;
        float SfxVolume = 0.75f;
        float sensitivity = 0.5f;
        bool tutorialMode = true;
        std::string currentDifficulty;
        bool autoOrientation = true;
        Orvak::Glossa::GlossaLanguage language = Orvak::Glossa::GlossaLanguage::English;

        void Serialize(engine::Archive& a) {
            a("brightness", brightness);
            a("quality", quality);
            a("musicVolume", musicVolume);
            a("SfxVolume", SfxVolume);
            a("sensitivity", sensitivity);
            a("tutorialMode", tutorialMode);
            a("currentDifficulty", currentDifficulty);
            a("autoOrientation", autoOrientation);
            a("language", language);
        }
        // Values outside the table's ranges take the defaults.
        void Check(RecordCheck& check);
    };

    static SettingsInfo data;

    static Orvak::Common::Utility::FloatEvent& qualityChangedEvent() { return _qualityChangedEvent; }
    static Orvak::Common::Utility::FloatEvent& brightnessChangedEvent() { return _brightnessChangedEvent; }

    // Start-up hook, before any scene. Does not load.
    static void Initialize();
    static void Load();
    static void Save();
    static void DataLoaded(const SettingsInfo& info);
    static void CreateDefaults();

    static void AdjustBrightness(float value);
    static void AdjustQuality(float value);
    static void AdjustMusic(float value);
    static void AdjustSfx(float value);
    static void AdjustSensitivty(float value);
    static void AdjustTutorialMode(bool value);
    static void AdjustAutoOrientation(bool value);
    static void AdjustLanguage(Orvak::Glossa::GlossaLanguage newLanguage);

    // Landscape auto-rotation on or off. The desktop window does not rotate; it is only logged.
    static void SetOrientation(bool value);

    // True once the record has been loaded or made.
    static bool loaded() { return _loaded; }
    static SaveChunk<SettingsInfo>* chunk() { return _chunk; }

    static void Reset();

  private:
    static void ApplyVolumes();

    static inline Orvak::Common::Utility::FloatEvent _qualityChangedEvent;
    static inline Orvak::Common::Utility::FloatEvent _brightnessChangedEvent;
    // Owned; never destroyed at exit, where the sign-in event it listens to may already be gone.
    static inline SaveChunk<SettingsInfo>* _chunk = nullptr;
    static inline bool _loaded = false;
};
