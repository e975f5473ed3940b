// What the software renderer spends on a first frame: blending coverage
// masks onto the canvas (texel by texel, the reference, against the
// canvas's own way), and making the shape masks and texts of a screen
// against reading them back from the kept first frame's file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/soft/KeptDrawing.h"
#include "engine/soft/ShapeMasks.h"
#include "engine/soft/SoftCanvas.h"
#include "engine/soft/TrueTypeFonts.h"

namespace {

using namespace engine;

const std::filesystem::path kFonts = std::filesystem::path(WORDGAME_SOURCE_DIR) / "assets" / "fonts";
const char* const kScreenText = "WORD WHEEL\nPLAY\nLEVEL 1\nDAILY\nFriday, December 25\nHOW TO PLAY\nSETTINGS";

// A canvas the size of a phone's screen and the lines of a home screen's
// texts at a large size over most of it.
struct Scene {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(720 * 1280, 0xFF203040u);
    AlphaImage text;
    Scene() {
        TrueTypeFonts fonts(kFonts / "Quicksand-Bold.ttf", kFonts / "Quicksand-Medium.ttf");
        fonts.RenderText(kScreenText, 80, true, TextAlign::Center, text);
    }
};

void BM_BlendTextMask(benchmark::State& state) {
    Scene scene;
    SoftCanvas canvas;
    canvas.Bind(scene.pixels.data(), 720, 1280, 720);
    canvas.SetPlain(state.range(0) == 0);
    const SoftColor colour{250, 250, 250, static_cast<uint8_t>(state.range(1))};
    const int w = std::min(scene.text.w, 720), h = std::min(scene.text.h, 1280);
    for (auto _ : state) {
        canvas.BlendMask(0, 0, w, h, {scene.text.cover.data(), 1, scene.text.w}, colour);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
// Plain or not; opaque or translucent.
BENCHMARK(BM_BlendTextMask)->ArgNames({"fast", "alpha"})->Args({0, 255})->Args({1, 255})->Args({0, 140})->Args({1, 140});

// The masks of a home screen (the wheel's disc and ring, round buttons,
// pills and boxes) and its texts.
std::vector<shapes::MaskSpec> ScreenMasks() {
    return {shapes::DiscSpec(245, 0), shapes::DiscSpec(240, 6), shapes::DiscSpec(34, 0), shapes::DiscSpec(34, 0.5f),
            shapes::NineSliceSpec(65, 0), shapes::NineSliceSpec(58, 0), shapes::NineSliceSpec(48, 0),
            shapes::NineSliceSpec(24, 0), shapes::NineSliceSpec(16, 0), shapes::NineSliceSpec(12, 2)};
}
struct ScreenText {
    const char* text;
    int px;
    bool bold;
};
const ScreenText kTexts[] = {{"STATS", 26, true},  {"23:58:41", 26, true}, {"W", 40, true},
                             {"O", 40, true},      {"R", 40, true},        {"D", 40, true},
                             {"L", 40, true},      {"E", 40, true},        {"H", 40, true},
                             {"WORD\nWHEEL", 64, true}, {"PLAY", 64, true}, {"LEVEL 1", 32, true},
                             {"DAILY", 44, true},  {"Friday, December 25", 26, false},
                             {"HOW TO PLAY", 32, true}, {"SETTINGS", 32, true}};

void BM_MakeScreen(benchmark::State& state) {
    const std::vector<shapes::MaskSpec> specs = ScreenMasks();
    TrueTypeFonts fonts(kFonts / "Quicksand-Bold.ttf", kFonts / "Quicksand-Medium.ttf");
    for (auto _ : state) {
        for (const shapes::MaskSpec& spec : specs) {
            shapes::CoverageMask made;
            shapes::BuildCoverage(spec, made);
            benchmark::DoNotOptimize(made.mask.data());
        }
        for (const ScreenText& t : kTexts) {
            AlphaImage made;
            fonts.RenderText(t.text, t.px, t.bold, TextAlign::Center, made);
            benchmark::DoNotOptimize(made.cover.data());
        }
    }
}
BENCHMARK(BM_MakeScreen)->Unit(benchmark::kMicrosecond);

void BM_ReadKeptScreen(benchmark::State& state) {
    KeptDrawing kept;
    for (const shapes::MaskSpec& spec : ScreenMasks()) shapes::BuildCoverage(spec, kept.masks[spec.key()]);
    TrueTypeFonts fonts(kFonts / "Quicksand-Bold.ttf", kFonts / "Quicksand-Medium.ttf");
    for (const ScreenText& t : kTexts)
        fonts.RenderText(t.text, t.px, t.bold, TextAlign::Center, kept.texts[std::to_string(t.px) + t.text]);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-kept-" + std::to_string(::getpid()) + ".bin");
    if (!kept.Write(file, "bench")) {
        state.SkipWithError("cannot write the kept file");
        return;
    }
    for (auto _ : state) {
        KeptDrawing read;
        if (!read.Read(file, "bench")) state.SkipWithError("cannot read the kept file");
        benchmark::DoNotOptimize(read.masks.size());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadKeptScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
