// Pieces shared by the SDL backend's sources: the font store behind SdlFonts.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/SdlBackend.h"
#include "engine/soft/LruCache.h"

namespace engine {

struct SdlFonts::Impl {
    struct FaceMetrics {
        int height = 0;     // line box, pixels
        int ascent = 0;     // top of the line box to the baseline
        int capHeight = 0;  // baseline to the top of a capital
        int lineSkip = 0;
    };

    std::vector<unsigned char> data[2];  // [bold]
    LruCache<int, TTF_Font*> faces{24, [](TTF_Font*& f) {
                                       if (f) TTF_CloseFont(f);
                                   }};
    std::unordered_map<int, FaceMetrics> metrics;

    bool Has(bool bold) const { return !data[bold ? 1 : 0].empty() || !data[bold ? 0 : 1].empty(); }
    // The face at a pixel size (>= 1); nullptr without a font file.
    TTF_Font* Face(int px, bool bold);
    const FaceMetrics& Metrics(int px, bool bold);
    static int Key(int px, bool bold) { return px * 2 + (bold ? 1 : 0); }
};

}  // namespace engine
