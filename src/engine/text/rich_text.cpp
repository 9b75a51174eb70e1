/*
 * Splits tagged text into plain characters and a style index for each of them. ParseRichText scans
 * once from left to right, keeping stacks of open colours, alphas and sizes and counters for bold
 * and italic, and derives the current style from them after each tag it accepts. A tag it does not
 * accept stays in the text as ordinary characters. StripRichText runs the same parser and keeps
 * only the characters, so both agree on what counts as a tag.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/text/utf8.h"

namespace engine::text {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes, single or double; a lone or mismatched quote stays and makes
// the value fail to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Equal styles share one entry, so closing a tag brings back the index used before it. The search
// is linear in the number of distinct styles.
uint16_t StyleIndex(StyledText& out, const TextStyle& s) {
    for (size_t i = 0; i < out.styles.size(); ++i)
        if (out.styles[i] == s) return static_cast<uint16_t>(i);
    out.styles.push_back(s);
    return static_cast<uint16_t>(out.styles.size() - 1);
}

}  // namespace

// Names match in any letter case. Hex values must have exactly 3, 4, 6 or 8 digits, and alpha is 1
// when they carry none.
std::optional<glm::vec4> ParseTagColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        auto hex = value.substr(1);
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byteAt = [&](size_t i, bool single) {
            // A single digit stands for the same digit twice: f is 15 * 17 = 255 and 8 is 136, so
            // "#f80" equals "#ff8800".
            if (single) return HexDigit(hex[i]) * 17;
            return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]);
        };
        glm::vec4 c(1.0f);
        if (hex.size() == 3 || hex.size() == 4) {
            for (size_t i = 0; i < hex.size(); ++i)
                c[static_cast<int>(i)] = static_cast<float>(byteAt(i, true)) / 255.0f;
            return c;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            for (size_t i = 0; i < hex.size() / 2; ++i)
                c[static_cast<int>(i)] = static_cast<float>(byteAt(i * 2, false)) / 255.0f;
            return c;
        }
        return std::nullopt;
    }
    static const std::pair<const char*, glm::vec4> kNames[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    auto name = Lower(value);
    for (auto& [n, c] : kNames)
        if (name == n) return c;
    return std::nullopt;
}

StyledText ParseRichText(std::string_view text, bool richText) {
    StyledText out;
    // The plain style must come first: index 0 is the starting value of current and what layout
    // falls back on.
    out.styles.push_back({});
    out.chars.reserve(text.size());
    out.styleOf.reserve(text.size());
    // Stacks let a closing tag restore the enclosing value; a closing tag with nothing open is
    // swallowed without effect.
    std::vector<glm::vec4> colors;
    std::vector<float> alphas;
    std::vector<std::pair<float, bool>> sizes;  // value, is a percentage
    int bold = 0, italic = 0;
    uint16_t current = 0;
    auto restyle = [&] {
        TextStyle s;
        if (!colors.empty()) s.color = colors.back();
        // An open alpha wins over the colour's own alpha whichever tag came first:
        // <alpha=#80><color=red> gives red at 128/255, about 0.5.
        if (!alphas.empty()) {
            glm::vec4 c = s.color.value_or(glm::vec4(1.0f));
            c.w = alphas.back();
            s.color = c;
        }
        // Only the innermost size counts. Percentages refer to the text's font size, not to the
        // enclosing tag, so 50% inside 50% is still half size.
        if (!sizes.empty()) {
            if (sizes.back().second)
                s.sizeScale = sizes.back().first;
            else
                s.absoluteSize = sizes.back().first;
        }
        s.bold = bold > 0;
        s.italic = italic > 0;
        current = StyleIndex(out, s);
    };
    auto push = [&](char32_t c) {
        out.chars.push_back(c);
        out.styleOf.push_back(current);
    };

    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            // Without a later '>' the '<' is an ordinary character.
            auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                auto tag = text.substr(i + 1, close - i - 1);
                bool closing = !tag.empty() && tag[0] == '/';
                auto body = closing ? tag.substr(1) : tag;
                auto eq = body.find('=');
                auto name = Lower(body.substr(0, eq));
                auto value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
                bool handled = true;
                if (name == "color") {
                    if (closing) {
                        if (!colors.empty()) colors.pop_back();
                    } else if (auto c = ParseTagColor(value)) {
                        colors.push_back(*c);
                    } else {
                        handled = false;
                    }
                } else if (name == "alpha" && !closing) {
                    auto v = Unquote(value);
                    if (v.size() == 3 && v[0] == '#' && HexDigit(v[1]) >= 0 && HexDigit(v[2]) >= 0)
                        alphas.push_back(static_cast<float>(HexDigit(v[1]) * 16 + HexDigit(v[2])) / 255.0f);
                    else
                        handled = false;
                } else if (name == "alpha" && closing) {
                    if (!alphas.empty()) alphas.pop_back();
                } else if (name == "b" && value.empty()) {
                    // Counters allow nesting: <b><b></b> is still bold. They stop at 0, so a stray
                    // closing tag cannot cancel a later opening one.
                    bold += closing ? (bold > 0 ? -1 : 0) : 1;
                } else if (name == "i" && value.empty()) {
                    italic += closing ? (italic > 0 ? -1 : 0) : 1;
                } else if (name == "size") {
                    if (closing) {
                        if (!sizes.empty()) sizes.pop_back();
                    } else {
                        auto v = Unquote(value);
                        bool percent = !v.empty() && v.back() == '%';
                        if (percent) v.remove_suffix(1);
                        float n = 0;
                        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                        // The whole value must be a positive number, so "12px", "0" and an empty
                        // value leave the tag visible as text. 150% is stored as the scale 1.5.
                        if (ec == std::errc() && p == v.data() + v.size() && n > 0)
                            sizes.emplace_back(percent ? n / 100.0f : n, percent);
                        else
                            handled = false;
                    }
                } else if (name == "br" && !closing && value.empty()) {
                    push(U'\n');
                } else {
                    handled = false;
                }
                if (handled) {
                    restyle();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached by ordinary characters and by the '<' of a rejected tag. The scan goes on right
        // behind that '<', so in "<x<b>" the "<x" is shown and the <b> still takes effect. The
        // decoder has to move i forward, as nothing else on this path does.
        push(DecodeUtf8(text, i));
    }
    return out;
}

// A <br> comes out as a newline, since the parser turns it into a character.
std::string StripRichText(std::string_view text) {
    return ToUtf8(ParseRichText(text, true).chars);
}

}  // namespace engine::text
