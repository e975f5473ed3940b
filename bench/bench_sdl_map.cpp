// The level map on the software renderer at 720 x 1280 (and, for the
// scroll, at 1280 x 720 with rows of 9): a frame while the list is dragged (update and draw, entries filled in as they come into
// view), and the scene's load with its first frame.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <memory>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "scenes/Scenes.h"
#include "ui/MapController.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

void StartMap(Engine& engine, int unlocked) {
    benchsupport::LoadOnFreshStore(engine, scenes::kMap, unlocked);
    engine.Step(kFrame);
    engine.Draw();
}

void Frame(Engine& engine) {
    engine.Step(kFrame);
    engine.Draw();
}

void BM_MapScrollFrame(benchmark::State& state) {
    const bool landscape = state.range(0) != 0;
    auto backend = benchsupport::OpenWindow(state, landscape ? benchsupport::Offscreen(1280, 720) : benchsupport::Offscreen());
    if (!backend) return;
    Engine engine;
    backend->Attach(engine);
    StartMap(engine, 360);
    for (int i = 0; i < 30; ++i) Frame(engine);
    // A finger held on the list, moving 12 pixels a frame, turning every 90
    // frames: a new row of entries comes into view every dozen frames.
    const Vec2 start = landscape ? Vec2{640, 300} : Vec2{360, 700};
    Input::QueuePointerDown(start);
    Frame(engine);
    Vec2 at = start;
    long long frame = 0;
    float step = 12;
    for (auto _ : state) {
        if (++frame % 90 == 0) step = -step;
        at.y += step;
        Input::QueuePointerMove(at);
        engine.Step(kFrame);
        engine.Draw();
    }
    const MapController* map = MapController::instance;
    state.counters["entriesShown"] = map ? map->lastVisible() - map->firstVisible() + 1 : 0;
    Input::QueuePointerUp(at);
    Frame(engine);
    backend->Detach(engine);
}
BENCHMARK(BM_MapScrollFrame)->ArgName("landscape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading the map again (as when leaving a level for it): the scene built,
// the newest level brought into view, the first frame drawn.
void BM_MapSceneLoad(benchmark::State& state) {
    auto backend = benchsupport::OpenWindow(state);
    if (!backend) return;
    Engine engine;
    backend->Attach(engine);
    StartMap(engine, 360);
    for (int i = 0; i < 10; ++i) Frame(engine);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.LoadScene(scenes::kMap);
        Frame(engine);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) Frame(engine);
        state.ResumeTiming();
    }
    backend->Detach(engine);
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
