#pragma once
// Number and time texts in one fixed format, whatever the machine's locale: '.' as the decimal
// separator, no digit grouping.
#include <cstdint>
#include <string>

namespace engine::text {

class Format {
  public:
    // Shortest text that reads back as the same float: 2.5, 8, 0.1, -3.25.
    static std::string Number(float value);
    static std::string Number(double value);
    static std::string Integer(int64_t value);
    // Fixed number of decimals, rounded half away from zero: Fixed(2.345, 2) = "2.35".
    static std::string Fixed(double value, int decimals);
    // "{0:0}:{1:00}:{2:00}" of a duration: 5400 s -> "1:30:00"; negative durations count as 0.
    static std::string HoursMinutesSeconds(double seconds);
    // "hh':'mm':'ss": two digits each, hours of the day (0-23) of the duration.
    static std::string ClockTime(double seconds);
};

}  // namespace engine::text
