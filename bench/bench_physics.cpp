// Physics query and controller cost over a field of 2,000 (or 8,000) static box colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

using glm::vec3;

// Times raycasts, sphere overlaps and character moves against a field of static boxes. `MakeField`
// fills the world and hands back the engine's owner, which each benchmark keeps until it ends,
// though the queries themselves go through static `Physics` calls or the controller. Ray and
// sphere positions are drawn before the loop, from fixed seeds, so random generation stays off the
// clock.
struct Field {
    std::unique_ptr<engine::Engine> engine;
};

// A square grid of crates 2 m apart on a ground slab: `count` colliders in all (2,000 is a 45 x 45
// grid less the last few).
std::unique_ptr<Field> MakeField(int count = 2000) {
    auto f = std::make_unique<Field>();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    f->engine = std::make_unique<engine::Engine>(c);
    (void)f->engine->Init();
    engine::PhysicsWorld::Get();
    int ground = engine::Layers::NameToLayer("Ground");
    auto* slab = engine::GameObject::Create("Ground");
    slab->setLayer(ground);
    // 2,000 gives 44.7, rounded up to 45 a side and an extent of 90 m; 8,000 gives 90 a side and
    // 180 m.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    float extent = static_cast<float>(side) * 2.0f;
    // The slab is 1 m thick and centred at -0.5, so its top lies at y = 0; the extra 10 m leaves a
    // 5 m margin on each side.
    slab->transform()->setPosition({extent * 0.5f, -0.5f, extent * 0.5f});
    slab->AddComponent<engine::BoxCollider>()->setSize({extent + 10.0f, 1, extent + 10.0f});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> size(0.3f, 0.9f), height(0.2f, 2.5f);
    // Starts at 1 because the slab counts too: 2,000 means 1,999 crates.
    int made = 1;
    for (int i = 0; i < side && made < count; ++i)
        for (int j = 0; j < side && made < count; ++j, ++made) {
            auto* go = engine::GameObject::Create("Crate");
            go->setLayer(ground);
            float h = height(rng);
            // Half the height up, so the crate stands on the slab. Crates are at most 0.9 m wide,
            // which leaves at least 1.1 m between neighbours.
            go->transform()->setPosition({i * 2.0f + 1.0f, h * 0.5f, j * 2.0f + 1.0f});
            go->AddComponent<engine::BoxCollider>()->setSize({size(rng), h, size(rng)});
        }
    // As in a running game: a few frames after the load, the broadphase has settled.
    f->engine->RunFrames(10);
    return f;
}

void ReportTrees(benchmark::State& state) {
    auto t = engine::PhysicsWorld::Get().treeStats();
    state.counters["fixedLeaves"] = t.fixedLeaves;
    state.counters["fixedDepth"] = t.fixedDepth;
    state.counters["dynamicLeaves"] = t.dynamicLeaves;
    state.counters["dynamicDepth"] = t.dynamicDepth;
}

// Rays of 20 m just above the ground in random directions, from random points of the field.
void RaycastField(benchmark::State& state, int count) {
    auto f = MakeField(count);
    // Has to match the extent in `MakeField`, or the rays would not start across the whole field.
    float extent = std::ceil(std::sqrt(static_cast<float>(count))) * 2.0f;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0.0f, extent), dir(-1.0f, 1.0f);
    // From 1 m up with this slope, a ray reaches ground level within about 14.2 m, so the 20 m
    // range is enough unless it runs off the slab first.
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 1024; ++i)
        rays.push_back({{pos(rng), 1.0f, pos(rng)}, glm::normalize(vec3(dir(rng), -0.1f, dir(rng)))});
    engine::RaycastHit hit;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index at 1,024, which works because the ray count is a power of two.
        hits += engine::Physics::Raycast(rays[i++ & 1023], hit, 20.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(i ? i : 1);
    ReportTrees(state);
}

void BM_Raycast_2000(benchmark::State& state) {
    RaycastField(state, 2000);
}
BENCHMARK(BM_Raycast_2000);

void BM_Raycast_8000(benchmark::State& state) {
    RaycastField(state, 8000);
}
BENCHMARK(BM_Raycast_8000);

void BM_OverlapSphere_2000(benchmark::State& state) {
    auto f = MakeField();
    std::mt19937 rng(13);
    // 90 m is the extent of the default field of 2,000; it must change along with that default.
    std::uniform_real_distribution<float> pos(0.0f, 90.0f);
    std::vector<vec3> centres;
    for (int i = 0; i < 1024; ++i)
        centres.push_back({pos(rng), 0.8f, pos(rng)});
    // At most 30 colliders are returned per query. The spheres, 1 m in radius and centred at 0.8
    // m, reach into the slab as well as any crates nearby.
    engine::Collider* found[30];
    size_t i = 0, total = 0;
    for (auto _ : state) {
        total +=
            static_cast<size_t>(engine::Physics::OverlapSphereNonAlloc(centres[i++ & 1023], 1.0f, found));
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(i ? i : 1);
}
BENCHMARK(BM_OverlapSphere_2000);

void BM_CharacterMove(benchmark::State& state) {
    auto f = MakeField();
    auto* go = engine::GameObject::Create("Player");
    go->setLayer(engine::Layers::NameToLayer("Player"));
    // Midway between four crates, at least 0.55 m clear of each along x and z, so the 0.3 m radius
    // fits.
    go->transform()->setPosition({2.0f, 0.02f, 2.0f});
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->setRadius(0.3f);
    cc->setHeight(1.8f);
    // Half the height, which puts the capsule's foot at the object's origin.
    cc->setCenter({0, 0.9f, 0});
    // Walks among the crates at 4 m/s with the grounded push down, turning now and then.
    float heading = 0.3f;
    int n = 0;
    for (auto _ : state) {
        if (++n % 90 == 0) heading += 1.7f;
        vec3 step(std::sin(heading) * 4.0f / 60.0f, -1.0f / 60.0f, std::cos(heading) * 4.0f / 60.0f);
        benchmark::DoNotOptimize(cc->Move(step));
        // Every 2,000 moves the walker is put back in a gap between crates: x is 4 after the first
        // 2,000, at most 80, and 2 again after 80,000.
        if (n % 2000 == 0) go->transform()->setPosition({2.0f + (n / 2000 % 40) * 2.0f, 0.02f, 2.0f});
    }
    ReportTrees(state);
}
BENCHMARK(BM_CharacterMove);

}  // namespace
