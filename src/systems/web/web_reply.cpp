/*
 * Cleans up reply text byte by byte, without changing the input or keeping state.
 */
#include "systems/web/web_reply.h"

#include <cctype>

namespace WebReply {

// Narrows the half-open range [b, e) from both ends; blank or empty text gives an empty string.
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Snippet(const std::string& body) {
    constexpr size_t kMax = 60;
    std::string out;
    for (size_t i = 0; i < body.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        out += std::isprint(c) ? static_cast<char>(c) : '.';
    }
    // The dots come on top: 61 bytes give 60 and "...", 63 in all.
    if (body.size() > kMax) out += "...";
    return out;
}

}  // namespace WebReply
