/*
 * Turns numbers and durations into text through std::to_chars and std::to_string, which keeps the
 * output independent of the locale. Non-finite numbers become words, while non-finite or negative
 * durations count as zero.
 */
#include "engine/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::text {

namespace {

template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    // Plain notation of a very large or tiny double can exceed 64 characters; 1e300 needs 301
    // digits. The general form then gives "1e+300".
    if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, r.ptr);
}

std::string TwoDigits(int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string Format::Number(float value) {
    return Shortest(value);
}
std::string Format::Number(double value) {
    return Shortest(value);
}
std::string Format::Integer(int64_t value) {
    return std::to_string(value);
}

// Rounding before printing makes halves go away from zero: 2.5 with 0 decimals gives "3", where
// to_chars alone would give "2". Decimals are clamped to 0 to 15.
std::string Format::Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    decimals = std::max(0, std::min(decimals, 15));
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), rounded, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Hours are neither wrapped nor padded: 90061 s gives "25:01:01". Fractions of a second are
// dropped.
std::string Format::HoursMinutesSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    auto total = static_cast<int64_t>(std::floor(seconds));
    int64_t h = total / 3600, m = (total / 60) % 60, s = total % 60;
    return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

// Hours wrap at 24, so 90061 s gives "01:01:01".
std::string Format::ClockTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    auto total = static_cast<int64_t>(std::floor(seconds));
    int64_t h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace engine::text
