/*
 * Checks an axis-aligned box held as a centre and half-size extents, together with the corners and
 * size derived from them. Faces belong to the box, so a point on one is contained and two boxes
 * that merely touch intersect. Growing a box moves its centre as well as its extents.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ContainsIncludesFaces) {
    const Bounds b = Bounds::FromCenterSize({1, 1, 1}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, -1, -2));
    EXPECT_EQ(b.max(), Vector3(2, 3, 4));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({2, 3, 4}));
    // Just past the x face at 2; the next point is below the z face at -2.
    EXPECT_FALSE(b.Contains({2.01f, 1, 1}));
    EXPECT_FALSE(b.Contains({1, 1, -2.5f}));
}

TEST(BoundsTest, EncapsulateGrowsToFit) {
    Bounds b{Vector3(0), Vector3(1)};
    // Only the x maximum moves, from 1 to 3, so the centre shifts to (1, 0, 0) and the x extent
    // becomes 2.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    b.Encapsulate(Bounds::FromMinMax({-2, -2, -2}, {0, 0, 0}));
    EXPECT_EQ(b.min(), Vector3(-2));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // A point already inside leaves the box as it was.
    b.Encapsulate(Vector3(0));
    EXPECT_EQ(b, Bounds::FromMinMax({-2, -2, -2}, {3, 1, 1}));
}

TEST(BoundsTest, Intersects) {
    const Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    struct Case {
        Bounds other;
        bool hit;
    };
    // The second box shares the face x = 1 and counts as a hit. The third and fourth are apart on
    // one axis alone, which is enough for a miss.
    const Case cases[] = {{Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {2, 2, 2}), true},
                          {Bounds::FromMinMax({1, 0, 0}, {2, 1, 1}), true},
                          {Bounds::FromMinMax({1.1f, 0, 0}, {2, 1, 1}), false},
                          {Bounds::FromMinMax({0, 0, -3}, {1, 1, -0.5f}), false},
                          {Bounds::FromMinMax({-1, -1, -1}, {3, 3, 3}), true}};
    for (const auto& c : cases) {
        EXPECT_EQ(a.Intersects(c.other), c.hit);
        EXPECT_EQ(c.other.Intersects(a), c.hit);
    }
}

}  // namespace
}  // namespace engine
