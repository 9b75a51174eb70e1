// The tiled mesh on the generated house: the same answers as one tile, rebuilds that redo only
// the tiles whose input changed (and give the mesh a full build would), tiles with nothing
// walkable.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <tuple>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh.h"
#include "support/engine_fixture.h"
#include "support/nav_bench_house.h"

namespace {

using engine::NavMeshPathStatus;
using quarb_test::NavBenchHouse;

class NavMeshTilesTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        house_ = NavBenchHouse::Build();
        surface_ = house_.surface;
    }
    void Build() {
        auto s = surface_->BuildNavMesh();
        ASSERT_TRUE(s.ok()) << s.error();
    }
    NavMeshPathStatus Path(const glm::vec3& from, const glm::vec3& to, glm::vec3* end = nullptr) {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(from, to, path);
        if (end && !path.corners().empty()) *end = path.corners().back();
        return path.status();
    }
    // The length of a complete path, or infinity.
    float Length(const glm::vec3& from, const glm::vec3& to) {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(from, to, path);
        return path.status() == NavMeshPathStatus::PathComplete ? path.length()
                                                                : std::numeric_limits<float>::infinity();
    }

    // Every tile's vertices and polygons, by grid cell.
    using TileShape = std::tuple<int, int, std::vector<float>, std::vector<unsigned short>>;
    std::vector<TileShape> Shape() const {
        std::vector<TileShape> out;
        const dtNavMesh* mesh = surface_->data()->mesh;
        for (int i = 0; i < mesh->getMaxTiles(); ++i) {
            const dtMeshTile* t = mesh->getTile(i);
            if (!t || !t->header) continue;
            std::vector<float> verts(t->verts, t->verts + t->header->vertCount * 3);
            std::vector<unsigned short> polys;
            for (int p = 0; p < t->header->polyCount; ++p)
                polys.insert(polys.end(), t->polys[p].verts, t->polys[p].verts + t->polys[p].vertCount);
            out.emplace_back(t->header->x, t->header->y, std::move(verts), std::move(polys));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    NavBenchHouse house_;
    engine::NavMeshSurface* surface_ = nullptr;
};

TEST_F(NavMeshTilesTest, TiledMeshesAnswerThePathsOfTheSingleTile) {
    // Room interiors on every floor.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> floor(0, NavBenchHouse::kFloors - 1), col(0, NavBenchHouse::kCols - 1),
        row(0, NavBenchHouse::kRows - 1);
    std::uniform_real_distribution<float> inside(2.2f, NavBenchHouse::kRoom - 1.0f);
    auto point = [&] {
        return NavBenchHouse::InRoom(floor(rng), col(rng), row(rng), inside(rng), inside(rng));
    };
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    for (int i = 0; i < 120; ++i)
        pairs.emplace_back(point(), point());
    // Every fourth target hangs 1.9 m above its floor: the path ends short, on the floor below.
    for (size_t i = 0; i < pairs.size(); i += 4)
        pairs[i].second.y += 1.9f;

    struct Answer {
        NavMeshPathStatus status;
        glm::vec3 end;
    };
    auto answers = [&] {
        std::vector<Answer> out;
        for (auto& [from, to] : pairs) {
            Answer a{};
            a.status = Path(from, to, &a.end);
            out.push_back(a);
        }
        return out;
    };
    surface_->settings().tileSize = 0;
    Build();
    EXPECT_EQ(surface_->lastBuild().tiles, 1);
    auto single = answers();
    int partial = static_cast<int>(std::count_if(single.begin(), single.end(), [](const Answer& a) {
        return a.status == NavMeshPathStatus::PathPartial;
    }));
    EXPECT_GT(partial, 5);

    // Within a cell: its diagonal, and a little for the heights of the detail mesh.
    const float withinACell = 1.5f * surface_->settings().cellSize;
    for (int tileSize : {64, 24}) {
        surface_->settings().tileSize = tileSize;
        Build();
        EXPECT_GT(surface_->lastBuild().tiles, 4) << tileSize;
        // Links across tile borders bind like the others.
        EXPECT_EQ(surface_->offMeshLinkCount(), static_cast<int>(house_.doorways.size())) << tileSize;
        auto tiled = answers();
        for (size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(tiled[i].status, single[i].status) << "tile size " << tileSize << ", pair " << i;
            EXPECT_LE(glm::distance(tiled[i].end, single[i].end), withinACell)
                << "tile size " << tileSize << ", pair " << i;
        }
    }
}

TEST_F(NavMeshTilesTest, DestroyingADoorBlockerRebuildsOnlyTheTilesAroundIt) {
    Build();
    const auto& first = surface_->lastBuild();
    EXPECT_TRUE(first.full);
    // Tiles that hold only the walls' outer faces are built and stay empty.
    EXPECT_GE(first.tilesBuilt, first.tiles);

    // The doorway between rooms (1,0) and (1,1) on the ground floor, its link off; another
    // door's link off as well, whose blocker stays.
    auto door = *std::find_if(house_.doorways.begin(), house_.doorways.end(), [](auto& d) {
        return glm::distance(d.blocker->transform()->position(), glm::vec3(9, 1.1f, 6)) < 0.01f;
    });
    auto& other = house_.doorways.back();
    glm::vec3 south = NavBenchHouse::InRoom(0, 1, 0, 3, 3), north = NavBenchHouse::InRoom(0, 1, 1, 3, 3);
    door.link->setActivated(false);
    other.link->setActivated(false);
    // The way round through the neighbouring rooms.
    ASSERT_GT(Length(south, north), 10.0f);
    auto linkOn = [&](engine::OffMeshLink* l) {
        auto* d = surface_->data();
        for (auto& e : d->links)
            if (e.link.get() == l) {
                unsigned short flags = 0;
                d->mesh->getPolyFlags(e.ref, &flags);
                return flags != 0;
            }
        return false;
    };
    ASSERT_FALSE(linkOn(other.link));
    ASSERT_TRUE(linkOn(house_.doorways.front().link));

    // Destroyed and rebuilt in one frame, as the level does with its layouts.
    engine::Bounds gone = door.blocker->GetComponent<engine::BoxCollider>()->bounds();
    engine::Object::Destroy(door.blocker);
    Build();
    const auto& rebuild = surface_->lastBuild();
    EXPECT_FALSE(rebuild.full);
    EXPECT_GE(rebuild.tilesBuilt, 1);
    EXPECT_LE(rebuild.tilesBuilt, 4);
    EXPECT_LT(rebuild.tilesBuilt, rebuild.tiles);
    // Each tile built again lies within the border's reach of the blocker.
    const float border = surface_->settings().agentRadius + 3.0f * surface_->settings().cellSize + 0.01f;
    auto reach =
        engine::Bounds::FromCenterSize(gone.center, gone.size() + glm::vec3(2.0f * border, 0, 2.0f * border));
    for (auto& t : rebuild.builtTiles) {
        auto column = engine::Bounds::FromCenterSize(t.center, t.size() + glm::vec3(0, 100, 0));
        EXPECT_TRUE(column.Intersects(reach)) << t.center.x << ", " << t.center.z;
    }
    // Straight through the doorway.
    EXPECT_LT(Length(south, north), 6.1f);
    EXPECT_FALSE(linkOn(other.link));
    EXPECT_FALSE(linkOn(door.link));
    EXPECT_TRUE(linkOn(house_.doorways.front().link));
    EXPECT_EQ(surface_->offMeshLinkCount(), static_cast<int>(house_.doorways.size()));

    // A rebuild of every tile from scratch makes the same mesh.
    auto incremental = Shape();
    surface_->RemoveData();
    Build();
    EXPECT_TRUE(surface_->lastBuild().full);
    EXPECT_TRUE(Shape() == incremental);

    // Nothing changed: nothing is built.
    Build();
    EXPECT_EQ(surface_->lastBuild().tilesBuilt, 0);
    EXPECT_LT(Length(south, north), 6.1f);
    EXPECT_FALSE(linkOn(other.link));
}

TEST_F(NavMeshTilesTest, TilesWithNothingWalkableAreBuiltQuietlyAndFindNothing) {
    // A doorway blocker's twin and a pillar too thin to stand on, each alone in tiles far off.
    auto box = [](const char* name, glm::vec3 at, glm::vec3 size, const char* layer) {
        auto* go = engine::GameObject::Create(name);
        go->setLayer(engine::Layers::NameToLayer(layer));
        go->transform()->setPosition(at);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return go;
    };
    box("Obstacle", {60, 1, 3}, {1.2f, 2.2f, 0.6f}, "NavOnly");
    box("Pillar", {60, 1.5f, 20}, {0.2f, 3, 0.2f}, "Ground");
    engine::Log::StartCapture();
    Build();
    auto lines = engine::Log::StopCapture();
    for (auto& l : lines)
        EXPECT_LT(static_cast<int>(l.level), static_cast<int>(engine::LogLevel::Warning)) << l.text;
    EXPECT_GT(surface_->lastBuild().tilesBuilt, surface_->lastBuild().tiles);

    engine::NavMeshHit hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition({60, 0, 3}, hit, 2.0f));
    EXPECT_FALSE(engine::NavMesh::SamplePosition({60, 3, 20}, hit, 1.0f));
    EXPECT_EQ(Path(NavBenchHouse::InRoom(0, 3, 0, 3, 3), {60, 0, 3}), NavMeshPathStatus::PathInvalid);

    // A surface with nothing walkable at all fails as it did with one tile.
    auto* lone = engine::GameObject::Create("Lone");
    box("LoneObstacle", {200, 1, 0}, {1, 2, 1}, "NavOnly")->transform()->SetParent(lone->transform(), true);
    auto* s = lone->AddComponent<engine::NavMeshSurface>();
    s->setChildrenOnly(true);
    auto built = s->BuildNavMesh();
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().find("no walkable surface"), std::string::npos) << built.error();
    EXPECT_FALSE(s->hasData());
}

TEST_F(NavMeshTilesTest, BadTileSizesFailWithoutLosingTheMesh) {
    Build();
    for (int bad : {1, 15}) {
        surface_->settings().tileSize = bad;
        auto s = surface_->BuildNavMesh();
        EXPECT_FALSE(s.ok()) << bad;
        EXPECT_NE(s.error().find("tile size"), std::string::npos) << s.error();
        EXPECT_TRUE(surface_->hasData());
    }
}

}  // namespace
