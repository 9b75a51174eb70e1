#pragma once
// The display language: chosen from the device at start-up, later from the saved settings, and
// from the settings screen. A change loads the new language's fonts first, then tells every
// listener, so visible texts and their fonts follow at once.
#include <string>

#include "common/glossa/device_language.h"
#include "common/glossa/glossa_language.h"
#include "common/utility/secure_event.h"

namespace Orvak::Glossa {

class Glossa {
  public:
    static GlossaLanguage currentLanguage() { return _currentLanguage; }
    static Orvak::Common::Utility::SecureEvent<>& languageUpdatedEvent() { return _languageUpdatedEvent; }
    // The language the device chose at start-up (None before the start-up hook). A new settings
    // record takes it, so the first launch keeps the device's language.
    static GlossaLanguage deviceLanguage() { return _deviceLanguage; }

    // Start-up hook, before any scene.
    static void ChooseApplicationLanguage();
    static void SetLanguage(GlossaLanguage newLanguage);
    static GlossaLanguage StringToLanguage(std::string languageString);
    static GlossaLanguage MapSystemLanguage(SystemLanguage systemLanguage);

    static void Reset();

  private:
    static inline GlossaLanguage _currentLanguage = GlossaLanguage::None;
    static inline GlossaLanguage _deviceLanguage = GlossaLanguage::None;
    static inline Orvak::Common::Utility::SecureEvent<> _languageUpdatedEvent;
};

}  // namespace Orvak::Glossa
