// Engine frame cost with many objects, tweens and routines.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/headless/Headless.h"

namespace {

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    engine::HeadlessRenderer renderer;
    e.SetRenderer(&renderer);
    auto& root = e.CreateObject("Canvas");
    root.transform.EnableRect();
    root.transform.SetSize({720, 1280});
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = root.CreateChild("Item");
        o.transform.EnableRect();
        o.transform.SetSize({100, 100});
        o.AddComponent<engine::Image>();
        // The huge duration keeps every tween running through the whole benchmark, so no frame
        // gets cheaper as tweens end.
        engine::Tween::Rotate(o, 360.f, 1e9f);
    }
    for (auto _ : state) {
        // A fixed step, not the measured time, advances the tweens equally in each iteration.
        e.Step(1.f / 60.f);
        e.Draw();
    }
    // Counts objects times frames, which makes the 100 and 1000 object runs comparable per object.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000);

}  // namespace
