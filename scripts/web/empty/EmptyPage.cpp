// The yardstick of the browser test's first-frame figure: an Emscripten
// program with nothing in it but one paint of its canvas, built with the
// page's own settings and loaded from a page like the game's.
#include <emscripten.h>

#include <cstdint>
#include <vector>

int main() {
    EM_ASM({
        var canvas = document.getElementById("canvas");
        var r = canvas.getBoundingClientRect();
        canvas.width = Math.max(16, Math.round(r.width * (window.devicePixelRatio || 1)));
        canvas.height = Math.max(16, Math.round(r.height * (window.devicePixelRatio || 1)));
    });
    const int w = EM_ASM_INT({ return document.getElementById("canvas").width; });
    const int h = EM_ASM_INT({ return document.getElementById("canvas").height; });
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 0x1b, rgba[i + 1] = 0x21, rgba[i + 2] = 0x40, rgba[i + 3] = 255;
    EM_ASM({
        var canvas = document.getElementById("canvas");
        var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
        canvas.getContext("2d", {alpha: false}).putImageData(image, 0, 0);
        Module.firstFrameAt = performance.now();
    }, rgba.data(), w, h);
    return 0;
}
