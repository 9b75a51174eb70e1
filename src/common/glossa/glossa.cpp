/*
 * Holds the current display language and carries a change of it through the program. At start-up
 * the device's language is mapped to a supported one and passed to SetLanguage, the same route
 * later changes take. SetLanguage stores the value, updates the font caches and then invokes the
 * event, and listeners rely on that order. The static state lasts until Reset.
 */
#include "common/glossa/glossa.h"

#include <algorithm>
#include <cctype>

#include "common/glossa/font_atlas_manager.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace Orvak::Glossa {

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Glossa",
                                          &Glossa::ChooseApplicationLanguage);
const engine::StaticResetRegistrar g_reset("Glossa", &Glossa::Reset);
}  // namespace

// The default branch also catches integers outside the enumeration, so the result is never null.
const char* GlossaLanguageName(GlossaLanguage l) {
    switch (l) {
        case GlossaLanguage::English:
            return "English";
        case GlossaLanguage::French:
            return "French";
        case GlossaLanguage::Italian:
            return "Italian";
        case GlossaLanguage::German:
            return "German";
        case GlossaLanguage::Spanish:
            return "Spanish";
        case GlossaLanguage::BrazilianPortuguese:
            return "BrazilianPortuguese";
        case GlossaLanguage::SimplifiedChinese:
            return "SimplifiedChinese";
        case GlossaLanguage::Russian:
            return "Russian";
        case GlossaLanguage::Japanese:
            return "Japanese";
        case GlossaLanguage::Korean:
            return "Korean";
        default:
            return "None";
    }
}

// Never returns None: Unknown, Other and Dutch all fall back to English. The three Chinese values
// share SimplifiedChinese, the one Chinese display language.
GlossaLanguage Glossa::MapSystemLanguage(SystemLanguage s) {
    switch (s) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return GlossaLanguage::SimplifiedChinese;
        case SystemLanguage::French:
            return GlossaLanguage::French;
        case SystemLanguage::German:
            return GlossaLanguage::German;
        case SystemLanguage::Italian:
            return GlossaLanguage::Italian;
        case SystemLanguage::Japanese:
            return GlossaLanguage::Japanese;
        case SystemLanguage::Korean:
            return GlossaLanguage::Korean;
        case SystemLanguage::Portuguese:
            return GlossaLanguage::BrazilianPortuguese;
        case SystemLanguage::Russian:
            return GlossaLanguage::Russian;
        case SystemLanguage::Spanish:
            return GlossaLanguage::Spanish;
        default:
            return GlossaLanguage::English;
    }
}

// The device language is stored before SetLanguage, so listeners called from there can already
// read it. SetLanguage itself leaves it alone, so it keeps the start-up choice after later
// changes.
void Glossa::ChooseApplicationLanguage() {
    GlossaLanguage l = MapSystemLanguage(DeviceLanguage::Current());
    _deviceLanguage = l;
    engine::Log::Info("display language from the device: {}", GlossaLanguageName(l));
    SetLanguage(l);
}

// Listeners read the current language and look up cached fonts, so both must be ready before the
// event. Setting the same language again still notifies them, while fonts already cached are kept.
void Glossa::SetLanguage(GlossaLanguage newLanguage) {
    _currentLanguage = newLanguage;
    FontAtlasManager::UpdateLanguage(newLanguage);
    _languageUpdatedEvent.Invoke();
}

// Ignores case and spaces: "Brazilian Portuguese" becomes "brazilianportuguese" and matches. Other
// separators stay, so "brazilian_portuguese" gives None.
GlossaLanguage Glossa::StringToLanguage(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::erase(s, ' ');
    static const std::pair<const char*, GlossaLanguage> kNames[] = {
        {"english", GlossaLanguage::English},
        {"french", GlossaLanguage::French},
        {"italian", GlossaLanguage::Italian},
        {"german", GlossaLanguage::German},
        {"spanish", GlossaLanguage::Spanish},
        {"brazilianportuguese", GlossaLanguage::BrazilianPortuguese},
        {"simplifiedchinese", GlossaLanguage::SimplifiedChinese},
        {"russian", GlossaLanguage::Russian},
        {"japanese", GlossaLanguage::Japanese},
        {"korean", GlossaLanguage::Korean},
    };
    for (auto& [name, l] : kNames)
        if (s == name) return l;
    return GlossaLanguage::None;
}

// Leaves the font caches alone, since FontAtlasManager registers its own reset. Components that
// were listening must subscribe again to get later changes.
void Glossa::Reset() {
    _currentLanguage = GlossaLanguage::None;
    _deviceLanguage = GlossaLanguage::None;
    _languageUpdatedEvent.RemoveAllListeners();
}

}  // namespace Orvak::Glossa
