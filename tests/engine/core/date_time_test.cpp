/*
 * Checks that UTC times are written as ISO 8601 text and read back to the same millisecond. At
 * builds the expected times from calendar fields, so the reading tests compare time points and not
 * strings.
 */
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using engine::DateTime;
using engine::ParseIso8601;
using engine::ToIso8601;

DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return time_point_cast<milliseconds>(sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) +
                                         seconds(s) + milliseconds(ms));
}

TEST(DateTime, WritesUtcAndReadsItBack) {
    EXPECT_EQ(ToIso8601(At(2024, 10, 31, 18, 5, 9)), "2024-10-31T18:05:09Z");
    EXPECT_EQ(ToIso8601(At(2024, 2, 29, 0, 0, 0, 250)), "2024-02-29T00:00:00.250Z");
    // The 7 ms need their leading zeros: written as .7 they would read back as 700 ms.
    for (auto t : {At(1999, 12, 31, 23, 59, 59), At(2024, 10, 31, 18, 5, 9, 7), engine::UtcNow()})
        EXPECT_EQ(ParseIso8601(ToIso8601(t)), t);
}

TEST(DateTime, ReadsZonesAndRefusesWhatIsNotATime) {
    // The offset is taken off to reach UTC: 20:05:09 at +02:00 and 13:05:09 at -0500 are both
    // 18:05:09Z. A leap second, 23:59:60, is read as second 59, and the fraction .5 means 500 ms.
    struct Case {
        const char* text;
        std::optional<DateTime> time;
    } cases[] = {
        {"2024-10-31T18:05:09Z", At(2024, 10, 31, 18, 5, 9)},
        {"2024-10-31 18:05:09z", At(2024, 10, 31, 18, 5, 9)},
        {"2024-10-31T20:05:09+02:00", At(2024, 10, 31, 18, 5, 9)},
        {"2024-10-31T13:05:09-0500", At(2024, 10, 31, 18, 5, 9)},
        {"2024-10-31T18:05:09.5Z", At(2024, 10, 31, 18, 5, 9, 500)},
        {"2016-12-31T23:59:60Z", At(2016, 12, 31, 23, 59, 59)},
        // A time without a zone is local somewhere: unknown.
        {"2024-10-31T18:05:09", std::nullopt},
        {"10/31/2024 6:05:09 PM", std::nullopt},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-10-31T24:00:00Z", std::nullopt},
        {"2024-10-31T18:05:09Z trailing", std::nullopt},
        {"2024-10-31T18:05:09.Z", std::nullopt},
        {"<html>2024-10-31T18:05:09Z</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(ParseIso8601(c.text), c.time) << c.text;
}

}  // namespace
