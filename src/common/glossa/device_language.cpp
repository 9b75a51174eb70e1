/*
 * Works out the machine's language from text: a locale name, an environment variable holding one,
 * or a display language name. Current returns the stored override if there is one and otherwise
 * reads the environment again on each call. SetOverride tries the display names first and falls
 * back to the locale parser. The override is static state shared by the whole program.
 */
#include "common/glossa/device_language.h"

#include <cctype>
#include <cstdlib>

#include "common/glossa/glossa.h"

namespace Orvak::Glossa {

namespace {
// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// None ends up in the default branch, so a name that StringToLanguage does not recognise reaches
// SetOverride as Unknown.
SystemLanguage FromDisplayLanguage(GlossaLanguage l) {
    switch (l) {
        case GlossaLanguage::English:
            return SystemLanguage::English;
        case GlossaLanguage::French:
            return SystemLanguage::French;
        case GlossaLanguage::Italian:
            return SystemLanguage::Italian;
        case GlossaLanguage::German:
            return SystemLanguage::German;
        case GlossaLanguage::Spanish:
            return SystemLanguage::Spanish;
        case GlossaLanguage::BrazilianPortuguese:
            return SystemLanguage::Portuguese;
        case GlossaLanguage::SimplifiedChinese:
            return SystemLanguage::ChineseSimplified;
        case GlossaLanguage::Russian:
            return SystemLanguage::Russian;
        case GlossaLanguage::Japanese:
            return SystemLanguage::Japanese;
        case GlossaLanguage::Korean:
            return SystemLanguage::Korean;
        default:
            return SystemLanguage::Unknown;
    }
}
}  // namespace

// "pt_BR.UTF-8" is cut to "pt_BR", lowered to "pt_br", then split into "pt" and "br". Only Chinese
// looks at the region: "zh_TW" gives ChineseTraditional, plain "zh" gives Chinese.
SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    auto cut = locale.find_first_of(".@");
    std::string name = Lower(locale.substr(0, cut));
    if (name.empty() || name == "c" || name == "posix") return SystemLanguage::Unknown;
    auto sep = name.find_first_of("_-");
    std::string lang = name.substr(0, sep);
    std::string region = sep == std::string::npos ? "" : name.substr(sep + 1);
    if (lang == "en") return SystemLanguage::English;
    if (lang == "fr") return SystemLanguage::French;
    if (lang == "de") return SystemLanguage::German;
    if (lang == "it") return SystemLanguage::Italian;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "pt") return SystemLanguage::Portuguese;
    if (lang == "ru") return SystemLanguage::Russian;
    if (lang == "es") return SystemLanguage::Spanish;
    if (lang == "nl") return SystemLanguage::Dutch;
    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    // Other means a language was named but is not in this list; Unknown means none was named.
    return SystemLanguage::Other;
}

SystemLanguage DeviceLanguage::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides, even when it yields Unknown: LC_ALL=C hides
        // LANG=fr_FR.
        if (v && *v) return FromLocale(v);
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Current() {
    return _hasOverride ? _override : FromEnvironment();
}

bool DeviceLanguage::SetOverride(const std::string& value) {
    if (value.empty()) {
        ClearOverride();
        return true;
    }
    // "ja_JP" is no display name, so it becomes Unknown here and the next line parses it as a
    // locale.
    SystemLanguage l = FromDisplayLanguage(Glossa::StringToLanguage(value));
    if (l == SystemLanguage::Unknown) l = FromLocale(value);
    // This return comes before both writes, so a rejected name leaves an earlier override in
    // force.
    if (l == SystemLanguage::Unknown || l == SystemLanguage::Other) return false;
    _hasOverride = true;
    _override = l;
    return true;
}

void DeviceLanguage::ClearOverride() {
    _hasOverride = false;
    _override = SystemLanguage::Unknown;
}

}  // namespace Orvak::Glossa
