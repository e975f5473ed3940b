// The drag step of the letter wheel: seven letters selected and the finger
// loose, so every frame runs the hit test over the places and smooths the
// eight line points into 80.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Render.h"
#include "engine/Spline.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/Prefs.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "scenes/WheelView.h"

namespace {

using engine::Vec3;

constexpr int kScene = 2;

// A wheel of seven letters with all of them selected; the finger is off the letters.
std::unique_ptr<engine::TestDriver> SevenLetterDrag() {
    engine::Preferences().ResetInMemory();
    Prefs::SetCurrentLevel(5);
    auto driver = std::make_unique<engine::TestDriver>([](engine::Engine& e) {
        e.RegisterScene(kScene, "Game", [](engine::Engine& e) {
            e.CreateObject("Main Camera").AddComponent<engine::Camera>();
            engine::GameObject& canvas = e.CreateObject("Canvas");
            canvas.transform.EnableRect();
            canvas.transform.SetSize({720, 1280});
            canvas.transform.SetLocalScale(0.01f);
            BuildWheelView(canvas, e.CreateObject("Templates").AddComponent<ObjectTemplates>());
        });
    });
    driver->Boot(kScene);
    Pan::instance->Load(GameLevel{"ABCDEFG", "", ""});
    driver->Frame();
    const auto& places = Pan::instance->PlacePositions();
    driver->PressWorld(places[0]);
    for (size_t k = 1; k < places.size(); ++k) driver->MoveToWorld(places[k]);
    return driver;
}

// One headless frame (input, updates, draw) per iteration while dragging.
void BM_WheelDragFrame(benchmark::State& state) {
    auto driver = SevenLetterDrag();
    const Vec3 centre = Pan::instance->centerPoint->transform.position();
    const Vec3 finger[] = {centre, centre + Vec3(0.3f, 0.2f, 0)};
    int i = 0;
    for (auto _ : state) driver->MoveToWorld(finger[i++ & 1]);
    if (LineDrawer::instance->lineRenderer->positionCount() != 80) state.SkipWithError("the line is not 80 points");
    driver->Release();
}
BENCHMARK(BM_WheelDragFrame);

// The drag input's own work of one frame: nearest place and the smoothing.
void BM_WheelHitTestAndSmoothing(benchmark::State& state) {
    auto driver = SevenLetterDrag();
    const std::vector<Vec3> places = Pan::instance->PlacePositions();
    std::vector<Vec3> points = places;
    const Vec3 finger = Pan::instance->centerPoint->transform.position();
    points.push_back(finger);
    std::vector<Vec3> smoothed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LineDrawer::GetNearestPosition(finger, places));
        engine::CatmullRom(points, LineDrawer::kSamplesPerPoint, smoothed);
        benchmark::DoNotOptimize(smoothed.data());
    }
    if (smoothed.size() != 80) state.SkipWithError("the line is not 80 points");
    driver->Release();
}
BENCHMARK(BM_WheelHitTestAndSmoothing);

}  // namespace
