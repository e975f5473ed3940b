// The SDL backend's costs: one whole frame of a busy scene on the software
// renderer (logic, draw and present, no display needed), and synthesising
// the game's sound clips at start-up.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/ToneSynth.h"
#include "engine/UI.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace {

GameObject& UiRect(GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& o = parent.CreateChild("Item");
    o.transform.EnableRect();
    o.transform.SetSize(size);
    o.transform.anchoredPosition = position;
    return o;
}

// About 200 images (plain and rounded rectangles, circles, rings), 40
// labels and an 80-point line, with a little motion each frame: two
// pulsing letters, one turning, and a label whose text changes.
struct Animated {
    Text* counter = nullptr;
    std::vector<GameObject*> pulsing;
    GameObject* turning = nullptr;
};

void BuildBusyScene(Engine& e, Animated& animated) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = Color::Hex(0x2b3a55);

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.transform.EnableRect();
    canvas.transform.SetSize({720, 1280});
    canvas.transform.SetLocalScale(0.01f);

    Image& background = UiRect(canvas, {}, {720, 1280}).AddComponent<Image>();
    background.color = Color::Hex(0x34486b);

    // A board of 8 x 10 rounded cells with a letter in some.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 8; ++col) {
            GameObject& cell = UiRect(canvas, {-280.f + 80 * col, 560.f - 80 * row}, {72, 72});
            Image& img = cell.AddComponent<Image>();
            img.shape = Shape::RoundedRect;
            img.cornerRadius = 12;
            img.color = Color::Hex((row + col) % 3 ? 0xffffff : 0xf6c945);
        }
    // Coins, badges and dots.
    for (int i = 0; i < 60; ++i) {
        GameObject& dot = UiRect(canvas, {-330.f + 11 * i, -180.f + 18 * std::sin(i * 0.4f)}, {24, 24});
        Image& img = dot.AddComponent<Image>();
        img.shape = i % 4 ? Shape::Circle : Shape::Ring;
        img.cornerRadius = 4;
        img.color = Color::Hex(0xff7a59, 0.9f);
    }
    // Buttons with a label each.
    for (int i = 0; i < 40; ++i) {
        GameObject& button = UiRect(canvas, {-270.f + 180 * (i % 4), -260.f - 36 * (i / 4)}, {170, 32});
        Image& img = button.AddComponent<Image>();
        img.shape = Shape::RoundedRect;
        img.cornerRadius = 16;
        img.color = Color::Hex(0x5fd3a0);
        Text& label = UiRect(button, {}, {170, 32}).AddComponent<Text>();
        label.text = "BUTTON " + std::to_string(i + 1);
        label.fontSize = 22;
        label.color = Color::Hex(0x203040);
        if (i == 0) animated.counter = &label;
    }
    // The wheel: a disc, five letter circles (two pulsing, one turning).
    GameObject& wheel = UiRect(canvas, {0, -520}, {300, 300});
    wheel.AddComponent<Image>().shape = Shape::Circle;
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 2 * 3.14159f / 5;
        GameObject& letter = UiRect(wheel, {100 * std::sin(a), 100 * std::cos(a)}, {70, 70});
        Image& img = letter.AddComponent<Image>();
        img.shape = Shape::Circle;
        img.color = Color::Hex(0xf39c12);
        if (i < 2) animated.pulsing.push_back(&letter);
        if (i == 2) animated.turning = &letter;
    }

    GameObject& line = e.CreateObject("Line");
    LineRenderer& lr = line.AddComponent<LineRenderer>();
    lr.width = 0.18f;
    lr.color = Color::Hex(0xf39c12);
    lr.order = 5;
    for (int i = 0; i < 80; ++i) {
        const float t = static_cast<float>(i) / 79.f;
        lr.positions.push_back({-1.5f + 3 * t, -5.2f + 0.8f * std::sin(t * 7), 0});
    }
}

void BM_SdlFrameBusySceneSoftware(benchmark::State& state) {
    auto backend = benchsupport::OpenWindow(state);
    if (!backend) return;
    Engine engine;
    backend->Attach(engine);
    Animated animated;
    {
        ConstructionScope scope;
        BuildBusyScene(engine, animated);
    }
    // Warm the caches first, as a running game has them.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.f / 60);
        engine.Draw();
    }
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        animated.counter->text = "BUTTON " + std::to_string(frame % 1000);
        for (GameObject* o : animated.pulsing)
            o->transform.SetLocalScale(1 + 0.2f * std::sin(static_cast<float>(frame) * 0.2f));
        animated.turning->transform.SetLocalRotation(static_cast<float>(frame % 360) * 3);
        engine.Step(1.f / 60);
        engine.Draw();
    }
    state.counters["shape_textures"] = static_cast<double>(backend->renderer().cachedShapeTextures());
    state.counters["text_textures"] = static_cast<double>(backend->renderer().cachedTextTextures());
    backend->Detach(engine);
}
BENCHMARK(BM_SdlFrameBusySceneSoftware)->Unit(benchmark::kMillisecond);

// Every clip the game plays, synthesised one after another, then as the
// backend does it at start-up: in parallel (here without an output device).
void BM_SynthesizeGameClips(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(synth::SoftClick());
        benchmark::DoNotOptimize(synth::RisingChime());
        benchmark::DoNotOptimize(synth::Fanfare());
        for (int v = 0; v < synth::kAmbientLoopVariants; ++v) benchmark::DoNotOptimize(synth::AmbientLoop(v));
    }
}
BENCHMARK(BM_SynthesizeGameClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeGameClipsParallel(benchmark::State& state) {
    SdlAudio audio(false);
    const std::vector<SdlAudio::Recipe> recipes = {
        {"button_click", [] { return synth::SoftClick(); }},
        {"found_word", [] { return synth::RisingChime(); }},
        {"level_win", [] { return synth::Fanfare(); }},
        {"music_main0", [] { return synth::AmbientLoop(0); }},
        {"music_main1", [] { return synth::AmbientLoop(1); }},
        {"music_main2", [] { return synth::AmbientLoop(2); }},
    };
    for (auto _ : state) {
        audio.AddClips(recipes);
        audio.WaitForClips();
    }
}
BENCHMARK(BM_SynthesizeGameClipsParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
