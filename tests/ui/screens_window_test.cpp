// The game's screens in a real window, read back and written to the build tree: the HUD, a
// tutorial hint over it, the lives screen and the game over. None is one colour, and each named
// element has drawn something of its own.
#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <map>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "common/spine/game_state.h"
#include "engine/core/scene_manager.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "systems/profile/lives.h"
#include "systems/settings/settings.h"

namespace {

// Renders screens in a real window and checks the pixels that come back. SetUp installs the UI and
// adds an overlay that copies the framebuffer into pixels as frames are drawn, so a test builds
// its screen, runs a few frames and then calls Check. Check writes the picture to disk, counts
// colours over the whole frame and then within the rectangle of each named element. The engine
// owns the window, and the tests are skipped on a machine where none can be created.
class ScreensWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto window = engine::Window::Create("Quarb screens test", 1280, 720);
        if (!window) GTEST_SKIP() << "no window: " << window.error();
        // The plain pointer is taken before ownership moves into the engine below; it is valid
        // only as long as the engine lives.
        w = window->get();
        e = quarb_test::StartEngine(quarb_test::TestConfig(true));
        e->AddSubsystem(std::move(*window));
        engine::ui::UiSystem::Install(*e, w);
        w->AddOverlay([this](int width, int height) {
            fw = width;
            fh = height;
            // Four bytes per pixel, so a 1280 by 720 frame takes 3,686,400 bytes; the buffer
            // follows the size handed to the overlay.
            pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
            // Rows are stored without padding, which the index arithmetic in At relies on.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        });
    }
    void TearDown() override {
        // The engine is destroyed first, while the static state is still as the test left it, and
        // only then are the statics reset. After a skipped SetUp there is no engine and the reset
        // does nothing.
        e.reset();
        engine::StaticReset::ResetAll();
    }
    // OpenGL reads rows from the bottom up, so y counts from the lower edge of the frame.
    glm::ivec3 At(int x, int y) const {
        const uint8_t* q =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(fw) + static_cast<size_t>(x)) * 4];
        return {q[0], q[1], q[2]};
    }
    // Writes the frame; checks that it is not (nearly) one colour and that each element's rectangle
    // holds pixels of more than one colour.
    void Check(const char* file, const std::vector<std::string>& elements) {
        ASSERT_EQ(pixels.size(), static_cast<size_t>(fw) * static_cast<size_t>(fh) * 4);
        // PNG rows run from the top down, so writing starts at the last row and steps back with a
        // negative stride: of 720 rows, row 719 goes first.
        stbi_write_png((std::string(QUARB_BINARY_DIR "/") + file).c_str(), fw, fh, 4,
                       pixels.data() + static_cast<ptrdiff_t>(fw) * (fh - 1) * 4, -fw * 4);
        std::map<int, int> colours;
        for (int y = 0; y < fh; y += 4)
            for (int x = 0; x < fw; x += 4) {
                auto c = At(x, y);
                // Keeps the upper five bits of each channel, so nearly equal shades count as one.
                // The colour (255, 128, 0) becomes 31, 16 and 0, packed as 32256.
                ++colours[(c.x >> 3) << 10 | (c.y >> 3) << 5 | (c.z >> 3)];
            }
        int most = 0;
        for (auto& [c, n] : colours)
            most = std::max(most, n);
        EXPECT_GT(colours.size(), 8u) << file;
        // At 1280 by 720 the sampling gives 320 by 180, or 57600 points, so the commonest colour
        // must cover fewer than 56448 of them.
        EXPECT_LT(most, (fw / 4) * (fh / 4) * 98 / 100) << file;
        for (const auto& name : elements) {
            auto r = engine::ui::FindElementScreenRect(name);
            ASSERT_TRUE(r.has_value()) << file << ": " << name << " is not showing";
            std::map<int, int> inside;
            // The rectangle is cut to the frame, as an element reaching past the edge would
            // otherwise index outside the buffer.
            for (int y = std::max(0, int(r->yMin())); y < std::min(fh, int(r->yMax())); y += 2)
                for (int x = std::max(0, int(r->xMin())); x < std::min(fw, int(r->xMax())); x += 2) {
                    auto c = At(x, y);
                    // Coarser than above, with 16 levels per channel, so slight shading alone is
                    // less likely to pass for a drawn element.
                    ++inside[(c.x >> 4) << 8 | (c.y >> 4) << 4 | (c.z >> 4)];
                }
            EXPECT_GE(inside.size(), 2u) << file << ": " << name << " drew nothing of its own";
        }
    }

#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations it never frees; they are not ours to report.
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::Window* w = nullptr;
    std::unique_ptr<engine::Engine> e;
    std::vector<uint8_t> pixels;
    int fw = 0, fh = 0;
};

TEST_F(ScreensWindowTest, TheHudDrawsItsControlsWheelAndCounter) {
    // Tutorial hints are switched off here and on in the next test, since the setting is static
    // and the HUD is otherwise built the same way.
    Settings::data.tutorialMode = false;
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // An empty scene that only bears the name Game, so the HUD is drawn without the level behind
    // it.
    e->scenes().SetActiveScene(e->scenes().CreateScene("Game"));
    ASSERT_TRUE(e->scenes().Instantiate("templates/ui/hud/HUD.json").ok());
    e->RunFrames(3);
    Check("screen_hud.png", {"MoveThumbstick", "CameraTrackpad", "UseModuleButton", "PauseButton",
                             "MultitoolWheel", "CupcakeCounter"});
}

TEST_F(ScreensWindowTest, ATutorialHintShowsOverTheHud) {
    Settings::data.tutorialMode = true;
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    e->scenes().SetActiveScene(e->scenes().CreateScene("Game"));
    ASSERT_TRUE(e->scenes().Instantiate("templates/ui/hud/HUD.json").ok());
    // The pixels are filled only while frames run, so Check must come after this.
    e->RunFrames(3);
    Check("screen_tutorial_hint.png", {"MoveHint", "Accent"});
}

TEST_F(ScreensWindowTest, TheLivesScreenDrawsItsHeartsAndCount) {
    // Set before the scene loads, so the count is in place when the screen is built.
    Lives::SetLives(2);
    ASSERT_TRUE(e->scenes().LoadScene("LivesScreen").ok());
    e->RunFrames(3);
    Check("screen_lives.png", {"Heart", "LivesValue"});
}

TEST_F(ScreensWindowTest, TheGameOverDrawsItsTitleStatsAndFamily) {
    // A count of -1 means the run is over, the state in which this screen is reached in play.
    Lives::SetLives(-1);
    ASSERT_TRUE(e->scenes().LoadScene("MenuGameOver").ok());
    e->RunFrames(3);
    Check("screen_game_over.png", {"TitleLost", "Family0", "Family6", "MainMenuButton", "RestartButton"});
}

}  // namespace
