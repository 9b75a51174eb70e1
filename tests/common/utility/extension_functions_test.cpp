/*
 * Pins down the behaviour of the ExtensionFunctions helpers, above all at their edges: empty
 * input, degenerate ranges and unknown names. The first group is pure maths, text and collection
 * work and runs without the engine fixture. The second group needs project data and physics,
 * because it looks up layers by name and queries colliders. Bad input is expected to give a
 * neutral value, in several cases with a log message, rather than to stop the program.
 */
#include "common/utility/extension_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/runtime_animator_controller.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace {

using Ext = Orvak::Common::Utility::ExtensionFunctions;
using engine::Vector2;
using engine::Vector3;

TEST(ExtensionFunctionsTest, Ranges) {
    // A Vector2 serves as a range here, with x the lower end and y the upper; both ends count as
    // inside.
    const Vector2 r(1, 3);
    EXPECT_TRUE(Ext::InRange(r, 3));
    EXPECT_TRUE(Ext::InRange(r, 1));
    EXPECT_FALSE(Ext::InRange(r, 3.01f));
    EXPECT_FLOAT_EQ(Ext::Midpoint(r), 2.0f);
    EXPECT_FLOAT_EQ(Ext::Clamp(r, 5), 3.0f);
    // The factor 2 is clamped to 1 and gives the upper end; the unclamped form goes on to 1 + 2 *
    // (3 - 1) = 5.
    EXPECT_FLOAT_EQ(Ext::Lerp(r, 2), 3.0f);
    EXPECT_FLOAT_EQ(Ext::LerpUnclamped(r, 2), 5.0f);
    EXPECT_FLOAT_EQ(Ext::InverseLerp(r, 2), 0.5f);
    EXPECT_FLOAT_EQ(Ext::InverseLerp(r, 9), 1.0f);
    // A range of zero width gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Ext::InverseLerp({2, 2}, 2), 0.0f);
    // From 350 to 10 the short way is +20, so halfway is 360; the result is not wrapped back to 0.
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
    // Headings start at +y and grow towards +x, so (1, 0) is 90 and (-1, 0) is -90. The zero
    // vector has no direction and gives 0.
    const Case cases[] = {{{1, 0}, 90},   {{0, -1}, 180}, {{0, 1}, 0},
                          {{-1, 0}, -90}, {{3, 3}, 45},   {{0, 0}, 0}};
    for (auto& c : cases) {
        EXPECT_NEAR(Ext::AngleInDegrees(c.dir), c.degrees, 1e-4f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(Ext::AngleInRadians(c.dir), c.degrees * 3.14159265f / 180.0f, 1e-5f);
    }
    // These two functions measure from +x instead, so 90 gives (0, 1). They do not undo
    // AngleInDegrees, which gives 90 for (1, 0).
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
    // The line is treated as a segment: x = 20 lies past the end and gives (10, 0, 0), x = -4 lies
    // before the start and gives (0, 0, 0). When start and end coincide, that point is the answer.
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
    // With nothing to pick, the result is the default value of the element type, and each call
    // logs once.
    EXPECT_EQ(Ext::Random(std::vector<int>{}), 0);
    EXPECT_EQ(Ext::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(engine::Log::CapturedCount("Random on an empty collection"), 2);
    engine::Log::StopCapture();
}

TEST(ExtensionFunctionsTest, ParseAndArrays) {
    // The type of the first argument selects the type of the result. Brackets and spaces around
    // the numbers are optional.
    EXPECT_EQ(Ext::Parse(Vector3(), "(1.5, -2, 3)"), Vector3(1.5f, -2, 3));
    EXPECT_EQ(Ext::Parse(Vector2(), "4,5"), Vector2(4, 5));
    engine::Log::StartCapture();
    // Components read before the failure are kept and the others stay 0, so the caller gets (1, 0,
    // 0) plus a message.
    EXPECT_EQ(Ext::Parse(Vector3(), "(1, x)"), Vector3(1, 0, 0));
    EXPECT_TRUE(engine::Log::CapturedContains("cannot read a vector"));
    engine::Log::StopCapture();
    auto a = Ext::ToFloatArray(Vector3(1, 2, 3));
    EXPECT_EQ(Ext::ToVector3(a), Vector3(1, 2, 3));
    EXPECT_EQ(Ext::ToVector2(a), Vector2(1, 2));
    // Components that the array is too short to supply become 0.
    std::array<float, 1> shortArray = {7};
    EXPECT_EQ(Ext::ToVector3(shortArray), Vector3(7, 0, 0));
}

TEST(ExtensionFunctionsTest, AllIndexOf) {
    EXPECT_EQ(Ext::AllIndexOf("abcabcab", "ab"), (std::vector<int>{0, 3, 6}));
    // Matches do not overlap: after the hit at 0 the search resumes at 2, so index 1 is not
    // reported.
    EXPECT_EQ(Ext::AllIndexOf("aaaa", "aa"), (std::vector<int>{0, 2}));
    // No match and an empty search text both give an empty optional, not an empty list, so callers
    // must test for a value first.
    EXPECT_FALSE(Ext::AllIndexOf("abc", "x").has_value());
    EXPECT_FALSE(Ext::AllIndexOf("abc", "").has_value());
}

// With the project's data: the layers, the animator controllers and a physics world.
class ExtensionFunctionsEngineTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        scenes().CreateScene("Test");
        // The result is not used; the call makes sure that the physics world exists before a test
        // adds colliders.
        engine::PhysicsWorld::Get();
    }
    engine::GameObject* At(const char* name, Vector3 position, const char* layer = "Default") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(position);
        go->setLayer(engine::Layers::NameToLayer(layer));
        return go;
    }
};

TEST_F(ExtensionFunctionsEngineTest, SetLayerRecursively) {
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child");
    auto* grandchild = engine::GameObject::Create("Grandchild");
    child->transform()->SetParent(root->transform(), false);
    grandchild->transform()->SetParent(child->transform(), false);
    Ext::SetLayerRecursively(root, 9);
    // The grandchild is checked because a version that reached only direct children would miss it.
    EXPECT_EQ(grandchild->layer(), 9);
    int ground = engine::Layers::NameToLayer("Ground");
    // Stops if the name did not resolve, since the comparisons below would otherwise be made with
    // an invalid layer.
    ASSERT_GE(ground, 0);
    Ext::SetLayerRecursively(root, "Ground");
    EXPECT_EQ(root->layer(), ground);
    EXPECT_EQ(grandchild->layer(), ground);
}

TEST_F(ExtensionFunctionsEngineTest, LayerWeightsByName) {
    auto* controller =
        eng().assets().Find<engine::RuntimeAnimatorController>("animation/monster/Monster.json");
    ASSERT_NE(controller, nullptr);
    auto* animator = engine::GameObject::Create("Monster")->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    Ext::SetLayerWeight(animator, "Look", 0.25f);
    EXPECT_FLOAT_EQ(Ext::GetLayerWeight(animator, "Look"), 0.25f);
    // Reading through the animator's own index shows that the helper wrote to the real layer and
    // does not merely agree with itself.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("Look")), 0.25f);

    engine::Log::StartCapture();
    Ext::SetLayerWeight(animator, "Nope", 1.0f);
    EXPECT_FLOAT_EQ(Ext::GetLayerWeight(animator, "Nope"), 0.0f);
    // The write and the read each log the unknown name; the write has no effect and the read gives
    // 0.
    EXPECT_EQ(engine::Log::CapturedCount("has no layer \"Nope\""), 2);
    engine::Log::StopCapture();
}

TEST_F(ExtensionFunctionsEngineTest, OverlapsOfABoxOrSphereColliderUseItsObjectsPose) {
    const uint32_t ground = engine::Layers::GetMask({"Ground"});
    // This sphere covers x from 1.2 to 1.6. An unturned box would end at 1.0 and miss it, so the
    // box query finds it only if the rotation is applied.
    auto* near = At("Near", {1.4f, 0, 0}, "Ground")->AddComponent<engine::SphereCollider>();
    near->setRadius(0.2f);
    At("Far", {4, 0, 0}, "Ground")->AddComponent<engine::SphereCollider>()->setRadius(0.2f);
    // It sits inside both probe shapes, so only the layer mask keeps it out of the results. The
    // probe's own colliders are on the Default layer too and are left out in the same way.
    At("OtherLayer", {0, 0, 0})->AddComponent<engine::SphereCollider>()->setRadius(0.2f);

    // A 2 m box turned 45 degrees reaches 1.41 m along x; its centre offset does not count.
    auto* probe = At("Probe", {0, 0, 0});
    probe->transform()->setRotation(engine::Quat::Euler({0, 45, 0}));
    auto* box = probe->AddComponent<engine::BoxCollider>();
    box->setSize({2, 2, 2});
    box->setCenter({10, 0, 0});
    box->setIsTrigger(true);
    auto* sphere = probe->AddComponent<engine::SphereCollider>();
    // The reach is 1.3 + 0.2 = 1.5, enough for Near at 1.4 but not for Far at 4.
    sphere->setRadius(1.3f);
    sphere->setIsTrigger(true);
    eng().RunFrame();

    auto names = [](const std::vector<engine::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found)
            out.push_back(c->gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(Ext::OverlapBox(box, ground)), (std::vector<std::string>{"Near"}));
    EXPECT_EQ(names(Ext::OverlapSphere(sphere, ground)), (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Ext::OverlapBox(nullptr, ground).empty());
}

TEST_F(ExtensionFunctionsEngineTest, TeleportMovesACharacterControllerAndLeavesItOn) {
    auto* cc = At("Walker", {0, 1, 0})->AddComponent<engine::CharacterController>();
    eng().RunFrame();
    Ext::Teleport(cc, {3, 1, 2});
    EXPECT_EQ(cc->transform()->position(), Vector3(3, 1, 2));
    EXPECT_TRUE(cc->enabled());
    eng().RunFrames(2);
    // Later frames must not pull the controller back to where it stood before the teleport.
    EXPECT_NEAR(cc->transform()->position().x, 3.0f, 1e-4f);
}

}  // namespace
