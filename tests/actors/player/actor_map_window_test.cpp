// The open floor map in a real window: the plan of the player's floor is drawn on screen.
#include <gtest/gtest.h>

#include <map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace {

TEST(MapWindow, TheOpenMapShowsThePlayersFloorPlan) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations it never frees; they are not ours to report.
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto config = quarb_test::TestConfig(true);
    config.headless = false;
    config.windowWidth = 960;
    config.windowHeight = 540;
    auto e = quarb_test::StartEngine(config);
    if (auto s = engine::InstallServices(*e); !s) GTEST_SKIP() << "no window or GL here: " << s.error();
    for (const char* scene : {"FarmHouse", "Game"}) {
        auto loaded = e->scenes().LoadScene(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    e->RunFrames(2);
    ASSERT_NE(Actor_Player::player.get(), nullptr);
    auto* map = Actor_Player::player->GetBehaviour<Actor_Map>();
    ASSERT_NE(map, nullptr);
    map->OpenMap();
    engine::Image shot;
    engine::ScreenCapture::CaptureFrame([&](const engine::Image& frame) { shot = frame; });
    e->RunFrames(2);
    ASSERT_FALSE(shot.empty());
    (void)shot.WritePng(QUARB_BINARY_DIR "/map_open.png");

    ASSERT_TRUE(map->mapImage);
    const engine::Rect r =
        map->mapImage->gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect();
    ASSERT_GT(r.width, 100.0f);
    // Screen rectangles count from the bottom row, images from the top one.
    std::map<uint32_t, int> colours;
    int pixels = 0;
    for (int y = std::max(0, static_cast<int>(r.yMin()));
         y < std::min(shot.height, static_cast<int>(r.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(r.xMin()));
             x < std::min(shot.width, static_cast<int>(r.xMax())); ++x) {
            const auto p = shot.At(x, shot.height - 1 - y);
            ++colours[static_cast<uint32_t>(p.x / 16) << 8 | (p.y / 16) << 4 | (p.z / 16)];
            ++pixels;
        }
    ASSERT_GT(pixels, 0);
    int largest = 0;
    for (auto& [c, n] : colours)
        largest = std::max(largest, n);
    EXPECT_GE(colours.size(), 4u) << "the plan's area is not drawn";
    EXPECT_LT(largest, pixels * 9 / 10) << "the plan's area is nearly one colour";
    // The plan's floor colour (a blueprint blue) covers a good part of it.
    const uint32_t room = (45 / 16) << 8 | (79 / 16) << 4 | (124 / 16);
    EXPECT_GT(colours[room], pixels / 10);
}

}  // namespace
