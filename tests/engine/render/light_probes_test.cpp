/*
 * Tests ambient and directional light stored as spherical harmonics, then the probe set that
 * blends such values by position. Probe positions are gathered from the groups by Tetrahedralize,
 * baked values are attached with SetBakedProbes, and only then can a position be sampled. The
 * probe set and the lightmap list are reached through static access, so the fixture gathers its
 * own two probes before each test.
 */
#include "engine/render/light_probes.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/light_probe_group.h"
#include "engine/render/lightmap_settings.h"
#include "render_test_util.h"

namespace engine {
namespace {

SphericalHarmonicsL2 Ambient(glm::vec4 c) {
    SphericalHarmonicsL2 sh;
    sh.AddAmbientLight(c);
    return sh;
}

class LightProbesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* go = GameObject::Create("Probes");
        // The object's offset is added to the local probe positions, giving world positions (0, 1,
        // 0) and (4, 1, 0).
        go->transform()->setPosition({0, 1, 0});
        auto* g = go->AddComponent<LightProbeGroup>();
        g->probePositions = {{0, 0, 0}, {4, 0, 0}};
        LightProbes::Get().Tetrahedralize();
    }
    // Initialised as a member, so the engine exists before SetUp creates the first object.
    std::unique_ptr<Engine> engine_ = test::MakeEngine();
};

TEST(SphericalHarmonicsTest, AmbientReadsBackInEveryDirection) {
    auto sh = Ambient({0.2f, 0.4f, 0.6f, 1});
    for (glm::vec3 n : {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)}) {
        glm::vec3 c = sh.Evaluate(n);
        EXPECT_NEAR(c.x, 0.2f, 1e-4f);
        EXPECT_NEAR(c.y, 0.4f, 1e-4f);
        EXPECT_NEAR(c.z, 0.6f, 1e-4f);
    }
}

TEST(SphericalHarmonicsTest, ADirectionalLightReadsBackFacingItAndNotBehind) {
    SphericalHarmonicsL2 sh;
    // The vector points towards the light and its length of 2 does not scale the result: facing
    // it, green reads 0.5 * 0.8 = 0.4.
    sh.AddDirectionalLight({0, 2, 0}, {1.0f, 0.5f, 0.25f, 1}, 0.8f);
    glm::vec3 facing = sh.Evaluate({0, 1, 0});
    EXPECT_NEAR(facing.x, 0.8f, 1e-3f);
    EXPECT_NEAR(facing.y, 0.4f, 1e-3f);
    EXPECT_NEAR(facing.z, 0.2f, 1e-3f);
    // Second-order harmonics cannot cut off sharply behind the light, so the value is bounded
    // instead of compared with zero.
    EXPECT_LT(sh.Evaluate({0, -1, 0}).x, 0.05f);
    EXPECT_GT(sh.Evaluate({1, 0, 0}).x, sh.Evaluate({0, -1, 0}).x);
}

TEST_F(LightProbesTest, PositionsComeFromTheGroupsInWorldSpace) {
    ASSERT_EQ(LightProbes::Get().count(), 2);
    EXPECT_EQ(LightProbes::Get().positions()[1], glm::vec3(4, 1, 0));
}

TEST_F(LightProbesTest, BakedDataMustMatchTheProbes) {
    // One value for two probes is refused, and the refusal leaves nothing stored.
    EXPECT_FALSE(LightProbes::Get().SetBakedProbes({Ambient({1, 1, 1, 1})}).ok());
    EXPECT_TRUE(LightProbes::Get().bakedProbes().empty());
    EXPECT_TRUE(LightProbes::Get().SetBakedProbes({Ambient({1, 0, 0, 1}), Ambient({0, 0, 1, 1})}).ok());
}

TEST_F(LightProbesTest, SamplingBlendsTheNearestProbes) {
    ASSERT_TRUE(LightProbes::Get().SetBakedProbes({Ambient({1, 0, 0, 1}), Ambient({0, 0, 1, 1})}).ok());
    SphericalHarmonicsL2 sh;
    ASSERT_TRUE(LightProbes::Get().GetInterpolatedProbe({0, 1, 0}, sh));
    EXPECT_NEAR(sh.Evaluate({0, 1, 0}).x, 1.0f, 1e-4f);
    // Halfway between the probes at x = 0 and x = 4 red and blue weigh 0.5 each; at x = 3 the blue
    // probe is nearer and outweighs the red.
    ASSERT_TRUE(LightProbes::Get().GetInterpolatedProbe({2, 1, 0}, sh));
    glm::vec3 mid = sh.Evaluate({0, 1, 0});
    EXPECT_NEAR(mid.x, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.z, 0.5f, 1e-4f);
    ASSERT_TRUE(LightProbes::Get().GetInterpolatedProbe({3, 1, 0}, sh));
    EXPECT_GT(sh.Evaluate({0, 1, 0}).z, sh.Evaluate({0, 1, 0}).x);
}

TEST_F(LightProbesTest, SceneWithoutProbesRefusesData) {
    Object::DestroyImmediate(GameObject::Find("Probes"));
    // Gathers again after the group is destroyed, so the set is empty. Even an empty list, whose
    // size would match, is then refused.
    LightProbes::Get().Tetrahedralize();
    EXPECT_FALSE(LightProbes::Get().SetBakedProbes({}).ok());
    SphericalHarmonicsL2 sh;
    EXPECT_FALSE(LightProbes::Get().GetInterpolatedProbe({0, 0, 0}, sh));
}

TEST_F(LightProbesTest, LightmapsAreReplacedAsAWhole) {
    Image img{2, 2, 4, std::vector<uint8_t>(16, 128)};
    auto* t = Texture2D::Create(img, "Lightmap-0");
    LightmapSettings::setLightmaps({{t, nullptr, nullptr}, {t, t, nullptr}});
    LightmapSettings::setLightmapsMode(LightmapsMode::CombinedDirectional);
    ASSERT_EQ(LightmapSettings::lightmaps().size(), 2u);
    EXPECT_EQ(LightmapSettings::lightmaps()[1].lightmapDir.get(), t);
    LightmapSettings::setLightmaps({});
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
}

}  // namespace
}  // namespace engine
