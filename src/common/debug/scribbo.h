#pragma once
// The tagged development logger: prints only in development runs, filtered by tag.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "engine/math/math_types.h"

namespace Orvak::Common::Utility {

class Scribbo {
  public:
    struct ScribboSettings {
        struct ScribboTag {
            std::string tag;
            bool enabled = true;
            engine::Color tagColor{0.0f, 0.0f, 0.0f, 1.0f};
        };
        bool showAll = false;
        bool showUntagged = true;
        bool displayTags = true;
        std::vector<ScribboTag> tags;
    };

    static ScribboSettings settings;

    static void Log(std::string_view tag, std::string_view text);
    template <class T>
    static void Log(std::string_view tag, const T& value) {
        Log(tag, std::string_view(fmt::format("{}", value)));
    }
    // The line Log would write, or nothing when it drops it (whatever kind of run this is).
    static std::optional<std::string> Format(std::string_view tag, std::string_view text);

    static void Reset();
};

}  // namespace Orvak::Common::Utility
