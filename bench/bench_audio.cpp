// One audio update with 64 live 3D instances: each moves and sets its distance parameter, then
// the engine applies attenuation, parameter curves, VCAs and buses (null back end).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"

namespace {

void BM_AudioUpdate_64(benchmark::State& state) {
    engine::EngineConfig config;
    config.dataDir = QUARB_SOURCE_DIR "/data";
    config.loadAssets = false;
    engine::Engine e(config);
    engine::AudioEngine audio(std::make_unique<engine::NullAudioBackend>(), config.dataDir);
    // Events are created by path from the banks, so a failed load skips the benchmark with the
    // reason instead of timing an empty update.
    if (auto s = audio.LoadBanks(); !s.ok()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    const char* paths[] = {"event:/SFX/Monster/Walk", "event:/SFX/Family/Walk", "event:/SFX/World/Alarm",
                           "event:/SFX/Family/Pant"};
    std::vector<engine::AudioEventInstance> instances;
    for (int i = 0; i < 64; ++i) {
        // Cycles through the four paths, which gives 16 instances of each event.
        auto inst = audio.CreateInstance(paths[i % 4]);
        // Lays the instances out on an 8 by 8 grid with a spacing of 3: instance 10 is in column 2
        // and row 1, at (6, 0, 3).
        inst.Set3DPosition({static_cast<float>(i % 8) * 3.0f, 0.0f, static_cast<float>(i / 8) * 3.0f});
        inst.Start();
        instances.push_back(inst);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        engine::AudioListenerPose pose;
        // The listener sways between x = 5 and x = 15, so distances differ from one iteration to
        // the next and attenuation has new input each time.
        pose.position = {10.0f + 5.0f * std::sin(t), 1.6f, 10.0f};
        audio.SetListenerPose(pose);
        audio.LateFrame();
        for (size_t i = 0; i < instances.size(); ++i) {
            auto& inst = instances[i];
            // The offset adds up over the run: after 1000 iterations each instance has drifted 10
            // units along x.
            inst.Set3DPosition(inst.position() + glm::vec3(0.01f, 0.0f, 0.0f));
            inst.SetParameterByName("Monster_Distance", 0.5f + 0.5f * std::sin(t + static_cast<float>(i)));
        }
        audio.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // Reports how many instances are still live after the loop; a figure below 64 means that the
    // time covers less work than the name says.
    state.counters["instances"] = static_cast<double>(audio.liveInstanceCount());
}
BENCHMARK(BM_AudioUpdate_64)->Unit(benchmark::kMicrosecond);

}  // namespace
