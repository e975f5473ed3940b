// Shared set-up of the window benchmarks.
#pragma once
#ifdef WORDGAME_HAVE_SDL
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/sdl/SdlBackend.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/Prefs.h"
#include "scenes/Scenes.h"

namespace benchsupport {

// A window (720 x 1280 unless asked) on SDL's offscreen driver with the software renderer
// and no sound: the same on every machine, display or not.
inline engine::SdlOptions Offscreen(int width = 720, int height = 1280) {
    engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.software = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    options.resizable = false;
    return options;
}

// The window, or null with the benchmark skipped when it cannot open.
inline std::unique_ptr<engine::SdlBackend> OpenWindow(benchmark::State& state,
                                                      const engine::SdlOptions& options = Offscreen()) {
    auto backend = std::make_unique<engine::SdlBackend>(options);
    if (backend->ok()) return backend;
    state.SkipWithError(("SDL offscreen window unavailable: " + backend->error()).c_str());
    return nullptr;
}

// As a start on a fresh store with the level current and unlocked: the
// scenes registered and the scene loaded (its first frame still to come).
inline void LoadOnFreshStore(engine::Engine& engine, int scene, int level) {
    engine::Preferences().ResetInMemory();
    CPrefStore::RestoreDefaults();
    Prefs::SetCurrentLevel(level);
    Prefs::SetUnlockedLevel(level);
    engine::EventSystem::Reset();
    engine::Input::Reset();
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    scenes::RegisterAll(engine);
    engine.LoadScene(scene);
}

}  // namespace benchsupport
#endif
