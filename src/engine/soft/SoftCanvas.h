// A software compositor over a 32-bit XRGB pixel buffer (a window's own
// pixels, or any other): solid fills, coverage masks tinted by a colour,
// and pictures. Opaque interiors are plain stores; only partly covered
// pixels blend. Drawing is cut to a clip rectangle, and the canvas keeps
// the box of everything asked of it, clipped or not, so that a renderer
// can learn what a drawing would touch without drawing it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct SoftColor {
    uint8_t r, g, b, a;
    bool operator==(const SoftColor&) const = default;
};

// An upright rectangle of whole pixels, [x, x + w) x [y, y + h).
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    bool Intersects(const IntRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    IntRect Intersection(const IntRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        return x1 > x0 && y1 > y0 ? IntRect{x0, y0, x1 - x0, y1 - y0} : IntRect{};
    }
    IntRect Union(const IntRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
    }
    bool Contains(const IntRect& o) const {
        return o.empty() || (!empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    bool operator==(const IntRect&) const = default;
};

// Coverage (0..255) read at mask[y * strideY + x * strideX]; a stride of 0
// repeats one column or row across a stretched piece. Optional runs: for
// row y of the mask (mask rows, not pixels), texels [solidBegin[y],
// solidEnd[y]) are fully covered, so they need no per-pixel test, and
// (with a stride of 1) texels outside [liveBegin[y], liveEnd[y]) are not
// covered at all, so they are not read.
struct MaskView {
    const uint8_t* data = nullptr;
    int strideX = 1, strideY = 0;
    const int32_t* solidBegin = nullptr;
    const int32_t* solidEnd = nullptr;
    int row0 = 0, col0 = 0;  // the mask row and column of data's first texel
    const int32_t* liveBegin = nullptr;
    const int32_t* liveEnd = nullptr;
};

class SoftCanvas {
public:
    void Bind(uint32_t* pixels, int width, int height, int pitchPixels) {
        pixels_ = pixels, width_ = width, height_ = height, pitch_ = pitchPixels;
        clip_ = {0, 0, width, height};
    }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* row(int y) const { return pixels_ + static_cast<long>(y) * pitch_; }

    // Drawing lands only inside the clip (cut to the canvas); an empty clip
    // draws nothing but still records what would have been touched.
    void SetClip(const IntRect& clip) { clip_ = clip.Intersection({0, 0, width_, height_}); }
    const IntRect& clip() const { return clip_; }
    // The box of every drawing asked for since the last reset, cut to the
    // canvas but not to the clip.
    void ResetTouched() { touched_ = {}; }
    void Touch(const IntRect& r) { touched_ = touched_.Union(r.Intersection({0, 0, width_, height_})); }
    const IntRect& touched() const { return touched_; }

    // The clip is cleared to the colour only where drawing needs it: opaque
    // fills across the whole clip width, coming in from its top or bottom,
    // leave fewer rows to clear; other drawing clears the rows still owed
    // first. Finish settles it before the pixels are read.
    void Clear(SoftColor c) {
        pendingClear_ = !clip_.empty(), clearColor_ = c;
        pendingTop_ = clip_.y, pendingBottom_ = clip_.bottom();
        if (plain_) Finish();
    }
    // Plain: no shortcuts (clears at once, masks texel by texel); the
    // reference that the shortcuts are tested against.
    void SetPlain(bool plain) { plain_ = plain; }
    void Finish() {
        if (pendingClear_) ClearNow();
    }
    // The rectangle [x, x + w) x [y, y + h).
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
    // Records the rectangle as touched and cuts it to the clip; skipX/skipY
    // say how much of its left and top was cut.
    bool Clip(int& x, int& y, int& w, int& h, int& skipX, int& skipY);
    // A turned box's reach on the canvas, cut to the clip (see BeginRotated).
    struct RotatedBox {
        float cs = 1, sn = 0;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    RotatedBox BeginRotated(float cx, float cy, float w, float h, float degrees);
    // Drawing reaches rows [top, bottom).
    void SettleClear(int top, int bottom) {
        if (pendingClear_ && top < pendingBottom_ && bottom > pendingTop_) ClearNow();
    }
    void ClearNow();
    // Drawing into columns [x, x + w) of rows [y, y + h), which leaves them
    // opaque or not: settles the clear it needs, or takes off what it makes
    // needless.
    void Cover(int x, int y, int w, int h, bool opaque);
    bool plain_ = false;
    bool pendingClear_ = false;
    int pendingTop_ = 0, pendingBottom_ = 0;  // the rows still to clear
    SoftColor clearColor_{0, 0, 0, 255};
    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    IntRect clip_, touched_;
    std::vector<int> columns_;  // BlitImage's source columns
    std::vector<std::pair<int, int>> runs_;  // and its runs: first pixel column, source column
};

}  // namespace engine
