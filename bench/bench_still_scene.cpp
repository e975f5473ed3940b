// What a scene costs while nothing on it moves: the home, map and game
// scenes in a real offscreen window, settled, then left to the window's own
// frame loop for a few seconds of wall time. Reported: the process's CPU
// time per second and per 1/60 s, and the frames the loop ran per second.
// Needs the window backend.
#ifdef WORDGAME_HAVE_SDL
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <sys/resource.h>

#include "BenchSupport.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "engine/Workers.h"
#include "engine/sdl/SdlBackend.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kSeconds = 3;

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void BM_StillSceneCpu(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    auto backend = benchsupport::OpenWindow(state);
    if (!backend) return;
    Engine engine;
    backend->Attach(engine);
    benchsupport::LoadOnFreshStore(engine, scene, 700);
    // Settled: whatever the scene does as it opens is over.
    for (int i = 0; i < 300; ++i) {
        engine.Step(kFrame);
        engine.Draw();
    }
    for (auto _ : state) {
        long long frames = 0;
        // The window is closed from outside after the time, as a player would.
        std::thread closer([] {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            WakeLoop();
        });
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        backend->Run(engine, [&](double) {
            ++frames;
            return true;
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = CpuSeconds() - cpu0;
        closer.join();
        state.SetIterationTime(wall);
        state.counters["cpu_ms_per_s"] = cpu * 1000 / wall;
        state.counters["cpu_ms_per_60th"] = cpu * 1000 / wall / 60;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    }
    backend->Detach(engine);
}
BENCHMARK(BM_StillSceneCpu)
    ->ArgName("scene")
    ->Arg(scenes::kHome)
    ->Arg(scenes::kMap)
    ->Arg(scenes::kGame)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
#endif  // WORDGAME_HAVE_SDL
