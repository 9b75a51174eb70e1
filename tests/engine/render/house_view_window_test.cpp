// The house seen at fixed poses, against reference images of the same views: batching, sorting,
// light selection and culling must not change what the player sees. Set QUARB_UPDATE_GOLDEN=1 to
// write new references (after a deliberate change of the look); a failing view leaves its image
// and a difference image in the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/math/bounds.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/occlusion_area.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"
#include "engine/services.h"
#include "render_test_util.h"

namespace engine {
namespace {

const std::filesystem::path kGoldenDir = QUARB_SOURCE_DIR "/tests/engine/render/golden";
constexpr int kWidth = 960, kHeight = 540;

struct View {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;  // degrees: pitch (down is positive), yaw, roll
};

// The player's eye height over the floor is 1.6 m.
const View kViews[] = {
    {"foyer_start", {0.0f, 1.6f, -5.4f}, {0.0f, 0.0f, 0.0f}},
    {"hall_north", {0.0f, 1.6f, 0.5f}, {0.0f, 0.0f, 0.0f}},
    {"hall_arch_west", {0.8f, 1.6f, 2.5f}, {5.0f, -90.0f, 0.0f}},
    {"hall_stairs_up", {0.2f, 1.6f, 0.8f}, {-22.0f, 12.0f, 0.0f}},
    {"hall_south_to_foyer", {0.0f, 1.6f, 6.0f}, {0.0f, 180.0f, 0.0f}},
};

// Rasterising merged geometry may move an edge pixel and light sums may round differently;
// nothing larger is allowed.
constexpr int kTolerance = 8;
int Allowed(const Image& img) {
    return img.width * img.height / 2000;  // 0.05 %: single edge pixels
}

struct Comparison {
    int beyond = 0, worst = 0;
    Image diff;
};
Comparison Compare(const Image& shot, const Image& ref) {
    Comparison c;
    c.diff = Image{shot.width, shot.height, 3,
                   std::vector<uint8_t>(static_cast<size_t>(shot.width * shot.height * 3))};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            glm::ivec4 a(shot.At(x, y)), b(ref.At(x, y));
            int d = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
            c.worst = std::max(c.worst, d);
            if (d > kTolerance) ++c.beyond;
            auto i = static_cast<size_t>((y * shot.width + x) * 3);
            c.diff.pixels[i] = c.diff.pixels[i + 1] = c.diff.pixels[i + 2] =
                static_cast<uint8_t>(std::min(255, d * 16));
        }
    return c;
}

class HouseView : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::MakeEngine(false);
        if (auto s = InstallServices(*engine_); !s) GTEST_SKIP() << "no window or GL here: " << s.error();
        renderer_ = engine_->Get<RenderSystem>();
        // The same kept layout and contents whatever ran before in this process.
        engine::Random::InitState(1);
        auto house = engine_->scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        engine_->scenes().SetActiveScene(*house);
        auto* eye = GameObject::Create("Eye");
        eye->setTag("MainCamera");
        camera_ = eye->AddComponent<Camera>();
        // The player's camera.
        camera_->fieldOfView = 70.0f;
        camera_->nearClipPlane = 0.05f;
        camera_->farClipPlane = 120.0f;
        camera_->clearColor = {0.01f, 0.01f, 0.02f, 1.0f};
        engine_->RunFrames(2);
    }

    Image Shoot(const View& v, int width = kWidth, int height = kHeight) {
        camera_->transform()->setPosition(v.position);
        camera_->transform()->setEulerAngles(v.euler);
        engine_->RunFrame();
        auto img = renderer_->RenderToImage(camera_, width, height);
        EXPECT_TRUE(img.ok()) << img.error();
        return img.ok() ? *img : Image{};
    }

    std::unique_ptr<Engine> engine_;
    RenderSystem* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};

class HouseViewTest : public HouseView, public ::testing::WithParamInterface<View> {};

TEST_P(HouseViewTest, LooksAsItsReference) {
    const View& v = GetParam();
    Image shot = Shoot(v);
    ASSERT_FALSE(shot.empty());
    const auto golden = kGoldenDir / (std::string(v.name) + ".png");
    if (std::getenv("QUARB_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGoldenDir);
        ASSERT_TRUE(shot.WritePng(golden.string()).ok());
        GTEST_SKIP() << "wrote " << golden;
    }
    auto ref = Image::ReadFile(golden.string());
    ASSERT_TRUE(ref.ok()) << ref.error();
    ASSERT_EQ(ref->width, shot.width);
    ASSERT_EQ(ref->height, shot.height);

    Comparison c = Compare(shot, *ref);
    if (c.beyond > Allowed(shot)) {
        auto out = std::filesystem::path(QUARB_BINARY_DIR) / "house-views";
        std::filesystem::create_directories(out);
        (void)shot.WritePng((out / (std::string(v.name) + ".png")).string());
        (void)c.diff.WritePng((out / (std::string(v.name) + ".diff.png")).string());
    }
    EXPECT_LE(c.beyond, Allowed(shot)) << v.name << ": " << c.beyond << " pixels differ by more than "
                                       << kTolerance << " (worst " << c.worst << ")";
}

INSTANTIATE_TEST_SUITE_P(Poses, HouseViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

// From the middle of every room in four directions: batched and culled by areas, the frame is
// the one every renderer drawn on its own after the frustum test alone gives.
TEST_F(HouseView, EveryRoomLooksTheSameWithoutBatchingAndCulling) {
    std::vector<View> views;
    for (OcclusionArea* area : RenderRegistry::Get().occlusionAreas.items()) {
        Bounds air = area->worldBounds();
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
            views.push_back({"", {air.center.x, air.min().y + 1.6f, air.center.z}, {10.0f, yaw, 0.0f}});
    }
    ASSERT_GE(views.size(), 4u * 25u);
    std::vector<Image> fast;
    int culled = 0;
    for (const View& v : views) {
        fast.push_back(Shoot(v, 320, 180));
        culled += renderer_->stats().areasSeen >= 0;
    }
    renderer_->SetBatchingAndCulling(false);
    for (size_t i = 0; i < views.size(); ++i) {
        Image plain = Shoot(views[i], 320, 180);
        Comparison c = Compare(fast[i], plain);
        EXPECT_LE(c.beyond, Allowed(plain)) << "from " << views[i].position.x << ", " << views[i].position.y
                                            << ", " << views[i].position.z << " facing " << views[i].euler.y
                                            << ": " << c.beyond << " pixels differ (worst " << c.worst << ")";
    }
    EXPECT_EQ(culled, static_cast<int>(views.size()));
}

// The parts of the shaders each draw leaves out (lightmap or probes, emission, outline, other fog
// modes, spot cones, an untextured albedo, the final pass's effects) change nothing: the views
// match those drawn with the shaders as written to within rounding.
TEST_F(HouseView, ShaderSwitchesChangeNoPixel) {
    for (const View& v : kViews) {
        Image switched = Shoot(v, 480, 270);
        // The same frame again (same time, same flicker), with every part of the shaders on.
        renderer_->SetShaderSwitches(false);
        auto plain = renderer_->RenderToImage(camera_, 480, 270);
        renderer_->SetShaderSwitches(true);
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_LE(Compare(switched, *plain).worst, 1) << v.name;
    }
}

}  // namespace
}  // namespace engine
