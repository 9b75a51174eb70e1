/*
 * Checks the numbers that UI layout produces: small canvases are built in a headless engine, laid
 * out once, and the resulting rectangles are compared with values worked out by hand. Screen space
 * starts at the bottom left with y pointing up, so a top edge on the default screen sits at 1080
 * and stacking downwards subtracts from it. Anchors, sizes and group settings are plain inputs;
 * rectangles are read only after UpdateLayout has turned them into positions. The scale factor is
 * also tested alone, without an engine.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/transform.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_util.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::RT;

namespace {

// The name doubles as the generated test's suffix, so it must stay unique within the suite even
// after punctuation becomes underscores.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels on a 1920x1080 canvas at scale 1
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// AnchorCase; otherwise parameters would be printed as raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class AnchorTable : public ::testing::TestWithParam<AnchorCase> {};

// The size is the anchor span plus sizeDelta, and the pivot lies at the same fraction of the
// anchor span, moved by the position. For "stretch with margins" that gives 1920 - 40 = 1880 wide
// with its pivot at x 960, so the left edge is 960 - 940 = 20.
TEST_P(AnchorTable, PlacesTheRectOnScreen) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    const auto& c = GetParam();
    auto* el = MakeRect("El", canvas, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
    env.ui->UpdateLayout();
    Rect r = RT(el)->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
}

// When both anchors coincide the span is zero and the size is used as given: "top-right corner"
// ends at 1920 - 10 = 1910 and starts 100 to the left, at 1810. In "offset pivot stretch" the span
// runs from 480 to 1440, and a pivot of 0 puts the left edge at 480 + 30 = 510.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTable,
    ::testing::Values(
        AnchorCase{
            "centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        AnchorCase{"bottom-left pivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {200, 100},
                   {960, 540, 200, 100}},
        AnchorCase{"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
        AnchorCase{"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        AnchorCase{
            "stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {20, 40, 1880, 1000}},
        AnchorCase{"stretch width at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {0, 1010, 1920, 60}},
        AnchorCase{
            "offset pivot stretch", {0.25f, 0}, {0.75f, 1}, {0, 0.5f}, {30, 0}, {0, 0}, {510, 0, 960, 1080}}),
    [](const ::testing::TestParamInfo<AnchorCase>& i) {
        // GoogleTest accepts only letters, digits and underscores here, so "bottom-left pivot"
        // becomes "bottom_left_pivot". The unsigned char cast matters because isalnum is undefined
        // for negative values.
        std::string n = i.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RectLayout, ChildrenFollowTheirParentsRect) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    // Centred at (960 + 100, 540), the panel covers x 860 to 1260 and y 440 to 640. The child's
    // anchors are fractions of that box, not of the canvas, so it spans the panel's full width
    // along its bottom edge.
    auto* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    auto* child = MakeRect("Child", panel, {0, 0}, {1, 0}, {0, 0}, {0, 40}, {0.5f, 0});
    env.ui->UpdateLayout();
    Rect r = RT(child)->screenRect();
    EXPECT_FLOAT_EQ(r.x, 860);
    EXPECT_FLOAT_EQ(r.y, 440);
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 40);
}

TEST(RectLayout, ScaleAndRotationTurnAboutThePivot) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* el = MakeRect("El", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // Scaling makes the rect 400x200 and the quarter turn swaps the sides, so the enclosing screen
    // rectangle is 200x400. The centre stays put because the default pivot is the middle.
    el->transform()->setLocalScale({2, 2, 1});
    el->transform()->setLocalEulerAngles({0, 0, 90});
    env.ui->UpdateLayout();
    Rect r = RT(el)->screenRect();
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 400, 1e-3);
    EXPECT_NEAR(r.center().x, 960, 1e-3);
    EXPECT_NEAR(r.center().y, 540, 1e-3);
    // Counter-clockwise: the rect's local +x edge now points up.
    glm::vec2 right = RT(el)->LocalToScreen({100, 0});
    EXPECT_NEAR(right.x, 960, 1e-3);
    EXPECT_NEAR(right.y, 740, 1e-3);
}

TEST(RectLayout, AWorldSpaceCanvasLaysOutInItsOwnUnitsAndTakesNoPointer) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Screen", 0, true);
    canvas->GetComponent<engine::ui::Canvas>()->renderMode = engine::ui::RenderMode::WorldSpace;
    canvas->transform()->setLocalScale(glm::vec3(0.001f));
    // The canvas takes its size from sizeDelta here instead of from the screen. Centred on its own
    // origin it runs from -100 to 100 and -50 to 50, and the letter's anchors select the left
    // half. The 0.001 object scale does not enter these rectangles.
    RT(canvas)->sizeDelta = {200, 100};
    auto* letter = MakeRect("Letter", canvas, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    letter->AddComponent<engine::ui::Image>();
    env.ui->UpdateLayout();
    Rect r = RT(letter)->screenRect();
    EXPECT_FLOAT_EQ(r.x, -100) << "canvas units about the object, whatever the screen and its scaler";
    EXPECT_FLOAT_EQ(r.y, -50);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 100);
    auto* c = canvas->GetComponent<engine::ui::Canvas>();
    // A world-space canvas must appear in the world list and not in the sorted screen list, yet
    // still build its draw list: the one image gives one entry.
    EXPECT_TRUE(engine::ui::Canvas::SortedRoots().empty());
    EXPECT_EQ(engine::ui::Canvas::WorldRoots(), std::vector<engine::ui::Canvas*>{c});
    EXPECT_EQ(c->drawList().size(), 1u);
    EXPECT_FALSE(engine::ui::FindElementScreenRect("Letter").has_value()) << "not on the screen";
}

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected;
};

// The match value blends the width and height ratios on a logarithmic scale, 0 meaning width alone
// and 1 height alone. For 3840x540 the ratios are 2 and 0.5; at 0.5 they cancel to exactly 1,
// where a linear average would give 1.25.
TEST(CanvasScaler, ScalesFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {{1920, 1080}, 0.5f, 1.0f}, {{1280, 720}, 0.5f, 2.0f / 3.0f}, {{3840, 1080}, 0.0f, 2.0f},
        {{3840, 1080}, 1.0f, 1.0f}, {{3840, 540}, 0.5f, 1.0f},        {{960, 1080}, 0.0f, 0.5f},
    };
    CanvasScaler s;
    for (auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScale(c.screen), c.expected, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasScaler, ReferenceUnitsMapToScreenPixels) {
    uitest::UiEngine env({1280, 720});
    auto* canvas = MakeCanvas("Canvas", 0, true);
    // At 1280x720 the scale is 2/3, so 192x108 reference units cover 128x72 pixels, measured back
    // from the top-right corner.
    auto* el = MakeRect("TopRight", canvas, {1, 1}, {1, 1}, {0, 0}, {192, 108}, {1, 1});
    env.ui->UpdateLayout();
    Rect r = RT(el)->screenRect();
    EXPECT_NEAR(r.x, 1280 - 128, 1e-3);
    EXPECT_NEAR(r.y, 720 - 72, 1e-3);
    EXPECT_NEAR(r.width, 128, 1e-3);
}

TEST(LayoutGroups, VerticalStackWithSpacingAndPadding) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 0}, {300, 600}, {0, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The first three values act as left, right and top padding: rows start at x 10, are 300 - 20
    // = 280 wide, and the first one's top is 20 below the list's top.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    // With height neither controlled nor expanded, rows keep their own 40, so each top lies 40 + 5
    // = 45 below the previous one: 1060, 1015, 970. The rows' centred anchors and width of 50 are
    // overridden by the group.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(
            MakeRect("Row" + std::to_string(i), list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40}));
    env.ui->UpdateLayout();
    for (int i = 0; i < 3; ++i) {
        Rect r = RT(rows[static_cast<size_t>(i)])->screenRect();
        EXPECT_FLOAT_EQ(r.x, 10) << i;
        EXPECT_FLOAT_EQ(r.width, 280) << i;  // width controlled and expanded
        EXPECT_FLOAT_EQ(r.yMax(), 1080 - 20 - static_cast<float>(i) * 45) << i;
        EXPECT_FLOAT_EQ(r.height, 40) << i;
    }
}

TEST(LayoutGroups, HorizontalExpandsFlexibleChildren) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* bar = MakeRect("Bar", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 50}, {0, 0});
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion, spare width goes by flexibleWidth alone. The preferred widths use
    // 150 of 400, and the remaining 250 all goes to the second child, making it 50 + 250 = 300.
    group->childForceExpandWidth = false;
    auto* a = MakeRect("A", bar, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    a->AddComponent<LayoutElement>()->preferredWidth = 100;
    auto* b = MakeRect("B", bar, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    auto* le = b->AddComponent<LayoutElement>();
    le->preferredWidth = 50;
    le->flexibleWidth = 1;
    env.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(RT(a)->screenRect().width, 100);
    EXPECT_FLOAT_EQ(RT(b)->screenRect().x, 100);
    EXPECT_FLOAT_EQ(RT(b)->screenRect().width, 300);
    EXPECT_FLOAT_EQ(RT(b)->screenRect().height, 50);
}

TEST(LayoutGroups, GridFillsRowsAndFitterGrowsTheContent) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    // Three cells and two gaps need 320 of the 330 available, while a fourth would need 430, so
    // seven cells wrap into three rows. The top pivot keeps the upper edge at 1080 while the
    // fitter grows the height from 0 to 170.
    auto* content = MakeRect("Content", canvas, {0, 1}, {0, 1}, {0, 0}, {330, 0}, {0, 1});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(MakeRect("C" + std::to_string(i), content, {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    env.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(RT(content)->rect().height, 3 * 50 + 2 * 10);
    // The seventh cell opens the third row: x is 0 and its top is two steps of 50 + 10 below the
    // content's top. The third cell sits two steps of 110 across, at 220.
    Rect last = RT(cells[6])->screenRect();
    EXPECT_FLOAT_EQ(last.x, 0);
    EXPECT_FLOAT_EQ(last.yMax(), 1080 - 120);
    EXPECT_FLOAT_EQ(RT(cells[2])->screenRect().x, 220);
}

TEST(LayoutGroups, InactiveAndIgnoredChildrenTakeNoSpace) {
    uitest::UiEngine env;
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 0}, {100, 500}, {0, 1});
    auto* g = list->AddComponent<VerticalLayoutGroup>();
    g->childControlHeight = false;
    g->childForceExpandHeight = false;
    auto* a = MakeRect("A", list, {0, 0}, {0, 0}, {0, 0}, {10, 30});
    auto* hidden = MakeRect("Hidden", list, {0, 0}, {0, 0}, {0, 0}, {10, 30});
    hidden->SetActive(false);
    auto* ignored = MakeRect("Ignored", list, {0, 0}, {0, 0}, {0, 0}, {10, 30});
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* b = MakeRect("B", list, {0, 0}, {0, 0}, {0, 0}, {10, 30});
    env.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(RT(a)->screenRect().yMax(), 1080);
    // B starts directly under A's 30 units; had either skipped child been counted, it would sit
    // lower.
    EXPECT_FLOAT_EQ(RT(b)->screenRect().yMax(), 1050);
}

}  // namespace
