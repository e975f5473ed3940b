// The game scene in a window: one whole frame (logic, draw and present) with
// a seven-letter drag in progress, the finger moving every frame, at
// 720 x 1280 and 1080 x 2400 on the
// software renderer, the first frame of a scene loaded again, and how long
// the game takes to put its first frame on screen, in process and as a
// program started from nothing. Needs the window backend.
#ifdef WORDGAME_HAVE_SDL
#include <benchmark/benchmark.h>

#include "BenchProcess.h"
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/soft/SoftRenderer.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "scenes/Scenes.h"
#include "scenes/SoundClips.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSevenLetterLevel = 700;  // IAUGNRG

// As the program starts: the clips synthesised, a fresh store on the level,
// the game scene loaded and its first frame run.
void StartGame(SdlBackend& backend, Engine& engine) {
    backend.audio().AddClips(scenes::SoundRecipes());
    benchsupport::LoadOnFreshStore(engine, scenes::kGame, kSevenLetterLevel);
    engine.Step(kFrame);
    engine.Draw();
}

void Frame(Engine& engine) {
    engine.Step(kFrame);
    engine.Draw();
}

// One frame of the drag with the finger at `at` (apart, so a profiler can
// count the frames alone).
[[gnu::noinline]] void MovingFrame(Engine& engine, Vec2 at) {
    Input::QueuePointerMove(at);
    engine.Step(kFrame);
    engine.Draw();
}

void BM_GameFrameSevenLetterDrag(benchmark::State& state) {
    auto backend = benchsupport::OpenWindow(
        state, benchsupport::Offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    if (!backend) return;
    {
        Engine engine;
        backend->Attach(engine);
        StartGame(*backend, engine);
        for (int i = 0; i < 30; ++i) Frame(engine);  // letters placed, caches warm

        const Camera* camera = Camera::main();
        std::vector<Vec2> places;
        if (Pan::instance && camera)
            for (const Vec3& p : Pan::instance->PlacePositions()) places.push_back(camera->WorldToScreenPoint(p));
        if (places.size() != 7) {
            state.SkipWithError("the level has no seven-letter wheel");
            backend->Detach(engine);
            return;
        }
        // Press on the first letter and pass over every other one.
        Input::QueuePointerDown(places[0]);
        Frame(engine);
        for (size_t k = 1; k < places.size(); ++k) {
            Input::QueuePointerMove((places[k - 1] + places[k]) * 0.5f);
            Frame(engine);
            Input::QueuePointerMove(places[k]);
            Frame(engine);
        }
        // The finger rests loose between the last letter and the first.
        const Vec2 loose = (places.back() + places.front()) * 0.5f;
        Input::QueuePointerMove(loose);
        Frame(engine);
        if (!LineDrawer::instance || LineDrawer::instance->currentIndexes.size() != 7) {
            state.SkipWithError("the drag did not select all seven letters");
            backend->Detach(engine);
            return;
        }

        // Third argument 1: every frame drawn whole, the cost of drawing alone.
        SoftRenderer* soft = backend->renderer().softRenderer();
        if (soft && state.range(2) == 1) soft->SetAlwaysFull(true);
        // The finger sweeps on: round the inside of the wheel, clear of the
        // letters, about 900 pixels a second at 720 x 1280 (in proportion at
        // other sizes), so the line's loose end moves every frame.
        Vec2 centre;
        for (const Vec2& p : places) centre = centre + p * (1.0f / static_cast<float>(places.size()));
        const float radius = 0.45f * (places[0] - centre).Length();
        const float step = 15.0f * static_cast<float>(state.range(0)) / 720 / radius;  // radians a frame
        const float start = std::atan2(loose.y - centre.y, loose.x - centre.x);
        long long frame = 0, pixels = 0, rects = 0;
        for (auto _ : state) {
            ++frame;
            const float a = start + step * static_cast<float>(frame);
            MovingFrame(engine, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            if (soft) pixels += soft->lastFrame().pixelsDrawn, rects += soft->lastFrame().rects;
        }
        state.counters["pixels"] = static_cast<double>(pixels) / static_cast<double>(std::max(1LL, frame));
        state.counters["rects"] = static_cast<double>(rects) / static_cast<double>(std::max(1LL, frame));
        state.counters["selected"] = static_cast<double>(LineDrawer::instance->currentIndexes.size());
        Input::QueuePointerUp(loose);
        Frame(engine);
        backend->Detach(engine);
    }
}
BENCHMARK(BM_GameFrameSevenLetterDrag)
    ->Args({720, 1280, 0})
    ->Args({1080, 2400, 0})
    ->Args({720, 1280, 1})
    ->Args({1080, 2400, 1})
    ->Unit(benchmark::kMillisecond);
// The same sweep for fixed counts of frames, for counting instructions
// under a profiler (a timed run's count of frames depends on its speed):
// the difference between the two runs' counts, over 120, is one frame of
// the sweep without the start and the drag up to it.
BENCHMARK(BM_GameFrameSevenLetterDrag)
    ->Args({720, 1280, 0})
    ->Args({1080, 2400, 0})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameSevenLetterDrag)
    ->Args({720, 1280, 0})
    ->Args({1080, 2400, 0})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

// A warm program loading the game scene again (as after a level): the load
// and the first frame drawn and presented.
void BM_SceneFirstFrame(benchmark::State& state) {
    auto backend = benchsupport::OpenWindow(state);
    if (!backend) return;
    Engine engine;
    backend->Attach(engine);
    StartGame(*backend, engine);
    for (int i = 0; i < 30; ++i) Frame(engine);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.LoadScene(scenes::kGame);
        Frame(engine);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        for (int i = 0; i < 10; ++i) Frame(engine);  // settled, as a player would see it
        state.ResumeTiming();
    }
    backend->Detach(engine);
}
BENCHMARK(BM_SceneFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// In process: from opening the window to the first presented frame of the
// game scene (fonts, renderer, clips, scene build, level load, one frame).
void BM_FirstFrameInProcess(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto backend = benchsupport::OpenWindow(state);
        if (!backend) return;
        double seconds = 0;
        {
            Engine engine;
            backend->Attach(engine);
            StartGame(*backend, engine);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The clips go on being made after the first frame; they are
            // let finish here, untimed, so no iteration runs beside them.
            backend->audio().WaitForClips();
            backend->Detach(engine);
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstFrameInProcess)->Unit(benchmark::kMillisecond)->UseManualTime();


// The built program, started from nothing, showing one frame and exiting
// (its clips are synthesised and its store opened as in a real start).
// Argument: the scene it starts in, 0 home (as a player starts it) or 2 the
// game scene on the seven-letter level, stored by an untimed first run (a
// --level on every run would time its extra save too).
void BM_ProgramStartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("wordgame-bench-start-" + std::to_string(::getpid()));
    const std::string dataArg = dataDir.string();
    const std::vector<std::string> common = {WORDGAME_BINARY, "--video-driver", "offscreen", "--size", "720x1280",
                                             "--frames", "1", "--quiet", "--data-dir", dataArg};
    std::vector<std::string> first = common;
    first.insert(first.end(), {"--level", std::to_string(kSevenLetterLevel)});
    std::vector<std::string> timed = common;
    timed.insert(timed.end(), {"--scene", state.range(0) == scenes::kGame ? "game" : "home"});
    if (!benchsupport::RunProgram(first)) state.SkipWithError("the program failed");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = benchsupport::RunProgram(timed);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Arg(scenes::kHome)->Arg(scenes::kGame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
#endif  // WORDGAME_HAVE_SDL
