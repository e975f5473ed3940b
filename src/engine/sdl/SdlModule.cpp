// The entry point of the window module: the program loads this module
// only when it opens a window, and reaches the SDL backend through it.
#include "engine/WindowBackend.h"
#include "engine/sdl/SdlBackend.h"

namespace {

int RunWindowedModule(engine::Engine& engine, const engine::WindowOptions& options,
                      const std::function<bool(double)>& beforeFrame, const std::function<void()>& onStart) {
    return engine::RunWindowed(engine, options, beforeFrame, [&](engine::SdlBackend& backend) {
        if (!options.clipCache.empty()) backend.audio().KeepClipsIn(options.clipCache);
        if (!options.clips.empty()) backend.audio().AddClips(options.clips);
        if (onStart) onStart();
    });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const engine::WindowApi* WordgameWindowApi() {
    static const engine::WindowApi api{engine::kWindowApiVersion, &engine::CheckDisplay, &RunWindowedModule};
    return &api;
}
