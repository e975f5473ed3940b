// Shared set-up of the window benchmarks.
#pragma once
#ifdef WORDGAME_HAVE_SDL
#include "engine/sdl/SdlBackend.h"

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

}  // namespace benchsupport
#endif
