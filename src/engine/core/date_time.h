#pragma once
// Dates and times as the game's services exchange them: UTC instants written and read in
// ISO-8601, whatever the device's locale.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The device clock.
DateTime UtcNow();

// "2024-10-31T18:05:09Z", with ".123" before the Z when there are milliseconds.
std::string ToIso8601(DateTime time);

// Reads "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds and a zone of "Z" or "+HH:MM"
// ("-", "+HHMM" and a space for "T" are accepted too). Anything else, including a time without
// a zone, is none.
std::optional<DateTime> ParseIso8601(std::string_view text);

// The device's local date and time, for texts the player reads ("2024-10-31 19:05:09").
std::string LocalDateTimeText(DateTime time);

}  // namespace engine
