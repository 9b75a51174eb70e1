// Each chapter's lighting in the running game: the debug road takes the saved chapter's set-up
// into the house, whose loader applies its scenario, ambient light and fog; in a window the two
// chapters look different.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/run_game.h"
#include "engine/render/image.h"
#include "engine/storage/player_prefs.h"

namespace {

// One chapter and what its run must log: the id goes into the save, the folder is the scenario
// name expected back.
struct Chapter {
    const char* id;
    const char* folder;
    const char* setUp;  // the set-up's line: its ambient light and fog
};
// Both tests walk this table. The picture test compares exactly two shots, so a third row needs a
// change there too.
const Chapter kChapters[] = {
    {"gamemode_farmhouse", "FarmHouse_Night",
     "LightingLoader: set-up \"assets/lighting/farmhouse_night.json\": ambient (0.10, 0.11, 0.16), fog "
     "(0.06, "
     "0.07, 0.10) density 0.020"},
    {"gamemode_presents", "FarmHouse_Winter",
     "LightingLoader: set-up \"assets/lighting/farmhouse_winter.json\": ambient (0.14, 0.14, 0.20), fog "
     "(0.55, "
     "0.62, 0.75) density 0.012"},
};

// Writes a save that makes the given chapter the current one, before the game starts. The
// preferences are saved and closed here so that the game then opens a finished file.
void SaveChapter(const std::filesystem::path& profile, const std::string& chapter) {
    ASSERT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    // The chapter id is put into the JSON as it is, without escaping, so it must hold no quotes or
    // backslashes.
    engine::PlayerPrefs::SetString("saveinfo", R"({"timePlayed":0,"secrets":[],"currentChapter":")" +
                                                   chapter + R"(","chaptersAvailable":2,"age":30})");
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());
    engine::PlayerPrefs::Close();
}

TEST(ChapterLightingRunTest, TheSavedChaptersScenarioIsAppliedInTheHouse) {
    for (const Chapter& c : kChapters) {
        SCOPED_TRACE(c.id);
        quarb_test::TempDir profile;
        SaveChapter(profile.path(), c.id);
        auto run = quarb_test::RunGame("--headless --scene DebugHouse --seed 7 --frames 60", profile.path());
        ASSERT_EQ(run.exitCode, 0) << run.log;
        std::smatch m;
        // The groups are the scenario's name, then the counts of lightmaps, game objects,
        // renderers, lights and light probes. The zeros for skipped entries are literal text, so a
        // single skipped entry stops the whole line from matching.
        static const std::regex applied(
            R"re(Vexa_FrontEnd: lighting scenario "([^"]+)" applied: (\d+) lightmaps; )re"
            R"re(gameObjectInfos (\d+) applied, 0 skipped; terrainInfos 0 applied, 0 skipped; )re"
            R"re(rendererInfos (\d+) applied, 0 skipped; lightInfos (\d+) applied, 0 skipped; )re"
            R"re(materials 2 applied, 0 skipped; lightProbes (\d+) applied, 0 skipped)re");
        ASSERT_TRUE(std::regex_search(run.log, m, applied)) << run.log;
        EXPECT_EQ(m[1], c.folder);
        EXPECT_EQ(m[2], "1");
        // The counts of renderers and lights are lower bounds, so small changes to the house do
        // not break the test.
        EXPECT_GT(std::stoi(m[4]), 400) << "the architecture's renderers";
        EXPECT_GT(std::stoi(m[5]), 20) << "the lamps";
        // The set-up is compared as text, so a changed colour or density must be copied to the
        // table with the same number of decimals.
        EXPECT_NE(run.log.find(c.setUp), std::string::npos) << run.log;
    }
}

TEST(ChapterLightingRunTest, UnderXvfbTheChaptersLookDifferent) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::vector<engine::Image> shots;
    for (const Chapter& c : kChapters) {
        SCOPED_TRACE(c.id);
        // A new profile for each chapter keeps the first one's save out of the second run.
        quarb_test::TempDir profile;
        SaveChapter(profile.path(), c.id);
        auto shot = profile.path() / "view.png";
        // Windowed runs keep the loading screen for real time: the picture is taken once it has gone.
        auto run = quarb_test::RunGame(
            "--scene DebugHouse --seed 7 --width 640 --height 360 --frames 90 "
            "--screenshot \"" +
                shot.string() + "\" --at-frame 90",
            profile.path(), "xvfb-run -a -s '-screen 0 1280x720x24'");
        ASSERT_EQ(run.exitCode, 0) << run.log;
        auto applied = run.log.find(std::string("lighting scenario \"") + c.folder + "\" applied");
        auto uncovered = run.log.find("scene \"LoadingScreen\" unloaded");
        auto taken = run.log.find("screenshot 640x360 written");
        // Only the picture's line needs a check of its own. If either of the other two is missing,
        // its npos is not less than this position and the comparison fails.
        ASSERT_NE(taken, std::string::npos) << run.log;
        EXPECT_LT(applied, taken) << run.log;
        EXPECT_LT(uncovered, taken) << run.log;
        auto img = engine::Image::ReadFile(shot.string());
        ASSERT_TRUE(img.ok()) << img.error();
        // Not one colour: walls, floor, the doorway into the hall.
        int lo = 255 * 3, hi = 0;
        // Every eighth pixel each way is enough: 80 by 45, or 3600 samples of a 640x360 picture.
        // The sum of the three channels runs from 0 to 765, and the darkest and brightest samples
        // must lie more than 120 apart.
        for (int y = 0; y < img->height; y += 8)
            for (int x = 0; x < img->width; x += 8) {
                auto p = img->At(x, y);
                lo = std::min(lo, p.x + p.y + p.z);
                hi = std::max(hi, p.x + p.y + p.z);
            }
        EXPECT_GT(hi - lo, 120) << c.id;
        shots.push_back(std::move(*img));
    }
    ASSERT_EQ(shots.size(), 2u);
    // The loop below uses one index for both pictures, so their sizes must agree first.
    ASSERT_EQ(shots[0].pixels.size(), shots[1].pixels.size());
    size_t differing = 0;
    // Each step is one pixel of four values, of which the first and third are compared.
    // Differences of 10 and 15 add up to 25 and count; 12 and 12 make 24 and do not.
    for (size_t i = 0; i < shots[0].pixels.size(); i += 4)
        if (std::abs(shots[0].pixels[i] - shots[1].pixels[i]) +
                std::abs(shots[0].pixels[i + 2] - shots[1].pixels[i + 2]) >
            24)
            ++differing;
    // For 640x360 this is 921600 / 4 / 10, so more than 23040 pixels must differ.
    EXPECT_GT(differing, shots[0].pixels.size() / 4 / 10)
        << "at least a tenth of the view changes with the chapter";
}

}  // namespace
