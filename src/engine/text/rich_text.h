#pragma once
// The text renderer's rich-text tags: <color=#rrggbb[aa]> or <color=red>, <alpha=#aa>, <b>, <i>,
// <size=N> or <size=N%>, <br>, each closed by its </tag>. Anything else between angle brackets is
// shown as written. With rich text off the whole string is plain.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::text {

struct TextStyle {
    std::optional<glm::vec4> color;  // unset: the text's own colour
    float sizeScale = 1.0f;          // relative to the text's font size
    float absoluteSize = 0.0f;       // when above 0, replaces the font size
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct StyledText {
    std::u32string chars;
    std::vector<uint16_t> styleOf;  // per character, index into styles
    std::vector<TextStyle> styles;  // styles[0] is the plain style
};

StyledText ParseRichText(std::string_view text, bool richText);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name.
std::optional<glm::vec4> ParseTagColor(std::string_view value);
// The plain characters of a text as the reader sees them (tags removed).
std::string StripRichText(std::string_view text);

}  // namespace engine::text
