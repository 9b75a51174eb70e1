#pragma once
// Engine and game logging: stderr and a log file in the profile directory. Tests can capture
// lines to check the exact texts the game writes.
#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace, Debug, Info, Warning, Error, Off };

class Log {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    // Sets up the stderr sink and, when a path is given, the file sink.
    static void Init(LogLevel level, const std::string& filePath = {});
    static void SetLevel(LogLevel level);
    static LogLevel ParseLevel(std::string_view name, LogLevel fallback = LogLevel::Info);

    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Capture: every line written from now on is also kept in memory (all levels).
    static void StartCapture();
    static std::vector<Line> StopCapture();
    static const std::vector<Line>& Captured();
    static bool CapturedContains(std::string_view text);
    static int CapturedCount(std::string_view text);
    static void ClearCapture();

    // Hears every line written from now on (all levels), on the thread that writes it, under the
    // log's lock. Returns an id for RemoveListener.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
