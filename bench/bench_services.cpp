// Frame costs of the online services: polling HTTP requests in flight, and the main thread's share
// of a cloud save (its cover and store write run on the games service's worker).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/net/http_client.h"
#include "engine/platform/local_games_service.h"
#include "engine/platform/services_config.h"
#include "systems/authentication/cloud_save_android.h"

namespace {

// A headless engine over the project's settings, without the data assets.
std::unique_ptr<engine::Engine> BareEngine() {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    auto eng = std::make_unique<engine::Engine>(c);
    (void)eng->Init();
    return eng;
}

void BM_HttpPoll_8InFlight(benchmark::State& state) {
    auto eng = BareEngine();

    // Replies are held back until the benchmark is done, so all eight stay in flight.
    std::atomic<bool> release{false};
    httplib::Server server;
    server.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 3000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    {
        auto& client = engine::HttpClient::Get();
        std::vector<engine::HttpOperation> ops;
        for (int i = 0; i < 8; ++i)
            ops.push_back(client.Start({.url = "http://127.0.0.1:" + std::to_string(port) + "/hold"}));
        // Connected and waiting before timing starts.
        for (int i = 0; i < 50; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (auto _ : state)
            client.Poll();
        state.counters["in_flight"] = static_cast<double>(client.inFlight());
        release = true;
        client.AbortAll("benchmark over");
    }
    while (!server.is_running())
        std::this_thread::yield();
    server.stop();
    serving.join();
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_HttpPoll_8InFlight)->Unit(benchmark::kMicrosecond);

// One save of a record after sign-in, as a chunk makes it: the call, then the two answers
// (snapshot open, commit) in later frames. The worker's time per commit is reported beside it.
void BM_CloudCommit_MainThread(benchmark::State& state) {
    std::string dir = "/tmp/quarb-cloud-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) return state.SkipWithError("mkdtemp failed");
    auto eng = BareEngine();
    // Each save logs its steps at error level, as on the phone.
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::ServicesConfig settings;
    settings.gamesServiceDirectory = dir;
    engine::ServicesConfig::Set(settings);
    auto& service = engine::LocalGamesService::Get();
    service.Authenticate({});
    eng->RunFrame();
    auto cloud = std::make_shared<CloudSave_Android>();
    const std::string json = R"({"itemValues":[{"id":"Cupcakes","value":3},{"id":"Ninja","value":1}]})";
    double workerSeconds = 0.0;
    std::int64_t played = 0;
    for (auto _ : state) {
        cloud->Save("inventory", json, TimeSpan(std::chrono::seconds(++played)));
        state.PauseTiming();
        service.WaitForWorker();
        state.ResumeTiming();
        service.PollInput();  // opened: the commit is queued
        state.PauseTiming();
        service.WaitForWorker();
        workerSeconds += service.lastCommitWorkerSeconds();
        state.ResumeTiming();
        service.PollInput();  // written
    }
    state.counters["worker_ms"] =
        benchmark::Counter(workerSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    engine::Log::SetLevel(engine::LogLevel::Info);
    eng.reset();
    engine::StaticReset::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CloudCommit_MainThread)->Unit(benchmark::kMicrosecond);

// The worker's share of a save from a window: a 1280x720 frame resized to the cover, encoded as
// PNG and written with the snapshot.
void BM_CloudCommit_WorkerWithCapture(benchmark::State& state) {
    auto eng = BareEngine();
    engine::LocalGamesService service(":memory:", {});
    service.Authenticate({});
    service.Flush();
    engine::Image frame;
    frame.width = 1280;
    frame.height = 720;
    frame.channels = 3;
    frame.pixels.resize(1280 * 720 * 3);
    // Smooth shading with a little grain, as a dark rendered room looks.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            for (int ch = 0; ch < 3; ++ch)
                frame.pixels[(static_cast<size_t>(y) * 1280 + x) * 3 + ch] =
                    static_cast<std::uint8_t>(20 + (x + y) / 40 + ch * 8 + ((x * 31 + y * 17) % 5));
    std::int64_t played = 0;
    for (auto _ : state) {
        service.CommitSnapshot("coins", {R"({"coins":5})", ++played, "Saved", frame},
                               [](engine::GamesServiceStatus) {});
        service.Flush();
        state.SetIterationTime(service.lastCommitWorkerSeconds());
    }
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_CloudCommit_WorkerWithCapture)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
