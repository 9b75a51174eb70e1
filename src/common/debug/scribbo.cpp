/*
 * Filters and formats tagged log lines using one static settings object. Log stops early outside
 * development runs, then prints whatever Format returns. Format applies the filter first and the
 * tag decoration second, and Reset restores the default settings.
 */
#include "common/debug/scribbo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace Orvak::Common::Utility {

Scribbo::ScribboSettings Scribbo::settings;

namespace {

const engine::StaticResetRegistrar g_reset("Scribbo", &Scribbo::Reset);

// Clamping keeps the result within two hex digits: 0.5 gives 127.5, rounded to 128, or 80 in hex.
int Channel(float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<std::string> Scribbo::Format(std::string_view tag, std::string_view text) {
    const Scribbo::ScribboSettings::ScribboTag* entry = nullptr;
    for (auto& t : settings.tags)
        if (t.tag == tag) {
            entry = &t;
            break;
        }
    if (!settings.showAll) {
        // Without showAll, a tag missing from the list is dropped just like a disabled one.
        bool passes = (tag.empty() && settings.showUntagged) || (entry && entry->enabled);
        if (!passes) return std::nullopt;
    }
    if (!settings.displayTags || tag.empty()) return std::string(text);
    // An unlisted tag gets here only through showAll and is shown in black.
    std::string colour = "000000";
    if (entry)
        colour = fmt::format("{:02X}{:02X}{:02X}", Channel(entry->tagColor.x), Channel(entry->tagColor.y),
                             Channel(entry->tagColor.z));
    return fmt::format("<color=#{}>[{}]</color> {}", colour, tag, text);
}

void Scribbo::Log(std::string_view tag, std::string_view text) {
    if (!engine::Application::isDevelopment()) return;
    if (auto line = Format(tag, text)) engine::Log::Info("{}", *line);
}

void Scribbo::Reset() {
    settings = ScribboSettings{};
}

}  // namespace Orvak::Common::Utility
