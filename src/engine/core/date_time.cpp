/*
 * Converts between millisecond UTC instants and text. The parser moves one position through the
 * string with Digits and Expect, gives up at the first mismatch, and checks ranges before it
 * builds the instant. Only LocalDateTimeText depends on the device's time zone.
 */
#include "engine/core/date_time.h"

#include <cctype>
#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

// Reads exactly `n` digits at `pos`.
std::optional<int> Digits(std::string_view s, size_t& pos, int n) {
    // pos moves only once all n digits are read, so a failed call leaves it unchanged.
    if (pos + n > s.size()) return std::nullopt;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    pos += n;
    return v;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime UtcNow() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string ToIso8601(DateTime time) {
    using namespace std::chrono;
    // floor rounds down even before 1970: one millisecond before the epoch gives 1969-12-31 and
    // 23:59:59.999, where truncation would give a negative time of day.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss hms{time - day};
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                  hms.hours().count(), hms.minutes().count(), hms.seconds().count());
    if (const auto ms = hms.subseconds().count(); ms != 0) out += fmt::format(".{:03}", ms);
    out += 'Z';
    return out;
}

std::optional<DateTime> ParseIso8601(std::string_view s) {
    using namespace std::chrono;
    size_t p = 0;
    const auto y = Digits(s, p, 4);
    if (!y || !Expect(s, p, '-')) return std::nullopt;
    const auto mo = Digits(s, p, 2);
    if (!mo || !Expect(s, p, '-')) return std::nullopt;
    const auto d = Digits(s, p, 2);
    if (!d || p >= s.size() || (s[p] != 'T' && s[p] != 't' && s[p] != ' ')) return std::nullopt;
    ++p;
    const auto h = Digits(s, p, 2);
    if (!h || !Expect(s, p, ':')) return std::nullopt;
    const auto mi = Digits(s, p, 2);
    if (!mi || !Expect(s, p, ':')) return std::nullopt;
    const auto sec = Digits(s, p, 2);
    if (!sec) return std::nullopt;
    int millis = 0;
    if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
        ++p;
        // The first three digits count and the rest are dropped: ".5" gives 500, and ".1239" gives
        // 100 + 20 + 3 = 123, as scale has reached 0 by the fourth.
        int scale = 100, count = 0;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
            millis += (s[p] - '0') * scale;
            scale /= 10;
            ++p;
            ++count;
        }
        if (count == 0) return std::nullopt;
    }
    minutes offset{0};
    if (p >= s.size()) return std::nullopt;
    if (s[p] == 'Z' || s[p] == 'z') {
        ++p;
    } else if (s[p] == '+' || s[p] == '-') {
        const int sign = s[p] == '-' ? -1 : 1;
        ++p;
        const auto oh = Digits(s, p, 2);
        if (!oh) return std::nullopt;
        // The result is ignored because the colon is optional.
        Expect(s, p, ':');
        const auto om = Digits(s, p, 2);
        if (!om || *oh > 23 || *om > 59) return std::nullopt;
        // The offset is local time minus UTC, so it is subtracted below: 10:00+05:30 gives 330
        // minutes and becomes 04:30 UTC.
        offset = minutes(sign * (*oh * 60 + *om));
    } else {
        return std::nullopt;
    }
    // Text left after the zone makes the whole input invalid.
    if (p != s.size()) return std::nullopt;
    // Digits checks only the form; ok() rejects dates that do not exist, such as 30 February.
    const year_month_day ymd{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    // A leap second reads as the last second of its minute.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *sec > 60) return std::nullopt;
    // The fraction survives the clamp: 23:59:60.250 reads as 23:59:59.250.
    const auto t = sys_days(ymd) + hours(*h) + minutes(*mi) + seconds(std::min(*sec, 59)) +
                   milliseconds(millis) - offset;
    return time_point_cast<milliseconds>(t);
}

std::string LocalDateTimeText(DateTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, which returns shared storage.
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace engine
