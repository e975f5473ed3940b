// The window backend seen from a program that does not link it: its
// options, and the few entry points of the module that holds it. Programs
// that open no window never load the module, so they never load the
// window, font or audio libraries either.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ToneSynth.h"

namespace engine {

class Engine;

// A sound clip made on demand: its name and how to synthesise it.
using ClipRecipe = std::pair<std::string, std::function<synth::Pcm()>>;

struct WindowOptions {
    int width = 450, height = 800;  // window size in screen points
    bool resizable = true;
    // The window opens with the size, position and maximised state it had
    // when it last closed (kept in the preference store under window_*),
    // unless `sizeGiven` says the size above was asked for.
    bool rememberPlace = false;
    bool sizeGiven = false;
    std::string title = "Game";
    // Video driver ("x11", "wayland", "offscreen", "dummy"); empty: the
    // backend's choice, or the SDL_VIDEODRIVER environment variable.
    std::string videoDriver;
    // The software renderer even when a GPU one exists (always with the
    // offscreen and dummy drivers).
    bool software = false;
    bool vsync = true;
    bool audio = true;      // false: silent, though voices still keep time
    // Each frame advances exactly 1/60 s of game time, and frames are not
    // paced to the clock (scripts and automation).
    bool fixedStep = false;
    long long maxFrames = 0;                 // 0: until quit
    std::filesystem::path screenshotOnExit;  // PNG of the last frame; empty: none
    // Where fonts/ and sprites/ are; empty: the first assets/ folder found
    // beside the program or above it, else the source tree's.
    std::filesystem::path assetsDir;
    std::string boldFont = "fonts/Quicksand-Bold.ttf";       // inside assetsDir
    std::string regularFont = "fonts/Quicksand-Medium.ttf";  // inside assetsDir
    // Made on the engine's workers once the window is open.
    std::vector<ClipRecipe> clips;
    // Where made clips are kept from one start to the next (the user's
    // cache folder); empty: they are synthesised at every start.
    std::filesystem::path clipCache;
};

struct DisplayCheck {
    bool ok = false;
    std::string error;  // why not, and how to run without a display
};

// What the window module offers.
struct WindowApi {
    int version;
    // Whether a window can be opened with the video driver ("" as in
    // WindowOptions); when it can, the video driver stays started for
    // runWindowed.
    DisplayCheck (*checkDisplay)(const std::string& videoDriver);
    // Opens the window, attaches it to the engine, adds the options' clips,
    // calls onStart (load the first scene), runs until the window closes or
    // the engine quits (beforeFrame returning false also ends it), detaches.
    // Returns the exit status; 1 when no window could be opened.
    int (*runWindowed)(Engine& engine, const WindowOptions& options, const std::function<bool(double)>& beforeFrame,
                       const std::function<void()>& onStart);
};
constexpr int kWindowApiVersion = 2;

// The module's entry point, by this name.
using WindowApiEntry = const WindowApi* (*)();
constexpr const char* kWindowApiSymbol = "WordgameWindowApi";

// Loads the window module: `fileName` in the program's folder, then in
// `moduleDirFromBin` (relative to the program's folder; the installed
// place). Null with the reason in `error` when there is none.
const WindowApi* LoadWindowBackend(const std::string& fileName, const std::string& moduleDirFromBin,
                                   std::string& error);

}  // namespace engine
