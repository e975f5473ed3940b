// Shared set-up of the window benchmarks.
#pragma once
#ifdef WORDGAME_HAVE_SDL
#include "engine/sdl/SdlBackend.h"

namespace benchsupport {

// A 720 x 1280 window on SDL's offscreen driver with the software renderer
// and no sound: the same on every machine, display or not.
inline engine::SdlOptions Offscreen() {
    engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.software = true;
    options.audio = false;
    options.width = 720;
    options.height = 1280;
    options.resizable = false;
    return options;
}

}  // namespace benchsupport
#endif
