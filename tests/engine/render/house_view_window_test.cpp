// The house seen at fixed poses, against reference images of the same views: batching, sorting,
// light selection and culling must not change what the player sees. Set QUARB_UPDATE_GOLDEN=1 to
// write new references (after a deliberate change of the look); a failing view leaves its image
// and a difference image in the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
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

class HouseViewTest : public ::testing::TestWithParam<View> {
  protected:
    void SetUp() override {
        engine_ = test::MakeEngine(false);
        if (auto s = InstallServices(*engine_); !s) GTEST_SKIP() << "no window or GL here: " << s.error();
        renderer_ = engine_->Get<RenderSystem>();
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

    Image Shoot(const View& v) {
        camera_->transform()->setPosition(v.position);
        camera_->transform()->setEulerAngles(v.euler);
        engine_->RunFrame();
        auto img = renderer_->RenderToImage(camera_, kWidth, kHeight);
        EXPECT_TRUE(img.ok()) << img.error();
        return img.ok() ? *img : Image{};
    }

    std::unique_ptr<Engine> engine_;
    RenderSystem* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};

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

    // Rasterising merged geometry may move an edge pixel and light sums may round differently;
    // nothing larger is allowed.
    constexpr int kTolerance = 8;
    Image diff{shot.width, shot.height, 3,
               std::vector<uint8_t>(static_cast<size_t>(shot.width * shot.height * 3))};
    int beyond = 0, worst = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            glm::ivec4 a(shot.At(x, y)), b(ref->At(x, y));
            int d = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
            worst = std::max(worst, d);
            if (d > kTolerance) ++beyond;
            auto i = static_cast<size_t>((y * shot.width + x) * 3);
            diff.pixels[i] = diff.pixels[i + 1] = diff.pixels[i + 2] =
                static_cast<uint8_t>(std::min(255, d * 16));
        }
    const int allowed = shot.width * shot.height / 2000;  // 0.05 %: single edge pixels
    if (beyond > allowed) {
        auto out = std::filesystem::path(QUARB_BINARY_DIR) / "house-views";
        std::filesystem::create_directories(out);
        (void)shot.WritePng((out / (std::string(v.name) + ".png")).string());
        (void)diff.WritePng((out / (std::string(v.name) + ".diff.png")).string());
    }
    EXPECT_LE(beyond, allowed) << v.name << ": " << beyond << " pixels differ by more than " << kTolerance
                               << " (worst " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(Poses, HouseViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
