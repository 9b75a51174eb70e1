// UI layout, hit-testing and text shaping.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/text/font_asset.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

// Creates the object in its parent's scene, attaches it, then adds the RectTransform and copies
// the four vectors into it. The object is returned so that the caller can add further components.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, glm::vec2 amin, glm::vec2 amax,
                          glm::vec2 pos, glm::vec2 size) {
    auto* go = engine::GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

// 500 elements: 50 panels of a list with a vertical layout, each with nine images.
void BM_UILayout_500(benchmark::State& state) {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    engine::Engine e(c);
    (void)e.Init();
    auto* ui = engine::ui::UiSystem::Install(e);
    ui->SetScreenSize({1920, 1080});
    auto* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::ui::RectTransform>();
    root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>();
    auto* list = Child(root, "List", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Height control and forced height expansion are off for the group; the panels bring their own
    // sizeDelta height of 20.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    // Starts at 1 for the list itself; the canvas root is not counted. Fifty panels with eight
    // icons each add 50 * 9 = 450, which makes 451.
    int count = 1;
    for (int p = 0; p < 50; ++p) {
        auto* panel = Child(list, "Panel" + std::to_string(p), {0, 1}, {1, 1}, {0, 0}, {0, 20});
        panel->AddComponent<engine::ui::Image>();
        ++count;
        for (int k = 0; k < 8; ++k) {
            // Icon positions step by 40, from 20 for the first to 300 for the eighth.
            auto* icon = Child(panel, "Icon", {0, 0}, {0, 1}, {static_cast<float>(k) * 40 + 20, 0}, {18, -2});
            icon->AddComponent<engine::ui::Image>();
            ++count;
        }
    }
    // Fills up from 451 to 500 with 49 small elements directly under the canvas, outside the
    // layout group.
    for (; count < 500; ++count)
        Child(root, "Spare", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    auto& es = ui->events();
    int hits = 0;
    for (auto _ : state) {
        ui->UpdateLayout();
        // Ten points on a diagonal, from (25, 1080) to (358, 207), are tested after every layout
        // pass, so the time covers both kinds of work.
        for (int i = 0; i < 10; ++i)
            hits += es.Raycast({static_cast<float>(i) * 37.0f + 25.0f,
                                1080.0f - static_cast<float>(i) * 97.0f}) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["elements"] = count;
}
BENCHMARK(BM_UILayout_500);

// Shaping, line breaking and atlas lookups of a 200-character Japanese line.
void BM_TextShape_CJK(benchmark::State& state) {
    engine::text::FontAsset font;
    font.fontFile = "NotoSansCJK-Regular.ttc";
    font.faceIndex = 0;
    font.language = "ja";
    // A machine without this font reports the benchmark as skipped instead of timing some other
    // font.
    if (!font.Load()) {
        state.SkipWithError("Noto Sans CJK is not installed");
        return;
    }
    const std::string sentence = "モンスターは古い農家に隠れている。家族を見つけて、夜明けまでに逃げよう！";
    std::string text;
    // The sentence has 36 characters, so six copies give 216 and the next loop removes the last
    // 16.
    while (engine::text::Utf8Length(text) < 200)
        text += sentence;
    while (engine::text::Utf8Length(text) > 200) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back over them finds its
        // lead byte, so a three-byte character is cut off whole and the text stays valid.
        size_t cut = text.size() - 1;
        while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    engine::text::TextLayoutSettings s;
    s.fontSize = 36;
    // A full-width character is about one em wide, so 200 of them at size 36 need some 7200,
    // several times the width of 1600, which gives line breaking work to do.
    s.size = {1600, 400};
    size_t glyphs = 0;
    for (auto _ : state) {
        auto lay = engine::text::LayoutText(font, text, s);
        for (auto& g : lay.glyphs)
            benchmark::DoNotOptimize(font.GetGlyph(g.face, g.glyph, 24, false));
        glyphs = lay.glyphs.size();
    }
    // Both counts are reported because shaping need not produce one glyph per character.
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["chars"] = static_cast<double>(engine::text::Utf8Length(text));
}
BENCHMARK(BM_TextShape_CJK);

}  // namespace
