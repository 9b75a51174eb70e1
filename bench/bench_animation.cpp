// 100 animators with 3 layers each (a base locomotion layer, an override upper-body layer and
// an additive breathing layer) advanced and posed for one frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// Builds a clip with three curves per bone, all with the same shape, so its evaluation cost grows
// with the number of bones. The caller owns the clip.
std::unique_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop, float amp,
                                            const std::vector<std::string>& bones) {
    auto c = std::make_unique<engine::AnimationClip>();
    c->setName(name);
    c->setLength(length);
    c->setLoop(loop);
    for (auto& b : bones)
        for (const char* p : {"position.y", "rotation.x", "rotation.z"}) {
            engine::AnimationCurve curve;
            // Nine keys, both ends included. The step of 0.785 is about a quarter of pi, so the
            // curve is one full sine wave: key 2 sits at a quarter of the length with the value
            // `amp`, and key 8 returns to about 0, where key 0 began, so the loop closes without a
            // jump.
            for (int k = 0; k <= 8; ++k)
                curve.AddKey(length * static_cast<float>(k) / 8.0f,
                             amp * std::sin(static_cast<float>(k) * 0.785f));
            c->AddCurve(b, p, std::move(curve));
        }
    return c;
}

void BM_Animator_100(benchmark::State& state) {
    engine::EngineConfig config;
    config.dataDir = QUARB_SOURCE_DIR "/data";
    config.loadAssets = false;
    engine::Engine e(config);

    // Paths from the animator's object down. They have to match the names and nesting of the
    // objects created further down, or the curves would have nothing to move.
    std::vector<std::string> legs = {"Body", "Body/LegL", "Body/LegR"};
    std::vector<std::string> arms = {"Body/Chest/ArmL", "Body/Chest/ArmR", "Body/Chest/Head"};
    // The controller's states hold plain pointers to these clips, so the clips must stay alive for
    // as long as the animators are advanced.
    auto walk = Clip("Walk", 1.0f, true, 10.0f, legs);
    auto run = Clip("Run", 0.6f, true, 20.0f, legs);
    auto wave = Clip("Wave", 1.5f, true, 30.0f, arms);
    auto breathe = Clip("Breathe", 3.0f, true, 2.0f, {"Body/Chest"});

    engine::AnimatorController controller;
    controller.setName("Bench");
    controller.mutableParameters() = {{"Speed", "float", 0.0f}};
    engine::AnimatorLayer base;
    base.name = "Base";
    base.states = {{"Walk", walk.get()}, {"Run", run.get()}};
    engine::AnimatorTransition toRun;
    toRun.from = "Walk";
    toRun.to = "Run";
    toRun.conditions = {{"Speed", "greater", 0.5f}};
    toRun.duration = 0.25f;
    // Copies the other transition to keep its duration of 0.25, then turns round the direction and
    // the condition.
    engine::AnimatorTransition toWalk = toRun;
    toWalk.from = "Run";
    toWalk.to = "Walk";
    toWalk.conditions = {{"Speed", "less", 0.5f}};
    base.transitions = {toRun, toWalk};
    engine::AnimatorLayer upper;
    upper.name = "Upper";
    upper.weight = 0.7f;
    upper.states = {{"Wave", wave.get()}};
    engine::AnimatorLayer breath;
    breath.name = "Breath";
    breath.blending = "additive";
    breath.states = {{"Breathe", breathe.get()}};
    controller.mutableLayers() = {base, upper, breath};
    // Called after the parameters and layers are complete and before an animator receives the
    // controller.
    controller.Resolve();

    std::vector<engine::Animator*> animators;
    // Builds 100 separate hierarchies of eight objects that all share the one controller, so only
    // the per-animator state is multiplied.
    for (int i = 0; i < 100; ++i) {
        auto* root = engine::GameObject::Create("Creature");
        auto add = [](engine::GameObject* parent, const char* name) {
            auto* go = engine::GameObject::Create(name);
            go->transform()->SetParent(parent->transform());
            return go;
        };
        auto* body = add(root, "Body");
        add(body, "LegL");
        add(body, "LegR");
        auto* chest = add(body, "Chest");
        add(chest, "ArmL");
        add(chest, "ArmR");
        add(chest, "Head");
        auto* a = root->AddComponent<engine::Animator>();
        a->setRuntimeAnimatorController(&controller);
        animators.push_back(a);
    }
    // One untimed frame over the new objects, so their first-frame work is kept out of the
    // measurement.
    e.RunFrame();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Speed swings between 0 and 1 around the transitions' threshold of 0.5, and the index
        // shifts the phase. The animators therefore cross it at different iterations, and the load
        // mixes steady states with blends instead of having all 100 switch at once. These SetFloat
        // calls are part of the measured time.
        for (size_t i = 0; i < animators.size(); ++i)
            animators[i]->SetFloat("Speed", 0.5f + 0.5f * std::sin(t * 0.5f + static_cast<float>(i)));
        engine::AnimationSystem::AdvanceAll(1.0f / 60.0f);
        // Makes the compiler treat the written poses as observed, so the work cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Animator_100)->Unit(benchmark::kMicrosecond);

}  // namespace
