#pragma once
// The display languages. Stored as 32-bit integers (also in the saved settings record).
#include <cstdint>

namespace Orvak::Glossa {

enum class GlossaLanguage : int32_t {
    None = 0,
    English = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    BrazilianPortuguese = 6,
    SimplifiedChinese = 7,
    Russian = 8,
    Japanese = 9,
    Korean = 10,
};

// The enumeration's name ("BrazilianPortuguese"), or "None" for values outside it.
const char* GlossaLanguageName(GlossaLanguage language);

}  // namespace Orvak::Glossa
