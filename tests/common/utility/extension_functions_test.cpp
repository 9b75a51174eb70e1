#include "common/utility/extension_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace {

using Ext = Orvak::Common::Utility::ExtensionFunctions;
using engine::Vector2;
using engine::Vector3;

TEST(ExtensionFunctionsTest, Ranges) {
    const Vector2 r(1, 3);
    EXPECT_TRUE(Ext::InRange(r, 3));
    EXPECT_TRUE(Ext::InRange(r, 1));
    EXPECT_FALSE(Ext::InRange(r, 3.01f));
    EXPECT_FLOAT_EQ(Ext::Midpoint(r), 2.0f);
    EXPECT_FLOAT_EQ(Ext::Clamp(r, 5), 3.0f);
    EXPECT_FLOAT_EQ(Ext::Lerp(r, 2), 3.0f);
    EXPECT_FLOAT_EQ(Ext::LerpUnclamped(r, 2), 5.0f);
    EXPECT_FLOAT_EQ(Ext::InverseLerp(r, 2), 0.5f);
    EXPECT_FLOAT_EQ(Ext::InverseLerp(r, 9), 1.0f);
    EXPECT_FLOAT_EQ(Ext::InverseLerp({2, 2}, 2), 0.0f);
    EXPECT_NEAR(Ext::LerpAngle({350, 10}, 0.5f), 360.0f, 1e-3f);
    for (int i = 0; i < 50; ++i) {
        float v = Ext::RandomBetween(r);
        EXPECT_TRUE(Ext::InRange(r, v)) << v;
    }
}

TEST(ExtensionFunctionsTest, Headings) {
    struct Case {
        Vector2 dir;
        float degrees;
    };
    const Case cases[] = {{{1, 0}, 90},   {{0, -1}, 180}, {{0, 1}, 0},
                          {{-1, 0}, -90}, {{3, 3}, 45},   {{0, 0}, 0}};
    for (auto& c : cases) {
        EXPECT_NEAR(Ext::AngleInDegrees(c.dir), c.degrees, 1e-4f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(Ext::AngleInRadians(c.dir), c.degrees * 3.14159265f / 180.0f, 1e-5f);
    }
    auto d2 = Ext::AngleToVector2Direction(90);
    EXPECT_NEAR(d2.x, 0.0f, 1e-6f);
    EXPECT_NEAR(d2.y, 1.0f, 1e-6f);
    auto d3 = Ext::AngleToVector3Direction(180);
    EXPECT_NEAR(d3.x, -1.0f, 1e-6f);
    EXPECT_EQ(d3.y, 0.0f);
    EXPECT_EQ(Ext::XZ({1, 2, 3}), Vector2(1, 3));
    EXPECT_EQ(Ext::XY({1, 2, 3}), Vector2(1, 2));
    EXPECT_EQ(Ext::YZ({1, 2, 3}), Vector2(2, 3));
}

TEST(ExtensionFunctionsTest, NearestPointOnLine) {
    struct Case {
        Vector3 point, start, end, expected;
    };
    const Case cases[] = {
        {{5, 1, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
        {{20, 3, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        {{-4, -2, 1}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},
    };
    for (auto& c : cases) {
        auto p = Ext::NearestPointOnLine(c.point, c.start, c.end);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-5f) << c.point.x;
    }
}

TEST(ExtensionFunctionsTest, RandomPicksAndEmptyCollections) {
    std::vector<int> list = {4, 5, 6};
    for (int i = 0; i < 20; ++i) {
        int v = Ext::Random(list);
        EXPECT_TRUE(v >= 4 && v <= 6);
    }
    std::array<std::string, 1> one = {"only"};
    EXPECT_EQ(Ext::Random(one), "only");
    engine::Log::StartCapture();
    EXPECT_EQ(Ext::Random(std::vector<int>{}), 0);
    EXPECT_EQ(Ext::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(engine::Log::CapturedCount("Random on an empty collection"), 2);
    engine::Log::StopCapture();
}

TEST(ExtensionFunctionsTest, ParseAndArrays) {
    EXPECT_EQ(Ext::Parse(Vector3(), "(1.5, -2, 3)"), Vector3(1.5f, -2, 3));
    EXPECT_EQ(Ext::Parse(Vector2(), "4,5"), Vector2(4, 5));
    engine::Log::StartCapture();
    EXPECT_EQ(Ext::Parse(Vector3(), "(1, x)"), Vector3(1, 0, 0));
    EXPECT_TRUE(engine::Log::CapturedContains("cannot read a vector"));
    engine::Log::StopCapture();
    auto a = Ext::ToFloatArray(Vector3(1, 2, 3));
    EXPECT_EQ(Ext::ToVector3(a), Vector3(1, 2, 3));
    EXPECT_EQ(Ext::ToVector2(a), Vector2(1, 2));
    std::array<float, 1> shortArray = {7};
    EXPECT_EQ(Ext::ToVector3(shortArray), Vector3(7, 0, 0));
}

TEST(ExtensionFunctionsTest, AllIndexOf) {
    EXPECT_EQ(Ext::AllIndexOf("abcabcab", "ab"), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(Ext::AllIndexOf("aaaa", "aa"), (std::vector<int>{0, 2}));
    EXPECT_FALSE(Ext::AllIndexOf("abc", "x").has_value());
    EXPECT_FALSE(Ext::AllIndexOf("abc", "").has_value());
}

TEST(ExtensionFunctionsTest, SetLayerRecursively) {
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    engine::Engine e(c);
    ASSERT_TRUE(e.Init().ok());
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child");
    auto* grandchild = engine::GameObject::Create("Grandchild");
    child->transform()->SetParent(root->transform(), false);
    grandchild->transform()->SetParent(child->transform(), false);
    Ext::SetLayerRecursively(root, 9);
    EXPECT_EQ(grandchild->layer(), 9);
    int ground = engine::Layers::NameToLayer("Ground");
    ASSERT_GE(ground, 0);
    Ext::SetLayerRecursively(root, "Ground");
    EXPECT_EQ(root->layer(), ground);
    EXPECT_EQ(grandchild->layer(), ground);
}

}  // namespace
