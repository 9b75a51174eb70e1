// Navigation cost on a generated house: 3 floors of 4 x 2 rooms (6 m square), doorways closed to
// the mesh and joined by 30 door links, stairs between the floors.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"

namespace {

using glm::vec3;

constexpr int kFloors = 3, kCols = 4, kRows = 2;
constexpr float kRoom = 6.0f, kStorey = 3.0f, kWall = 0.2f, kDoor = 1.2f;

struct House {
    std::unique_ptr<engine::Engine> engine;
    engine::NavMeshSurface* surface = nullptr;
    int links = 0;
};

void Box(const char* name, vec3 lo, vec3 hi, const char* layer = "Ground") {
    auto* go = engine::GameObject::Create(name);
    go->setLayer(engine::Layers::NameToLayer(layer));
    go->transform()->setPosition((lo + hi) * 0.5f);
    go->AddComponent<engine::BoxCollider>()->setSize(hi - lo);
}

// A slab whose top is at `y`, with an optional hole (stairwell) cut out of it.
void Slab(float y, vec3 lo, vec3 hi, bool hole, vec3 hlo, vec3 hhi) {
    float b = y - 0.2f;
    if (!hole) return Box("Slab", {lo.x, b, lo.z}, {hi.x, y, hi.z});
    Box("Slab", {lo.x, b, lo.z}, {hi.x, y, hlo.z});
    Box("Slab", {lo.x, b, hhi.z}, {hi.x, y, hi.z});
    Box("Slab", {lo.x, b, hlo.z}, {hlo.x, y, hhi.z});
    Box("Slab", {hhi.x, b, hlo.z}, {hi.x, y, hhi.z});
}

// A wall along x (alongX) or z from `a` to `b` at height y, with a linked doorway in its middle.
void Wall(House& h, float y, vec3 a, vec3 b, bool alongX, bool door) {
    float top = y + kStorey - 0.2f;
    float t = kWall * 0.5f;
    auto seg = [&](float from, float to, float y0, float y1) {
        if (to - from < 1e-3f) return;
        if (alongX)
            Box("Wall", {from, y0, a.z - t}, {to, y1, a.z + t});
        else
            Box("Wall", {a.x - t, y0, from}, {a.x + t, y1, to});
    };
    float from = alongX ? a.x : a.z, to = alongX ? b.x : b.z;
    if (!door) return seg(from, to, y, top);
    float mid = (from + to) * 0.5f;
    seg(from, mid - kDoor * 0.5f, y, top);
    seg(mid + kDoor * 0.5f, to, y, top);
    seg(mid - kDoor * 0.5f, mid + kDoor * 0.5f, y + 2.2f, top);
    vec3 c = alongX ? vec3(mid, y, a.z) : vec3(a.x, y, mid);
    vec3 across = alongX ? vec3(0, 0, 1) : vec3(1, 0, 0);
    vec3 along = alongX ? vec3(1, 0, 0) : vec3(0, 0, 1);
    Box("DoorwayBlocker", c - along * (kDoor * 0.5f) - across * 0.3f,
        c + along * (kDoor * 0.5f) + across * 0.3f + vec3(0, 2.2f, 0), "NavOnly");
    auto* go = engine::GameObject::Create("DoorLink");
    go->transform()->setPosition(c);
    auto* link = go->AddComponent<engine::OffMeshLink>();
    link->setStartPoint(-across * 0.8f);
    link->setEndPoint(across * 0.8f);
    ++h.links;
}

// A stair 1.5 m wide against the room's west wall (east wall when `east`), clear of the doors.
vec3 StairLo(int col, int row, bool east) {
    return {col * kRoom + (east ? 4.2f : 0.3f), 0, row * kRoom + 1.5f};
}
vec3 StairHi(int col, int row, bool east) {
    return {col * kRoom + (east ? 5.7f : 1.8f), 0, row * kRoom + 4.5f};
}

std::unique_ptr<House> BuildHouse() {
    auto h = std::make_unique<House>();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    h->engine = std::make_unique<engine::Engine>(c);
    (void)h->engine->Init();
    const float w = kCols * kRoom, d = kRows * kRoom;
    // Stairs from floor f rise in room (0,0) on even floors and (3,1) on odd ones.
    auto stairRoom = [](int f) { return f % 2 == 0 ? std::pair{0, 0} : std::pair{kCols - 1, kRows - 1}; };
    for (int f = 0; f < kFloors; ++f) {
        float y = f * kStorey;
        bool hole = f > 0;
        auto [hc, hr] = f > 0 ? stairRoom(f - 1) : std::pair{0, 0};
        Slab(y, {0, 0, 0}, {w, 0, d}, hole, StairLo(hc, hr, f % 2 == 0), StairHi(hc, hr, f % 2 == 0));
        Wall(*h, y, {0, 0, 0}, {w, 0, 0}, true, false);
        Wall(*h, y, {0, 0, d}, {w, 0, d}, true, false);
        Wall(*h, y, {0, 0, 0}, {0, 0, d}, false, false);
        Wall(*h, y, {w, 0, 0}, {w, 0, d}, false, false);
        for (int i = 1; i < kCols; ++i)
            for (int j = 0; j < kRows; ++j)
                Wall(*h, y, {i * kRoom, 0, j * kRoom}, {i * kRoom, 0, (j + 1) * kRoom}, false, true);
        for (int i = 0; i < kCols; ++i)
            Wall(*h, y, {i * kRoom, 0, kRoom}, {(i + 1) * kRoom, 0, kRoom}, true, true);
        if (f + 1 < kFloors) {
            auto [sc, sr] = stairRoom(f);
            vec3 lo = StairLo(sc, sr, f % 2 == 1), hi = StairHi(sc, sr, f % 2 == 1);
            auto* go = engine::GameObject::Create("Stairs");
            go->setLayer(engine::Layers::NameToLayer("Ground"));
            go->transform()->setPosition({(lo.x + hi.x) * 0.5f, y + kStorey * 0.5f, (lo.z + hi.z) * 0.5f});
            go->transform()->setLocalScale({hi.x - lo.x, kStorey, hi.z - lo.z});
            auto* m = go->AddComponent<engine::MeshCollider>();
            m->setPrimitive("Stairs");
        }
    }
    auto* nav = engine::GameObject::Create("Navigation");
    h->surface = nav->AddComponent<engine::NavMeshSurface>();
    h->surface->layers() = {"Ground"};
    return h;
}

void BM_NavMeshBuild_House(benchmark::State& state) {
    auto h = BuildHouse();
    for (auto _ : state) {
        auto s = h->surface->BuildNavMesh();
        if (!s.ok()) {
            state.SkipWithError(s.error().c_str());
            break;
        }
    }
    state.counters["polygons"] = h->surface->polygonCount();
    state.counters["links"] = h->surface->offMeshLinkCount();
}
BENCHMARK(BM_NavMeshBuild_House)->Unit(benchmark::kMillisecond);

void BM_PathQuery_House(benchmark::State& state) {
    auto h = BuildHouse();
    if (auto s = h->surface->BuildNavMesh(); !s.ok()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    // Random room interiors on random floors.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> floor(0, kFloors - 1), col(0, kCols - 1), row(0, kRows - 1);
    std::uniform_real_distribution<float> inside(2.2f, kRoom - 1.0f);
    auto point = [&] {
        return vec3(col(rng) * kRoom + inside(rng), floor(rng) * kStorey, row(rng) * kRoom + inside(rng));
    };
    std::vector<std::pair<vec3, vec3>> pairs;
    for (int i = 0; i < 256; ++i)
        pairs.emplace_back(point(), point());
    engine::NavMeshPath path;
    size_t i = 0;
    int complete = 0, total = 0;
    for (auto _ : state) {
        auto& p = pairs[i++ % pairs.size()];
        engine::NavMesh::CalculatePath(p.first, p.second, path);
        complete += path.status() == engine::NavMeshPathStatus::PathComplete;
        ++total;
        benchmark::DoNotOptimize(path.corners().data());
    }
    state.counters["complete"] = total ? static_cast<double>(complete) / total : 0.0;
}
BENCHMARK(BM_PathQuery_House)->Unit(benchmark::kMicrosecond);

}  // namespace
