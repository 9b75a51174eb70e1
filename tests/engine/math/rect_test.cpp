/*
 * Checks a rectangle given as x, y, width and height: its low edges belong to it, its high edges
 * do not, and rectangles that merely touch do not overlap.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r{1, 2, 4, 2};
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The rectangle spans x from 1 to 5 and y from 2 to 4, so (5, 3) and (3, 4) lie on excluded
    // edges.
    const Case cases[] = {{{1, 2}, true},  {{4.99f, 3.99f}, true}, {{5, 3}, false},
                          {{3, 4}, false}, {{0.99f, 3}, false},    {{3, 3}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_EQ(r.center(), Vector2(3, 3));
    EXPECT_EQ(r.min(), Vector2(1, 2));
    EXPECT_EQ(r.max(), Vector2(5, 4));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 4), r);
}

TEST(RectTest, Overlaps) {
    const Rect r{0, 0, 2, 2};
    EXPECT_TRUE(r.Overlaps({1, 1, 2, 2}));
    EXPECT_TRUE(r.Overlaps({0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(r.Overlaps({2, 0, 1, 1}));
    EXPECT_FALSE(r.Overlaps({-3, 0, 1, 1}));
}

}  // namespace
}  // namespace engine
