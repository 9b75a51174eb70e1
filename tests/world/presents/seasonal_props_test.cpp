// Seasonal spans: same day, same month either way round, across months and across the new year;
// dates out of range never match.
#include "world/presents/seasonal_props.h"

#include <gtest/gtest.h>

namespace {

using Date = SeasonalProps::SerializableDate;

TEST(SeasonalPropsTest, DateSpans) {
    struct Case {
        Date start, end;
        int m, d;
        bool in;
    } cases[] = {
        {{5, 4}, {5, 4}, 5, 4, true},       {{5, 4}, {5, 4}, 5, 5, false},      // one day
        {{5, 4}, {5, 10}, 5, 10, true},     {{5, 4}, {5, 10}, 5, 3, false},     // within a month
        {{3, 25}, {3, 5}, 3, 30, true},     {{3, 25}, {3, 5}, 3, 2, true},      // end before start
        {{3, 25}, {3, 5}, 3, 10, false},    {{3, 25}, {3, 5}, 4, 1, false},     // ... but not April
        {{10, 15}, {11, 2}, 10, 31, true},  {{10, 15}, {11, 2}, 11, 3, false},  // across months
        {{10, 15}, {11, 2}, 10, 14, false}, {{12, 20}, {1, 5}, 12, 31, true},
        {{12, 20}, {1, 5}, 1, 2, true},  // across the new year
        {{12, 20}, {1, 5}, 1, 6, false},    {{12, 20}, {1, 5}, 6, 1, false},
        {{13, 1}, {13, 5}, 13, 2, false},   {{1, 0}, {1, 40}, 1, 5, false},  // out of range
        {{1, 1}, {12, 31}, 2, 32, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeasonalProps::InSpan(c.start, c.end, c.m, c.d), c.in)
            << c.start.month << "/" << c.start.day << ".." << c.end.month << "/" << c.end.day << " on " << c.m
            << "/" << c.d;
}

}  // namespace
