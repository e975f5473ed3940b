#include "engine/soft/SoftCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

inline uint32_t Pack(SoftColor c) {
    return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// dst + (src - dst) * a / 256 on the red and blue pair and on green; a in 0..256.
inline uint32_t Mix(uint32_t dst, uint32_t srcRB, uint32_t srcG, uint32_t a) {
    const uint32_t na = 256 - a;
    const uint32_t rb = ((srcRB * a + (dst & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu;
    const uint32_t g = ((srcG * a + (dst & 0x0000FF00u) * na) >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
}

// 0..255 times 0..255 to 0..256.
inline uint32_t Weight(uint32_t coverage, uint32_t alpha) {
    const uint32_t v = coverage * alpha + 128;
    const uint32_t a = (v + (v >> 8)) >> 8;  // / 255
    return a + (a >> 7);
}

// Blends an image pixel (ARGB, its alpha as coverage) tinted by the colour.
inline void BlendTinted(uint32_t& dst, uint32_t src, SoftColor c) {
    const uint32_t sa = src >> 24;
    if (sa == 0) return;
    const uint32_t r = (((src >> 16) & 0xFF) * c.r + 127) / 255, g = (((src >> 8) & 0xFF) * c.g + 127) / 255,
                   b = ((src & 0xFF) * c.b + 127) / 255;
    dst = Mix(dst, (r << 16) | b, g << 8, Weight(sa, c.a));
}

#if (defined(__SSE2__) || defined(__wasm_simd128__) || defined(__ARM_NEON)) && \
    (defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12))
#define WORDGAME_MIX_VECTORS 1
// Four pixels as bytes, and their channels widened to 16 bits.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words8 = uint16_t __attribute__((vector_size(16)));
#endif

// A run of pixels blended towards one colour by one weight. Each channel
// is (colour * a + pixel * (256 - a)) >> 8, which never passes 16 bits, so
// where the processor has vectors four pixels go at once in 16-bit lanes
// (the alpha lane comes out 255); the rest one by one, the same sum in
// two channels of a 32-bit word.
void MixSpan(uint32_t* __restrict d, int n, uint32_t rb, uint32_t g, uint32_t a) {
    const uint32_t na = 256 - a, srb = rb * a, sg = g * a;
    int i = 0;
#ifdef WORDGAME_MIX_VECTORS
    const auto keep = static_cast<uint16_t>(na);
    const auto blue = static_cast<uint16_t>((rb & 0xFFu) * a), green = static_cast<uint16_t>((g >> 8) * a),
               red = static_cast<uint16_t>((rb >> 16) * a);
    const Words8 times = {keep, keep, keep, 0, keep, keep, keep, 0};
    const Words8 plus = {blue, green, red, 0xFF00, blue, green, red, 0xFF00};
    const Bytes16 zero = {};
    for (; i + 4 <= n; i += 4) {
        Bytes16 v;
        std::memcpy(&v, d + i, sizeof v);
        auto low = reinterpret_cast<Words8>(
            __builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        auto high = reinterpret_cast<Words8>(
            __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        low = (low * times + plus) >> 8;
        high = (high * times + plus) >> 8;
        const auto lowBytes = reinterpret_cast<Bytes16>(low), highBytes = reinterpret_cast<Bytes16>(high);
        v = __builtin_shufflevector(lowBytes, highBytes, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        std::memcpy(d + i, &v, sizeof v);
    }
#endif
    for (; i < n; ++i) {
        const uint32_t p = d[i];
        d[i] = 0xFF000000u | (((srb + (p & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu) |
               (((sg + (p & 0x0000FF00u) * na) >> 8) & 0x0000FF00u);
    }
}

}  // namespace

bool SoftCanvas::Clip(int& x, int& y, int& w, int& h, int& skipX, int& skipY) {
    if (w <= 0 || h <= 0) return false;
    touched_ = touched_.Union(IntRect{x, y, w, h}.Intersection({0, 0, width_, height_}));
    skipX = std::max(0, clip_.x - x);
    skipY = std::max(0, clip_.y - y);
    x += skipX, w -= skipX;
    y += skipY, h -= skipY;
    w = std::min(w, clip_.right() - x);
    h = std::min(h, clip_.bottom() - y);
    return w > 0 && h > 0;
}

void SoftCanvas::ClearNow() {
    pendingClear_ = false;
    const uint32_t v = Pack(clearColor_);
    for (int y = pendingTop_; y < pendingBottom_; ++y) std::fill_n(row(y) + clip_.x, clip_.w, v);
}

void SoftCanvas::Fill(int x, int y, int w, int h, SoftColor c) {
    int sx, sy;
    if (c.a == 0 || !Clip(x, y, w, h, sx, sy)) return;
    if (pendingClear_) {
        const bool across = c.a == 255 && x == clip_.x && w == clip_.w;
        if (across && y <= pendingTop_ && y + h >= pendingBottom_) pendingClear_ = false;
        else if (across && y <= pendingTop_ && y + h > pendingTop_) pendingTop_ = y + h;
        else if (across && y < pendingBottom_ && y + h >= pendingBottom_) pendingBottom_ = y;
        else SettleClear(y, y + h);
        if (pendingTop_ >= pendingBottom_) pendingClear_ = false;
    }
    const uint32_t v = Pack(c);
    if (c.a == 255) {
        for (int j = 0; j < h; ++j) std::fill_n(row(y + j) + x, w, v);
        return;
    }
    const uint32_t rb = v & 0x00FF00FFu, g = v & 0x0000FF00u, a = Weight(255, c.a);
    for (int j = 0; j < h; ++j) MixSpan(row(y + j) + x, w, rb, g, a);
}

void SoftCanvas::BlendMask(int x, int y, int w, int h, MaskView mask, SoftColor c) {
    int sx, sy;
    if (c.a == 0 || !Clip(x, y, w, h, sx, sy)) return;
    SettleClear(y, y + h);
    const uint32_t v = Pack(c);
    const uint32_t rb = v & 0x00FF00FFu, g = v & 0x0000FF00u, alpha = c.a;
    const uint32_t full = Weight(255, alpha);
    for (int j = 0; j < h; ++j) {
        const uint8_t* m = mask.data + static_cast<long>(j + sy) * mask.strideY + static_cast<long>(sx) * mask.strideX;
        uint32_t* d = row(y + j) + x;
        if (mask.strideX == 0) {  // one coverage for the whole span
            const uint32_t cover = *m;
            if (cover == 0) continue;
            if (cover == 255 && alpha == 255) {
                std::fill_n(d, w, v);
                continue;
            }
            MixSpan(d, w, rb, g, Weight(cover, alpha));
            continue;
        }
        // The fully covered run of this mask row, in this span's pixels,
        // inside the part of it that holds anything.
        int live0 = 0, live1 = w, solid0 = 0, solid1 = 0;
        if (mask.strideX == 1 && !plain_ && (mask.solidBegin || mask.liveBegin)) {
            const long maskRow = mask.row0 + (mask.strideY == 0 ? 0 : j + sy);
            const int first = mask.col0 + sx;  // mask column of d[0]
            if (mask.liveBegin) {
                live0 = std::clamp(mask.liveBegin[maskRow] - first, 0, w);
                live1 = std::clamp(mask.liveEnd[maskRow] - first, live0, w);
            }
            if (mask.solidBegin) {
                solid0 = std::clamp(mask.solidBegin[maskRow] - first, live0, live1);
                solid1 = std::clamp(mask.solidEnd[maskRow] - first, solid0, live1);
            }
        }
        // Texel by texel; runs of uncovered texels are passed over eight at
        // a time, and runs of fully covered ones blended as one span.
        const bool runs = mask.strideX == 1 && !plain_;
        auto edge = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const uint32_t cover = m[static_cast<long>(i) * mask.strideX];
                uint64_t eight = 0;
                if (cover == 0) {
                    while (runs && i + 9 <= to && (std::memcpy(&eight, m + i + 1, 8), eight == 0)) i += 8;
                    continue;
                }
                if (cover == 255 && runs) {
                    int end = i + 1;
                    while (end + 8 <= to && (std::memcpy(&eight, m + end, 8), eight == ~uint64_t{0})) end += 8;
                    while (end < to && m[end] == 255) ++end;
                    if (end - i >= 4) {
                        if (alpha == 255) std::fill(d + i, d + end, v);
                        else MixSpan(d + i, end - i, rb, g, full);
                        i = end - 1;
                        continue;
                    }
                }
                if (cover == 255 && alpha == 255) {
                    d[i] = v;
                    continue;
                }
                d[i] = Mix(d[i], rb, g, Weight(cover, alpha));
            }
        };
        if (solid1 <= solid0) {
            edge(live0, live1);
            continue;
        }
        edge(live0, solid0);
        if (alpha == 255) std::fill(d + solid0, d + solid1, v);
        else MixSpan(d + solid0, solid1 - solid0, rb, g, full);
        edge(solid1, live1);
    }
}

void SoftCanvas::BlitImage(const uint32_t* image, int imagePitch, int sx0, int sy0, int sw, int sh, int x, int y,
                           int w, int h, SoftColor c, bool opaque) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || c.a == 0) return;
    int skipX, skipY;
    const int fullW = w, fullH = h;
    if (!Clip(x, y, w, h, skipX, skipY)) return;
    SettleClear(y, y + h);
    const bool plain = opaque && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255;
    // The picture column of each pixel column, worked out once.
    columns_.resize(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) columns_[static_cast<size_t>(i)] = sx0 + static_cast<int>((static_cast<long>(i + skipX) * sw) / fullW);
    const int* col = columns_.data();
    int lastSource = -1;
    for (int j = 0; j < h; ++j) {
        const int syy = sy0 + static_cast<int>((static_cast<long>(j + skipY) * sh) / fullH);
        const uint32_t* srow = image + static_cast<long>(syy) * imagePitch;
        uint32_t* d = row(y + j) + x;
        if (plain) {
            // A stretched picture repeats its rows: a row like the last is copied.
            if (syy == lastSource && !plain_) std::copy_n(row(y + j - 1) + x, w, d);
            else
                for (int i = 0; i < w; ++i) d[i] = srow[col[i]] | 0xFF000000u;
            lastSource = syy;
            continue;
        }
        for (int i = 0; i < w; ++i) BlendTinted(d[i], srow[col[i]], c);
    }
}

// The pixels a w x h box centred on (cx, cy) and turned by `degrees` can
// reach: recorded as touched, then cut to the clip (the clear below it
// settled); the cosine and sine map a pixel back into the box's frame.
SoftCanvas::RotatedBox SoftCanvas::BeginRotated(float cx, float cy, float w, float h, float degrees) {
    RotatedBox b;
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    b.cs = std::cos(rad);
    b.sn = std::sin(rad);
    const float ex = std::fabs(w / 2 * b.cs) + std::fabs(h / 2 * b.sn), ey = std::fabs(w / 2 * b.sn) + std::fabs(h / 2 * b.cs);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - ex))), x1 = std::min(width_, static_cast<int>(std::ceil(cx + ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ey))), y1 = std::min(height_, static_cast<int>(std::ceil(cy + ey)));
    touched_ = touched_.Union(IntRect{x0, y0, x1 - x0, y1 - y0});
    b.x0 = std::max(x0, clip_.x);
    b.x1 = std::min(x1, clip_.right());
    b.y0 = std::max(y0, clip_.y);
    b.y1 = std::min(y1, clip_.bottom());
    if (!b.empty()) SettleClear(b.y0, b.y1);
    return b;
}

void SoftCanvas::BlitImageRotated(const uint32_t* image, int imagePitch, int iw, int ih, float cx, float cy, float w,
                                  float h, float degrees, SoftColor c, float sweep) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    const RotatedBox box = BeginRotated(cx, cy, w, h, degrees);
    if (box.empty()) return;
    const float cs = box.cs, sn = box.sn;
    const int cx0 = box.x0, cx1 = box.x1, cy0 = box.y0, cy1 = box.y1;
    for (int y = cy0; y < cy1; ++y) {
        uint32_t* d = row(y);
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = cx0; x < cx1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float lx = px * cs - py * sn, ly = px * sn + py * cs;  // back into the picture's frame
            const float u = (lx / w + 0.5f) * static_cast<float>(iw), v = (ly / h + 0.5f) * static_cast<float>(ih);
            if (u < 0 || v < 0 || u >= static_cast<float>(iw) || v >= static_cast<float>(ih)) continue;
            if (sweep < 2 * std::numbers::pi_v<float>) {
                float angle = std::atan2(lx, -ly);
                if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
                if (angle > sweep) continue;
            }
            const uint32_t s = image[static_cast<long>(v) * imagePitch + static_cast<long>(u)];
            BlendTinted(d[x], s, c);
        }
    }
}

void SoftCanvas::BlendMaskRotated(const uint8_t* mask, int mw, int mh, float cx, float cy, float w, float h,
                                  float degrees, SoftColor c) {
    if (w <= 0 || h <= 0 || c.a == 0 || mw <= 0 || mh <= 0) return;
    const RotatedBox box = BeginRotated(cx, cy, w, h, degrees);
    if (box.empty()) return;
    const float cs = box.cs, sn = box.sn;
    const int cx0 = box.x0, cx1 = box.x1, cy0 = box.y0, cy1 = box.y1;
    const uint32_t v = Pack(c), rb = v & 0x00FF00FFu, g = v & 0x0000FF00u;
    auto at = [&](int x, int y) -> float {
        return x < 0 || y < 0 || x >= mw || y >= mh ? 0.f : static_cast<float>(mask[static_cast<long>(y) * mw + x]);
    };
    for (int y = cy0; y < cy1; ++y) {
        uint32_t* d = row(y);
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = cx0; x < cx1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float lx = px * cs - py * sn, ly = px * sn + py * cs;
            const float u = (lx / w + 0.5f) * static_cast<float>(mw) - 0.5f;
            const float t = (ly / h + 0.5f) * static_cast<float>(mh) - 0.5f;
            if (u < -1 || t < -1 || u > static_cast<float>(mw) || t > static_cast<float>(mh)) continue;
            const int iu = static_cast<int>(std::floor(u)), it = static_cast<int>(std::floor(t));
            const float fu = u - static_cast<float>(iu), ft = t - static_cast<float>(it);
            const float top = at(iu, it) + (at(iu + 1, it) - at(iu, it)) * fu;
            const float bottom = at(iu, it + 1) + (at(iu + 1, it + 1) - at(iu, it + 1)) * fu;
            const auto cover = static_cast<uint32_t>(top + (bottom - top) * ft + 0.5f);
            if (cover == 0) continue;
            d[x] = Mix(d[x], rb, g, Weight(std::min(cover, 255u), c.a));
        }
    }
}

}  // namespace engine
