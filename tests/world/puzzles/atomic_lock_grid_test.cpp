// The atomic-lock grid: its points and neighbours, the puzzle checks at load, the chain rules of
// touch sequences and the chain sprites.
#include "world/puzzles/atomic_lock_grid_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace {

using D = Direction;
using T = GridPointType;

// Builds the JSON form of one puzzle, so that tests go through the same loading and checking as a
// puzzle asset.
engine::Json Puzzle(std::array<int, 2> size, std::array<int, 2> start, std::array<int, 2> end,
                    std::vector<std::array<int, 2>> gates) {
    // Started as an explicit array, so that a puzzle without gates gets an empty list and not a
    // null value.
    engine::Json g = engine::Json::array();
    for (auto& c : gates)
        g.push_back({c[0], c[1]});
    return {{"type", "LP_PuzzleData"},
            {"_gridSize", {size[0], size[1]}},
            {"_startPos", {start[0], start[1]}},
            {"_endPos", {end[0], end[1]}},
            {"_gates", g}};
}

// Holds the UI system and the counters that the win and break events of every grid add to. A test
// loads a database, builds a grid from it, and touches points at their place on screen.
class AtomicGridTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        ui_ = engine::ui::UiSystem::Install(eng());
        ui_->SetScreenSize({1920, 1080});
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        Frames(1);
    }
    // The puzzles are checked during loading, so the returned database may hold fewer than were
    // passed in. The name becomes part of the asset path that is used to find it again.
    LPPuzzleDatabase* Database(const std::string& name, std::vector<engine::Json> puzzles) {
        const std::string path = "assets/test/" + name + ".json";
        engine::Json list = engine::Json::array();
        for (auto& p : puzzles)
            list.push_back(p);
        EXPECT_TRUE(
            eng().assets().LoadFromJson({{path, {{"type", "LPPuzzleDatabase"}, {"_puzzles", list}}}}).ok());
        return eng().assets().Find<LPPuzzleDatabase>(path);
    }
    // A scaled canvas (half the reference size), so the hit test must follow the scaling.
    AtomicLock_GridController* Grid(LPPuzzleDatabase* db) {
        // The controller sits on the canvas object itself, so destroying its game object removes
        // the whole grid. The holder, the database and the point template must be set before
        // BuildGrid, and the frame at the end lays the points out so that they can be touched.
        auto* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::ui::RectTransform>();
        canvasGo->AddComponent<engine::ui::Canvas>();
        auto* scaler = canvasGo->AddComponent<engine::ui::CanvasScaler>();
        scaler->referenceResolution = {3840, 2160};
        auto* holderGo = engine::GameObject::Create("Holder");
        holderGo->transform()->SetParent(canvasGo->transform(), false);
        auto* holder = holderGo->AddComponent<engine::ui::RectTransform>();
        auto* controller = canvasGo->AddComponent<AtomicLock_GridController>();
        controller->_gridHolder = holder;
        controller->_puzzleDatabase = db;
        auto tpl = eng().assets().LoadTemplate("templates/ui/popups/atomic/GridPoint.json");
        EXPECT_TRUE(tpl.ok());
        controller->_gridPointPrefab = *tpl;
        EXPECT_TRUE(controller->BuildGrid());
        controller->winEvent.AddListener(Event::Bind(controller, &wins, [this] { ++wins; }));
        controller->breakChainEvent.AddListener(Event::Bind(controller, &breaks, [this] { ++breaks; }));
        Frames(1);  // layout
        return controller;
    }
    using Event = AtomicLock_GridController::Event;
    // Touches the middle of a point, taken as the average of two opposite screen corners after the
    // layout is brought up to date. The touch passes only a screen position, so the controller
    // must find the point by its own hit test.
    void Tap(AtomicLock_GridController* c, int x, int y) {
        auto* p = c->PointAt({x, y});
        ASSERT_NE(p, nullptr);
        ui_->UpdateLayout();
        const auto corners = p->ReturnRectT()->GetScreenCorners();
        c->TouchAt((corners[0] + corners[2]) * 0.5f);
    }
    // Returns an empty list when there is no chain, so a chain that never started and one that
    // broke both compare equal to {}.
    std::vector<std::pair<int, int>> ChainCoords(AtomicLock_GridController* c) {
        std::vector<std::pair<int, int>> out;
        if (auto* chain = c->chain())
            for (auto& p : chain->gridPoints())
                out.emplace_back(p->gridPos.x, p->gridPos.y);
        return out;
    }
    engine::ui::UiSystem* ui_ = nullptr;
    int wins = 0;
    int breaks = 0;
};

TEST_F(AtomicGridTest, AGridHasWTimesHPointsWithTwoThreeOrFourNeighboursAndGatesOverrideStartOrEnd) {
    auto* db = Database("grid", {Puzzle({5, 4}, {0, 1}, {4, 2}, {{2, 0}, {2, 1}, {2, 3}})});
    auto* c = Grid(db);
    ASSERT_EQ(c->gridPoints().size(), 20u);
    // A corner has two neighbours, an edge point three and an inner point four. Gates count as
    // neighbours too: (2,2) lies between the gates (2,1) and (2,3) and still has four.
    EXPECT_EQ(c->ReturnNeighbors(c->PointAt({0, 0})).size(), 2u);
    EXPECT_EQ(c->ReturnNeighbors(c->PointAt({0, 2})).size(), 3u);
    EXPECT_EQ(c->ReturnNeighbors(c->PointAt({2, 2})).size(), 4u);
    // North is the direction of growing y, and x = 4 is the last column of a grid five wide, so
    // nothing lies east of it.
    EXPECT_EQ(c->ReturnDirectionNeighbor(c->PointAt({2, 2}), D::north), c->PointAt({2, 3}));
    EXPECT_EQ(c->ReturnDirectionNeighbor(c->PointAt({4, 2}), D::east), nullptr);
    EXPECT_EQ(c->PointAt({0, 1})->GetGPType(), T::start);
    EXPECT_EQ(c->PointAt({4, 2})->GetGPType(), T::end);
    EXPECT_EQ(c->PointAt({2, 1})->GetGPType(), T::gate);
    // The gates show for 2 s, then fade over 1 s.
    EXPECT_FLOAT_EQ(c->PointAt({2, 1})->gateAlpha(), 1.0f);
    // 125 frames are about 2.1 s, when the fade has just begun and the gate is still more than
    // half visible; 65 more bring it to about 3.2 s, past the end of the fade.
    Frames(125);
    EXPECT_GT(c->PointAt({2, 1})->gateAlpha(), 0.5f);
    Frames(65);
    EXPECT_FLOAT_EQ(c->PointAt({2, 1})->gateAlpha(), 0.0f);
}

TEST_F(AtomicGridTest, UnplayablePuzzlesAreLeftOutAtLoad) {
    // Valid coordinates in a 4 by 4 grid run from 0 to 3, so x = 4 is outside. The walled puzzle
    // has gates across the whole of column 1, which leaves no way from column 0 to column 3.
    auto* db = Database("bad", {Puzzle({4, 4}, {0, 1}, {3, 1}, {{4, 0}}),  // gate outside
                                Puzzle({4, 4}, {0, 1}, {3, 1}, {{0, 1}}),  // start on a gate
                                Puzzle({4, 4}, {0, 1}, {3, 1}, {{3, 1}}),  // end on a gate
                                Puzzle({4, 4}, {0, 1}, {0, 1}, {}),        // start is end
                                Puzzle({4, 4}, {0, 1}, {3, 1}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}),  // walled
                                Puzzle({4, 4}, {0, 0}, {3, 3}, {{1, 1}})});                        // fine
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->_puzzles.size(), 1u);
    // The end point identifies the survivor, as no other puzzle in the list ends at (3,3).
    EXPECT_EQ(db->_puzzles[0]->_endPos, (GridCoord{3, 3}));
    // Its single puzzle is rejected, so the database is left empty, and a random pick must then
    // give null.
    auto* empty = Database("empty", {Puzzle({4, 4}, {0, 1}, {0, 1}, {})});
    EXPECT_EQ(empty->GetRandomPuzzle(), nullptr);
}

TEST_F(AtomicGridTest, TouchSequencesGrowTheChainOnlyFromItsHead) {
    // Taps are made in order on a new grid; chain, wins and breaks are what must hold after the
    // last one. An empty chain covers both a grid that was never started and one that failed.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps;
        std::vector<std::pair<int, int>> chain;
        int wins, breaks;
    };
    // Start (0,1), end (3,1); gates (1,2), (2,2), (2,0).
    const Case cases[] = {
        {"a non-start point first does nothing", {{1, 1}, {0, 0}}, {}, 0, 0},
        {"the start, then a neighbour", {{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}, 0, 0},
        {"a non-neighbour does not jump", {{0, 1}, {2, 1}}, {{0, 1}}, 0, 0},
        {"sliding back does not shorten", {{0, 1}, {1, 1}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}}, 0, 0},
        {"a gate next to the head fails", {{0, 1}, {1, 1}, {1, 2}}, {}, 0, 1},
        {"a gate away from the head does nothing", {{0, 1}, {2, 2}}, {{0, 1}}, 0, 0},
        {"the end wins at once", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 1, 0},
        {"nothing after the win",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
         1,
         0},
    };
    // With just one puzzle in the database, the random pick gives the same grid for every case.
    auto* db = Database("one", {Puzzle({4, 4}, {0, 1}, {3, 1}, {{1, 2}, {2, 2}, {2, 0}})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and not to the grid, so they would carry over from
        // the previous case.
        wins = breaks = 0;
        auto* grid = Grid(db);
        for (auto [x, y] : c.taps)
            Tap(grid, x, y);
        EXPECT_EQ(ChainCoords(grid), c.chain);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(breaks, c.breaks);
        EXPECT_EQ(grid->failed(), c.breaks > 0);
        // The frame after this lets the removal take effect before the next case builds its own
        // canvas.
        engine::Object::Destroy(grid->gameObject());
        Frames(1);
    }
}

TEST_F(AtomicGridTest, EachPairOfChainDirectionsHasItsSprite) {
    // Any two different sprites would do, since the test checks only which of the two is chosen.
    engine::ui::SpriteRef straight = *engine::ui::SpriteRef::FromJson("ui/sheets/ui_basic.json#white");
    engine::ui::SpriteRef corner = *engine::ui::SpriteRef::FromJson("ui/sheets/ui_basic.json#panel");
    struct Case {
        D previous, next;
        bool straight;
        float rotation;
    };
    // Swapping the two directions of a pair gives the same result: north with east and east with
    // north both turn the corner by 270. The same direction twice, as in west with west, counts as
    // straight.
    const Case cases[] = {
        {D::north, D::south, true, 90},  {D::south, D::north, true, 90},  {D::east, D::west, true, 0},
        {D::west, D::east, true, 0},     {D::west, D::west, true, 0},     {D::east, D::east, true, 0},
        {D::north, D::east, false, 270}, {D::east, D::north, false, 270}, {D::north, D::west, false, 0},
        {D::west, D::north, false, 0},   {D::south, D::east, false, 180}, {D::east, D::south, false, 180},
        {D::south, D::west, false, 90},  {D::west, D::south, false, 90},
    };
    for (const auto& c : cases) {
        // Puts the pair into one number for the failure message, with the previous direction as
        // the tens and the next as the units.
        SCOPED_TRACE(static_cast<int>(c.previous) * 10 + static_cast<int>(c.next));
        const auto choice = AtomicLock_GridPoint::ChainSprite(c.previous, c.next, straight, corner);
        EXPECT_EQ(choice.sprite == straight, c.straight);
        EXPECT_FLOAT_EQ(choice.rotation, c.rotation);
    }
}

}  // namespace
