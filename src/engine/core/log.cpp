/*
 * Sends log lines to spdlog, to registered listeners and, while capturing, to a list in memory.
 * All of it shares one state behind one mutex, so several threads can write. Write passes each
 * line to the capture and the listeners before the logger applies its level, so they also get
 * lines the logger drops.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

// Worker threads (the local games service's) log too.
struct LogState {
    // Recursive because listeners run with the lock held and may log themselves, and Init reports
    // a file error while holding it.
    std::recursive_mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    bool capturing = false;
    std::vector<Log::Line> captured;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextListener = 1;
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

// Makes a stderr logger at info level when Init has not run yet, so early lines are not lost.
// Callers hold the mutex, as this may create the logger.
spdlog::logger& Logger() {
    auto& s = State();
    if (!s.logger) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("quarb", sink);
        s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s.logger->set_level(spdlog::level::info);
    }
    return *s.logger;
}

}  // namespace

void Log::Init(LogLevel level, const std::string& filePath) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // Kept until the new logger is in place, so the failure is logged through it and stderr
    // logging still works.
    std::string fileError;
    if (!filePath.empty()) {
        try {
            // The true empties an existing file instead of appending to it.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, true));
        } catch (const spdlog::spdlog_ex& e) {
            fileError = e.what();
        }
    }
    s.logger = std::make_shared<spdlog::logger>("quarb", sinks.begin(), sinks.end());
    s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    s.logger->set_level(ToSpd(level));
    // Lines of info and above are flushed at once, so they are in the file even if the process
    // dies soon after.
    s.logger->flush_on(spdlog::level::info);
    if (!fileError.empty()) Error("cannot open log file {}: {}", filePath, fileError);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    Logger().set_level(ToSpd(level));
}

// Names must match exactly, in lower case; anything else gives the fallback.
LogLevel Log::ParseLevel(std::string_view name, LogLevel fallback) {
    if (name == "trace") return LogLevel::Trace;
    if (name == "debug") return LogLevel::Debug;
    if (name == "info") return LogLevel::Info;
    if (name == "warning" || name == "warn") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    if (name == "off") return LogLevel::Off;
    return fallback;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.capturing) s.captured.push_back({level, std::string(text)});
    // Listeners run on the thread that logs, and other threads' lines wait until they return.
    for (auto& [id, listener] : s.listeners)
        listener(level, text);
    // The text goes in as an argument, so braces in it are not read as format fields.
    Logger().log(ToSpd(level), "{}", text);
}

// Returns the id that RemoveListener needs. Ids count up from 1 and are not reused after a
// removal.
int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

// An unknown id removes nothing.
void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& l) { return l.first == id; });
}

// Starting again drops the lines captured so far.
void Log::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().captured.clear();
}

// Hands the lines over to the caller instead of copying them.
std::vector<Log::Line> Log::StopCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    return std::move(State().captured);
}

const std::vector<Log::Line>& Log::Captured() {
    return State().captured;
}

bool Log::CapturedContains(std::string_view text) {
    return CapturedCount(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int Log::CapturedCount(std::string_view text) {
    std::lock_guard lock(State().mutex);
    int n = 0;
    for (auto& l : State().captured)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

// Capturing goes on if it was on; only the lines are dropped.
void Log::ClearCapture() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
}

}  // namespace engine
