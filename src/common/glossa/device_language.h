#pragma once
// The machine's language, as the phone would report it: read from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG, as POSIX orders them), or set by --language for tests.
#include <string>
#include <string_view>

namespace Orvak::Glossa {

enum class SystemLanguage {
    Unknown,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    Other,
};

class DeviceLanguage {
  public:
    // The language now: the override when set, else the environment's.
    static SystemLanguage Current();
    static SystemLanguage FromEnvironment();
    // A locale name such as "pt_BR.UTF-8", "zh_TW", "de", "C".
    static SystemLanguage FromLocale(std::string_view locale);
    // A locale name ("ja_JP") or a display language name ("Japanese"); empty clears it.
    // Returns false (and changes nothing) for a name that is neither.
    static bool SetOverride(const std::string& value);
    static void ClearOverride();

  private:
    static inline bool _hasOverride = false;
    static inline SystemLanguage _override = SystemLanguage::Unknown;
};

}  // namespace Orvak::Glossa
