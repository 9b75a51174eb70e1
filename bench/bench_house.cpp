// The house map on the generated "FarmHouse": rebuilding the navigation mesh under walking
// agents, the room lookups and the patrol graph's links.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/navigation/pathing.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "house_bench_fixture.h"

namespace {

// The house with the room centres of its rooms.
struct House : quarb_bench::HouseBench {
    static std::vector<glm::vec3> RoomCentres() {
        std::vector<glm::vec3> centres;
        for (auto& r : RoomNetwork::rooms())
            centres.push_back(r->boxCollider()->bounds().center);
        return centres;
    }
};

void BM_NavMeshRebuild_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    // Two creatures walking the ground floor while the mesh is rebuilt under them.
    struct Walk {
        glm::vec3 from, to;
    };
    for (auto w : {Walk{{-3.5f, 0, 2.5f}, {9, 0, 13.5f}}, Walk{{3.5f, 0, 0.5f}, {-8, 0, 4.5f}}}) {
        auto* go = engine::GameObject::Create("Walker");
        go->transform()->setPosition(w.from);
        go->AddComponent<engine::NavMeshAgent>()->SetDestination(w.to);
    }
    h.engine->RunFrames(10);
    for (auto _ : state) {
        Pathing::RecalculateNavMesh();
        state.PauseTiming();
        h.engine->RunFrame();
        state.ResumeTiming();
    }
    int polygons = 0;
    for (auto* s : engine::NavMeshSurface::activeSurfaces())
        polygons += s->polygonCount();
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshRebuild_House)->Unit(benchmark::kMillisecond);

void BM_RoomFromPosition_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    auto centres = House::RoomCentres();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RoomNetwork::GetRoomFromPosition(centres[i++ % centres.size()]));
}
BENCHMARK(BM_RoomFromPosition_House)->Unit(benchmark::kMicrosecond);

void BM_PlayerRoom_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    auto* player =
        h.engine->scenes().Instantiate("templates/Player.json", {0, 0, -5.4f}, glm::quat(1, 0, 0, 0));
    h.engine->RunFrames(2);
    auto centres = House::RoomCentres();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        glm::vec3 c = centres[i++ % centres.size()];
        player->transform()->setPosition({c.x, c.y - 0.9f, c.z});
        state.ResumeTiming();
        benchmark::DoNotOptimize(RoomNetwork::GetPlayerRoom());
    }
}
BENCHMARK(BM_PlayerRoom_House)->Unit(benchmark::kMicrosecond);

void BM_PatrolLinkedPoints_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    MonsterPatrolling* patrol = MonsterPatrolling::instance();
    if (!patrol) return state.SkipWithError("the house has no patrol graph");
    auto& points = patrol->patrolPoints();
    size_t i = 0, linked = 0;
    for (auto _ : state) {
        auto list = patrol->GetLinkedPoints(points[i++ % points.size()].get());
        linked += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["links"] = state.iterations() ? static_cast<double>(linked) / state.iterations() : 0.0;
}
BENCHMARK(BM_PatrolLinkedPoints_House)->Unit(benchmark::kMicrosecond);

}  // namespace
