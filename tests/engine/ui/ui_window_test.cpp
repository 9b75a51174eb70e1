/*
 * Renders UI in a real OpenGL window and judges it by the pixels read back. Each test hands the
 * window to an engine, installs the UI on it and registers an overlay that copies every finished
 * frame into a buffer, so the checks see the last frame run. Rows in that buffer start at the
 * bottom, as UI screen rectangles do, so the two share coordinates without flipping. Both tests
 * also save the frame as a PNG and are skipped when no window can be created.
 */
#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_data.h"
#include "engine/core/asset_database.h"
#include "engine/core/scene_manager.h"
#include "engine/render/window.h"
#include "engine/text/font_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "ui_test_util.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct LanguageRow {
    Orvak::Glossa::GlossaLanguage language;
    const char* font;
};

// Draws the sample line of every language in a real window and reads the frame back: each line
// must have drawn glyph pixels and no character may lack a glyph.
TEST(UiWindow, EveryLanguageDrawsItsGlyphs) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations it never frees; they are not ours to report.
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto window = Window::Create("Quarb UI test", 960, 720);
    if (!window) GTEST_SKIP() << "no window: " << window.error();
    // Taken before ownership moves into the engine below; the window object itself stays where it
    // is, so this pointer remains usable while the engine lives.
    Window* w = window->get();

    auto engine = quarb_test::StartEngine(quarb_test::TestConfig(true));
    Engine& e = *engine;
    e.AddSubsystem(std::move(*window));
    auto* ui = UiSystem::Install(e, w);

    std::vector<uint8_t> pixels;
    int fw = 0, fh = 0;
    // The callback writes to these locals by reference, so frames may run only while they are in
    // scope.
    w->AddOverlay([&](int width, int height) {
        fw = width;
        fh = height;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        // Rules out padding between rows, which the (y * width + x) * 4 indexing below relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });

    using L = Orvak::Glossa::GlossaLanguage;
    // The loops below run to a literal 10, so this table must keep ten entries.
    const LanguageRow rows[] = {
        {L::English, "NotoSans-Regular"},
        {L::French, "NotoSans-Regular"},
        {L::Italian, "NotoSans-Regular"},
        {L::German, "NotoSans-Regular"},
        {L::Spanish, "NotoSans-Regular"},
        {L::BrazilianPortuguese, "NotoSans-Regular"},
        {L::SimplifiedChinese, "NotoSansCJK-SC-Regular"},
        {L::Russian, "NotoSans-Regular"},
        {L::Japanese, "NotoSansCJK-JP-Regular"},
        {L::Korean, "NotoSansCJK-KR-Regular"},
    };
    auto* sample = e.assets().Find<Orvak::Glossa::GlossaData>("assets/glossa/lines/ui_test_sample.json");
    ASSERT_NE(sample, nullptr);
    auto* canvas = uitest::MakeCanvas("Canvas", 0, true);
    std::vector<Text*> texts;
    for (int i = 0; i < 10; ++i) {
        // Each line is 90 units high on a 100-unit step with a margin of 40 at both sides; the
        // tenth ends 40 + 900 + 90 = 1030 units below the top.
        auto* go = uitest::MakeRect("Line" + std::to_string(i), canvas, {0, 1}, {1, 1},
                                    {40, -40 - 100.0f * static_cast<float>(i)}, {-80, 90}, {0, 1});
        auto* t = go->AddComponent<Text>();
        t->font = text::FontAsset::LoadResource(std::string("assets/glossa/fonts/") + rows[i].font + ".json");
        ASSERT_NE(t->font.get(), nullptr) << rows[i].font;
        t->fontSize = 48;
        t->enableWordWrapping = false;
        // The line is fetched per language instead of through the current language setting, so all
        // ten can be shown in one frame.
        t->text = sample->GetLine(rows[i].language);
        texts.push_back(t);
    }
    e.RunFrames(2);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(fw) * static_cast<size_t>(fh) * 4);
    // PNG rows run from the top down, so writing starts at the last row in memory and steps
    // backwards with a negative stride.
    stbi_write_png(QUARB_BINARY_DIR "/ui_languages.png", fw, fh, 4,
                   pixels.data() + static_cast<ptrdiff_t>(fw) * (fh - 1) * 4, -fw * 4);

    for (int i = 0; i < 10; ++i) {
        const char* name = Orvak::Glossa::GlossaLanguageName(rows[i].language);
        // Counted apart from the pixels, because one absent character would still leave plenty of
        // lit ones.
        EXPECT_EQ(texts[static_cast<size_t>(i)]->layout().missingGlyphs, 0) << name;
        Rect r = uitest::RT(texts[static_cast<size_t>(i)]->gameObject())->screenRect();
        int lit = 0;
        // The rect is clamped to the frame so that a line reaching past an edge cannot index
        // outside the buffer.
        for (int y = std::max(0, static_cast<int>(r.yMin())); y < std::min(fh, static_cast<int>(r.yMax()));
             ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(fw, static_cast<int>(r.xMax())); ++x) {
                const uint8_t* p =
                    &pixels[(static_cast<size_t>(y) * static_cast<size_t>(fw) + static_cast<size_t>(x)) * 4];
                // Only pixels bright in all three channels count, so the highlighted word, low in
                // blue, does not add to the total.
                if (p[0] > 128 && p[1] > 128 && p[2] > 128) ++lit;
            }
        EXPECT_GT(lit, 400) << name << " drew too little";
    }
    // The highlighted word is drawn in the highlight colour.
    int highlight = 0;
    for (size_t k = 0; k + 3 < pixels.size(); k += 4)
        if (pixels[k] > 200 && pixels[k + 1] > 150 && pixels[k + 2] < 100) ++highlight;
    EXPECT_GT(highlight, 500);
    (void)ui;
}

// The test screen from data, in a real window, in Japanese, with its panel opened by a tap at the
// button's name.
TEST(UiWindow, TheTestScreenDrawsAndAnswersTaps) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto window = Window::Create("Quarb UI test", 1280, 720);
    if (!window) GTEST_SKIP() << "no window: " << window.error();
    Window* w = window->get();
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig(true));
    Engine& e = *engine;
    e.AddSubsystem(std::move(*window));
    auto* ui = UiSystem::Install(e, w);
    std::vector<uint8_t> pixels;
    int fw = 0, fh = 0;
    w->AddOverlay([&](int width, int height) {
        fw = width;
        fh = height;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    Orvak::Glossa::Glossa::SetLanguage(Orvak::Glossa::GlossaLanguage::Japanese);
    ASSERT_TRUE(e.scenes().LoadScene("UITest"));
    // Layout has to run before the button's rectangle can be looked up, and again after the tap so
    // that the buffer shows the opened panel.
    e.RunFrames(2);
    auto open = FindElementScreenRect("OpenButton");
    ASSERT_TRUE(open);
    ui->events().ProcessPointer(0, open->center(), PointerPhase::Began);
    ui->events().ProcessPointer(0, open->center(), PointerPhase::Ended);
    e.RunFrames(2);
    ASSERT_FALSE(pixels.empty());
    stbi_write_png(QUARB_BINARY_DIR "/ui_test_screen.png", fw, fh, 4,
                   pixels.data() + static_cast<ptrdiff_t>(fw) * (fh - 1) * 4, -fw * 4);
    // Reads one pixel's colour from the last frame. There is no bounds check, so the point must
    // lie inside the frame.
    auto at = [&](glm::vec2 p) {
        const uint8_t* q =
            &pixels[(static_cast<size_t>(p.y) * static_cast<size_t>(fw) + static_cast<size_t>(p.x)) * 4];
        return glm::ivec3(q[0], q[1], q[2]);
    };
    // The dialog (#39404f) is drawn over the darkened screen.
    auto dialog = FindElementScreenRect("Dialog");
    ASSERT_TRUE(dialog);
    // Sampled 30 pixels in from the left edge at mid height; red and blue must be within 3 of 57
    // and 79.
    glm::ivec3 d = at({dialog->x + 30, dialog->center().y});
    EXPECT_NEAR(d.x, 0x39, 3);
    EXPECT_NEAR(d.z, 0x4f, 3);
    // The slider's fill (#ffc233) shows half the track.
    auto fill = FindElementScreenRect("Fill");
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->width, FindElementScreenRect("VolumeSlider")->width / 2, 1.0f);
    // The fill's red of 255 and blue of 51 lie well clear of these limits, which leaves room for
    // small blending differences.
    glm::ivec3 f = at(fill->center());
    EXPECT_GT(f.x, 200);
    EXPECT_LT(f.z, 100);
}

}  // namespace
