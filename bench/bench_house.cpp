// The house map on the generated "FarmHouse": building the navigation mesh, rebuilding it under
// walking agents and after a layout is destroyed, the room lookups and the patrol graph's links.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_connection.h"
#include "ai/house/room_network.h"
#include "ai/navigation/pathing.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

// The house scene loaded headless with its mesh built; logging at warnings only, as the room
// lookups log every call.
struct House {
    // The scene and everything the benchmarks look up live in this engine, so a House has to
    // outlast the pointers taken from it.
    std::unique_ptr<engine::Engine> engine;
    std::string error;

    // Stops at the first step that fails and leaves the reason in `error`. Callers check that
    // before anything else, as the static lookups below count on a loaded house.
    House() {
        engine::StaticReset::ResetAll();
        engine::EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        c.headless = true;
        engine = std::make_unique<engine::Engine>(c);
        if (auto s = engine->Init(); !s) {
            error = s.error();
            return;
        }
        // Both worlds are fetched before the scene loads, so they exist by the time its colliders
        // and surfaces arrive.
        engine::PhysicsWorld::Get();
        engine::NavWorld::Get();
        auto house = engine->scenes().LoadScene("FarmHouse");
        if (!house) {
            error = house.error();
            return;
        }
        engine->scenes().SetActiveScene(*house);
        if (!engine::NavMesh::BuildAll()) error = "the navigation mesh failed to build";
        // Lowered only at the end, so the messages of loading and building still appear at the
        // normal level. The destructor sets the level back for the benchmarks that follow.
        engine::Log::SetLevel(engine::LogLevel::Warning);
    }
    ~House() {
        engine::Log::SetLevel(engine::LogLevel::Info);
        engine.reset();
        engine::StaticReset::ResetAll();
    }
    // Takes the first active surface and needs at least one, so it is valid only after a House was
    // set up without an error.
    static engine::NavMeshSurface* Surface() { return engine::NavMeshSurface::activeSurfaces().front(); }
    // Gives one point inside each room's box, used as query positions that are sure to hit. The
    // benchmarks index the list modulo its size, so it must not be empty.
    static std::vector<glm::vec3> RoomCentres() {
        std::vector<glm::vec3> centres;
        for (auto& r : RoomNetwork::rooms())
            centres.push_back(r->boxCollider()->bounds().center);
        return centres;
    }
};

// Reads the figures of the surface's latest build, so it is called after the timed loop. Comparing
// "tiles" with "tilesBuilt" shows how much of the mesh a rebuild really redid.
void SetCounters(benchmark::State& state, const engine::NavMeshSurface& s) {
    state.counters["polygons"] = s.polygonCount();
    state.counters["tiles"] = s.lastBuild().tiles;
    state.counters["tilesBuilt"] = s.lastBuild().tilesBuilt;
}

// The house's mesh from scratch, as when the level starts; with `oneTile`, as one Recast mesh
// (the reference the tiles are tested against, and the cost before the mesh was tiled).
void NavMeshBuild(benchmark::State& state, bool oneTile) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    auto* surface = House::Surface();
    // A tile size of 0 selects the single mesh. The setting belongs to this House's surface and is
    // made before the first timed build.
    if (oneTile) surface->settings().tileSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the old mesh while the clock is stopped, so each build starts from nothing and
        // cannot reuse tiles from the previous iteration.
        surface->RemoveData();
        state.ResumeTiming();
        if (auto s = surface->BuildNavMesh(); !s) return state.SkipWithError(s.error().c_str());
    }
    SetCounters(state, *surface);
}
void BM_NavMeshBuild_FarmHouse(benchmark::State& state) {
    NavMeshBuild(state, false);
}
BENCHMARK(BM_NavMeshBuild_FarmHouse)->Unit(benchmark::kMillisecond);
void BM_NavMeshBuild_FarmHouse_OneTile(benchmark::State& state) {
    NavMeshBuild(state, true);
}
BENCHMARK(BM_NavMeshBuild_FarmHouse_OneTile)->Unit(benchmark::kMillisecond);

void BM_NavMeshRebuild_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    // Two creatures walking the ground floor while the mesh is rebuilt under them.
    struct Walk {
        glm::vec3 from, to;
    };
    // The first walker crosses the floor towards positive x and the second towards negative x, so
    // agents are on the move in different parts of the mesh when it changes.
    for (auto w : {Walk{{-3.5f, 0, 2.5f}, {9, 0, 13.5f}}, Walk{{3.5f, 0, 0.5f}, {-8, 0, 4.5f}}}) {
        auto* go = engine::GameObject::Create("Walker");
        go->transform()->setPosition(w.from);
        go->AddComponent<engine::NavMeshAgent>()->SetDestination(w.to);
    }
    // Lets the agents get their paths and start walking before the first rebuild.
    h.engine->RunFrames(10);
    for (auto _ : state) {
        Pathing::RecalculateNavMesh();
        state.PauseTiming();
        // An untimed frame between rebuilds moves the agents on, so each rebuild meets them at new
        // positions.
        h.engine->RunFrame();
        state.ResumeTiming();
    }
    SetCounters(state, *House::Surface());
}
BENCHMARK(BM_NavMeshRebuild_House)->Unit(benchmark::kMillisecond);

// Two layouts as the level prepares them: under each, a door blocker on "NavOnly" and a door
// link in every doorway of the house.
engine::GameObject* MakeLayout(const char* name) {
    // Parent of all the blockers and links made below, so destroying this one object removes the
    // whole layout.
    auto* layout = engine::GameObject::Create(name);
    for (auto& c : RoomNetwork::connections()) {
        // A door needs a spawn point and exactly two existing rooms, because its direction is
        // worked out from the two room centres.
        if (!c || !c->doorSpawnPoint || c->connectedRooms.size() != 2) continue;
        if (!c->connectedRooms[0] || !c->connectedRooms[1]) continue;
        glm::vec3 at = c->doorSpawnPoint->position();
        glm::vec3 a = c->connectedRooms[0]->boxCollider()->bounds().center;
        glm::vec3 b = c->connectedRooms[1]->boxCollider()->bounds().center;
        // Stairs join rooms on different floors: no door there.
        if (std::abs(a.y - b.y) > 1.0f) continue;
        // The axis with the larger distance between the rooms is taken as the way through the
        // door. For centres (0, 0, 0) and (4, 0, 1) that is x, so `across` is (1, 0, 0), pointing
        // from the first room to the second.
        bool alongX = std::abs(b.x - a.x) > std::abs(b.z - a.z);
        glm::vec3 across = alongX ? glm::vec3(b.x > a.x ? 1 : -1, 0, 0) : glm::vec3(0, 0, b.z > a.z ? 1 : -1);
        auto* blocker = engine::GameObject::Create("DoorBlocker");
        // Attached before the position is set: setPosition then places the object at the doorway
        // whatever the parent's own transform is.
        blocker->transform()->SetParent(layout->transform(), false);
        blocker->setLayer(engine::Layers::NameToLayer("NavOnly"));
        // Raised by half of the box's height of 2.2, so that its underside rests at the spawn
        // point's height. The box is 0.4 thick along the way through and 1.2 wide across it.
        blocker->transform()->setPosition(at + glm::vec3(0, 1.1f, 0));
        blocker->AddComponent<engine::BoxCollider>()->setSize(alongX ? glm::vec3(0.4f, 2.2f, 1.2f)
                                                                     : glm::vec3(1.2f, 2.2f, 0.4f));
        auto* link = engine::GameObject::Create("DoorLink");
        link->transform()->SetParent(layout->transform(), false);
        link->transform()->setPosition(at);
        auto* l = link->AddComponent<engine::OffMeshLink>();
        // The ends lie 0.8 to either side of the doorway, the start towards the first room and the
        // end towards the second. That makes the link 1.6 long, enough to clear the blocker's 0.4.
        l->setStartPoint(-across * 0.8f);
        l->setEndPoint(across * 0.8f);
    }
    return layout;
}

// Each iteration prepares a mesh with both layouts in place while the clock is stopped, then times
// only the destruction of one layout and the rebuild that follows.
void BM_NavMeshRebuild_Layout(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        auto* kept = MakeLayout("layout_a");
        auto* other = MakeLayout("layout_b");
        Pathing::RecalculateNavMesh();
        state.ResumeTiming();
        // The level keeps one layout, destroys the other and rebuilds in the same frame.
        engine::Object::Destroy(other);
        // Runs before any frame has passed since Destroy, so the rebuild has to leave out objects
        // that were marked for destruction only a moment ago.
        Pathing::RecalculateNavMesh();
        state.PauseTiming();
        // Clears the remaining layout and runs a frame, so the next iteration starts from the bare
        // house and layouts do not pile up.
        engine::Object::Destroy(kept);
        h.engine->RunFrame();
        state.ResumeTiming();
    }
    SetCounters(state, *House::Surface());
}
BENCHMARK(BM_NavMeshRebuild_Layout)->Unit(benchmark::kMillisecond);

void BM_RoomFromPosition_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    auto centres = House::RoomCentres();
    // Steps through the room centres in turn, so the time is an average over all rooms and not
    // that of one lucky position.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RoomNetwork::GetRoomFromPosition(centres[i++ % centres.size()]));
}
BENCHMARK(BM_RoomFromPosition_House)->Unit(benchmark::kMicrosecond);

void BM_PlayerRoom_House(benchmark::State& state) {
    House h;
    if (!h.error.empty()) return state.SkipWithError(h.error.c_str());
    // Only the template's presence in the scene matters here; the two frames that follow let it
    // start before the first lookup.
    auto* player =
        h.engine->scenes().Instantiate("templates/Player.json", {0, 0, -5.4f}, glm::quat(1, 0, 0, 0));
    h.engine->RunFrames(2);
    auto centres = House::RoomCentres();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        glm::vec3 c = centres[i++ % centres.size()];
        // Moves the player to the next room with the clock stopped, 0.9 below the centre of the
        // room's box. No frame runs in between, so the lookup has to work from the position just
        // set.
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
    // The patrol graph is a component of the scene, so a house without one skips the benchmark
    // with a message instead of failing on the null pointer.
    if (!patrol) return state.SkipWithError("the house has no patrol graph");
    auto& points = patrol->patrolPoints();
    size_t i = 0, linked = 0;
    for (auto _ : state) {
        auto list = patrol->GetLinkedPoints(points[i++ % points.size()].get());
        // Adding up the sizes costs next to nothing in the timed loop and gives the average
        // reported below.
        linked += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["points"] = static_cast<double>(points.size());
    // Average number of links per query: 300 links found over 100 iterations give 3. The test
    // avoids a division by zero when no iteration ran.
    state.counters["links"] = state.iterations() ? static_cast<double>(linked) / state.iterations() : 0.0;
}
BENCHMARK(BM_PatrolLinkedPoints_House)->Unit(benchmark::kMicrosecond);

}  // namespace
