/*
 * Times two core paths of the engine: loading and unloading a scene described as JSON, and running
 * a frame over 1,000 updating behaviours. Two small component types are registered so that the
 * loader can create them from the type names in the generated document. Both benchmarks create
 * their own engine from the same configuration, with asset loading off, and raise the log level
 * first so that log output does not dominate the timing. Document generation and object creation
 * happen before the timed loops.
 */
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"

namespace {

// Update only counts, so the frame benchmark measures the cost of reaching the behaviour and not
// of its work. `speed` and `direction` go through the archive under the keys used in the generated
// scene; `ticks` is run-time state and is not serialized.
class BenchMover : public engine::Behaviour {
    ENGINE_TYPE(BenchMover, engine::Behaviour)
  public:
    float speed = 1.0f;
    glm::vec3 direction{0, 0, 1};
    void Update() override { ++ticks; }
    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        a("speed", speed);
        a("direction", direction);
    }
    int ticks = 0;
};
ENGINE_REGISTER_TYPE(BenchMover);

class BenchTag : public engine::Behaviour {
    ENGINE_TYPE(BenchTag, engine::Behaviour)
  public:
    std::string label;
    // A reference to another object, written as an id in the document, so loading has to resolve
    // it as well as read plain values.
    engine::Ref<engine::GameObject> buddy;
    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        a("label", label);
        a("buddy", buddy);
    }
};
ENGINE_REGISTER_TYPE(BenchTag);

engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    return c;
}

// 2,000 objects with 3 components each (transform, mover, tag with a reference).
engine::Json GeneratedScene() {
    engine::Json objects = engine::Json::array();
    for (int i = 0; i < 2000; ++i) {
        // Ids start at 1 and each buddy is the next object, closing in a ring: index 0 has id 1
        // and points to 2, while index 1999 has id 2000 and points back to 1. All but the last
        // refer to an object further down the list. Positions fill a grid of 50 by 40.
        objects.push_back({{"id", i + 1},
                           {"name", "obj" + std::to_string(i)},
                           {"position", {i % 50, 0, i / 50}},
                           {"components",
                            {{{"type", "BenchMover"}, {"speed", 2.0}, {"direction", {1, 0, 0}}},
                             {{"type", "BenchTag"}, {"label", "t"}, {"buddy", (i + 1) % 2000 + 1}}}}});
    }
    return {{"objects", objects}};
}

void BM_SceneLoad(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Engine e(Config());
    (void)e.Init();
    // Built once, outside the loop, so the time covers reading the document and not making it.
    auto doc = GeneratedScene();
    for (auto _ : state) {
        auto s = e.scenes().LoadSceneFromJson("Bench", doc, "bench");
        if (!s) state.SkipWithError(s.error().c_str());
        // Unloading is inside the timed part and keeps scenes from piling up, so the reported time
        // is that of a load and an unload together.
        e.scenes().UnloadSceneNow(*s);
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_FrameLoop(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Engine e(Config());
    (void)e.Init();
    e.scenes().CreateScene("Bench");
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("b")->AddComponent<BenchMover>();
    // The first frame over the new objects runs untimed, leaving the later, steady frames to be
    // measured.
    e.RunFrame();
    for (auto _ : state)
        e.RunFrame();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
