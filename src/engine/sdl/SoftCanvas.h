// A software compositor over a 32-bit XRGB pixel buffer (the window's own
// pixels): solid fills, coverage masks tinted by a colour, and pictures.
// Opaque interiors are plain stores; only partly covered pixels blend.
#pragma once
#include <cstdint>

namespace engine {

struct SoftColor {
    uint8_t r, g, b, a;
};

// Coverage (0..255) read at mask[y * strideY + x * strideX]; a stride of 0
// repeats one column or row across a stretched piece.
struct MaskView {
    const uint8_t* data = nullptr;
    int strideX = 1, strideY = 0;
};

class SoftCanvas {
public:
    void Bind(uint32_t* pixels, int width, int height, int pitchPixels) {
        pixels_ = pixels, width_ = width, height_ = height, pitch_ = pitchPixels;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* row(int y) const { return pixels_ + static_cast<long>(y) * pitch_; }

    // The clear waits for the first drawing: an opaque fill of the whole
    // canvas makes it unnecessary. Finish settles it before the pixels are read.
    void Clear(SoftColor c) { pendingClear_ = true, clearColor_ = c; }
    void Finish() { SettleClear(); }
    // The rectangle [x, x + w) x [y, y + h), clipped to the canvas.
    void Fill(int x, int y, int w, int h, SoftColor c);
    // The mask's coverage times the colour's alpha, over w x h pixels at (x, y).
    void BlendMask(int x, int y, int w, int h, MaskView mask, SoftColor c);
    // An ARGB picture region (sx, sy, sw, sh) scaled into the destination
    // rectangle with nearest sampling, its colour multiplied by c.
    void BlitImage(const uint32_t* image, int imagePitch, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
                   SoftColor c, bool opaque);
    // The same picture in a w x h box centred at (cx, cy), turned
    // counter-clockwise, and showing only the sector up to `sweep` radians
    // clockwise from its top (2 pi or more: all of it).
    void BlitImageRotated(const uint32_t* image, int imagePitch, int iw, int ih, float cx, float cy, float w, float h,
                          float degrees, SoftColor c, float sweep = 7);
    // A coverage mask (mw x mh, row by row) stretched over a w x h box
    // centred at (cx, cy), turned counter-clockwise, sampled bilinearly.
    void BlendMaskRotated(const uint8_t* mask, int mw, int mh, float cx, float cy, float w, float h, float degrees,
                          SoftColor c);

private:
    bool Clip(int& x, int& y, int& w, int& h, int& skipX, int& skipY) const;
    void SettleClear() {
        if (pendingClear_) ClearNow();
    }
    void ClearNow();
    bool pendingClear_ = false;
    SoftColor clearColor_{0, 0, 0, 255};
    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
};

}  // namespace engine
