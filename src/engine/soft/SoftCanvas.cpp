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
using Dwords4 = uint32_t __attribute__((vector_size(16)));
using Quads2 = uint64_t __attribute__((vector_size(16)));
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

// Pixels blended towards one colour, each by its own texel's coverage
// times the colour's alpha: Mix's sums pixel by pixel, and a pixel with
// no coverage is left as it is. Texels go eight at a time: none covered,
// nothing to do; all covered by an opaque colour, a fill; otherwise, where
// the processor has vectors, the eight at once in 16-bit lanes (each
// pixel's weight in its lanes, and then each covered pixel made opaque,
// so that an uncovered one keeps its bytes).
class CoverageBlend {
    uint32_t v_, rb_, g_, alpha_;
    bool opaque_;

public:
    explicit CoverageBlend(SoftColor c)
        : v_(Pack(c)), rb_(v_ & 0x00FF00FFu), g_(v_ & 0x0000FF00u), alpha_(c.a), opaque_(c.a == 255) {}

    // Pixels [from, to) of d, texel i of m over pixel i.
    void Run(uint32_t* d, const uint8_t* m, int from, int to) const {
        int i = from;
        for (; i + 8 <= to; i += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, m + i, 8);
            if (eight == 0) continue;
            if (eight == ~uint64_t{0} && opaque_) std::fill_n(d + i, 8, v_);
            else Eight(d + i, eight);
        }
        for (; i < to; ++i) One(d[i], m[i]);
    }

private:
    void One(uint32_t& p, uint32_t cover) const {
        if (cover == 0) return;
        p = cover == 255 && opaque_ ? v_ : Mix(p, rb_, g_, Weight(cover, alpha_));
    }
#ifdef WORDGAME_MIX_VECTORS
    void Eight(uint32_t* d, uint64_t eight) const {
        // Into a register whole: one move, not a store and a wider load.
        const auto cover = reinterpret_cast<Bytes16>(Quads2{eight, 0});
        const Bytes16 zero = {};
        const auto texels = reinterpret_cast<Words8>(
            __builtin_shufflevector(cover, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        const Words8 sum = texels * alphas_ + 128;
        const Words8 a = (sum + (sum >> 8)) >> 8;  // as Weight
        const Words8 weight = a + (a >> 7);
        // 0xFFFF in the upper half of each covered pixel's 32 bits.
        const auto shown = reinterpret_cast<Words8>(texels != 0);
        const Words8 none = {};
        // Each weight in its pixel's four lanes, in the shuffles that the
        // processors have as one instruction (unpacking).
        const auto low = reinterpret_cast<Dwords4>(__builtin_shufflevector(weight, weight, 0, 0, 1, 1, 2, 2, 3, 3));
        const auto high = reinterpret_cast<Dwords4>(__builtin_shufflevector(weight, weight, 4, 4, 5, 5, 6, 6, 7, 7));
        Four(d, reinterpret_cast<Words8>(__builtin_shufflevector(low, low, 0, 0, 1, 1)),
             reinterpret_cast<Words8>(__builtin_shufflevector(low, low, 2, 2, 3, 3)),
             __builtin_shufflevector(none, shown, 0, 8, 1, 9, 2, 10, 3, 11));
        Four(d + 4, reinterpret_cast<Words8>(__builtin_shufflevector(high, high, 0, 0, 1, 1)),
             reinterpret_cast<Words8>(__builtin_shufflevector(high, high, 2, 2, 3, 3)),
             __builtin_shufflevector(none, shown, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    // Pixels 0 and 1 by the lanes of `first`, 2 and 3 by those of
    // `second`; the covered ones made opaque.
    void Four(uint32_t* d, Words8 first, Words8 second, Words8 covered) const {
        const Words8 whole = {256, 256, 256, 256, 256, 256, 256, 256};
        const Bytes16 zero = {};
        Bytes16 v;
        std::memcpy(&v, d, sizeof v);
        auto low = reinterpret_cast<Words8>(
            __builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        auto high = reinterpret_cast<Words8>(
            __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        low = (low * (whole - first) + colour_ * first) >> 8;
        high = (high * (whole - second) + colour_ * second) >> 8;
        const auto lowBytes = reinterpret_cast<Bytes16>(low), highBytes = reinterpret_cast<Bytes16>(high);
        v = __builtin_shufflevector(lowBytes, highBytes, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const Bytes16 opaque = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
        v |= reinterpret_cast<Bytes16>(covered) & opaque;
        std::memcpy(d, &v, sizeof v);
    }
    static Words8 Colour(uint32_t v) {
        const auto b = static_cast<uint16_t>(v & 0xFFu), g = static_cast<uint16_t>((v >> 8) & 0xFFu),
                   r = static_cast<uint16_t>((v >> 16) & 0xFFu);
        return Words8{b, g, r, 0, b, g, r, 0};
    }
    Words8 colour_ = Colour(v_);
    Words8 alphas_ = Words8{} + static_cast<uint16_t>(alpha_);
#else
    void Eight(uint32_t* d, uint64_t eight) const {
        uint8_t m[8];
        std::memcpy(m, &eight, 8);
        for (int k = 0; k < 8; ++k) One(d[k], m[k]);
    }
#endif
};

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

void SoftCanvas::Cover(int x, int y, int w, int h, bool opaque) {
    if (!pendingClear_) return;
    const bool across = opaque && x == clip_.x && w == clip_.w;
    if (across && y <= pendingTop_ && y + h >= pendingBottom_) pendingClear_ = false;
    else if (across && y <= pendingTop_ && y + h > pendingTop_) pendingTop_ = y + h;
    else if (across && y < pendingBottom_ && y + h >= pendingBottom_) pendingBottom_ = y;
    else SettleClear(y, y + h);
    if (pendingTop_ >= pendingBottom_) pendingClear_ = false;
}

void SoftCanvas::Fill(int x, int y, int w, int h, SoftColor c) {
    int sx, sy;
    if (c.a == 0 || !Clip(x, y, w, h, sx, sy)) return;
    Cover(x, y, w, h, c.a == 255);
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
    const CoverageBlend blend(c);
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
        if (plain_ || mask.strideX != 1) {  // texel by texel
            for (int i = 0; i < w; ++i) {
                const uint32_t cover = m[static_cast<long>(i) * mask.strideX];
                if (cover == 0) continue;
                d[i] = cover == 255 && alpha == 255 ? v : Mix(d[i], rb, g, Weight(cover, alpha));
            }
            continue;
        }
        // The fully covered run of this mask row, in this span's pixels,
        // inside the part of it that holds anything.
        int live0 = 0, live1 = w, solid0 = 0, solid1 = 0;
        if (mask.solidBegin || mask.liveBegin) {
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
        if (solid1 <= solid0) {
            blend.Run(d, m, live0, live1);
            continue;
        }
        blend.Run(d, m, live0, solid0);
        if (alpha == 255) std::fill(d + solid0, d + solid1, v);
        else MixSpan(d + solid0, solid1 - solid0, rb, g, full);
        blend.Run(d, m, solid1, live1);
    }
}

void SoftCanvas::BlitImage(const uint32_t* image, int imagePitch, int sx0, int sy0, int sw, int sh, int x, int y,
                           int w, int h, SoftColor c, bool opaque) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || c.a == 0) return;
    int skipX, skipY;
    const int fullW = w, fullH = h;
    if (!Clip(x, y, w, h, skipX, skipY)) return;
    // An opaque picture in full colour leaves nothing of what lies under it.
    Cover(x, y, w, h, opaque && c.a == 255);
    const bool plain = opaque && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255;
    // The picture column of each pixel column, worked out once, and the
    // runs of pixel columns that show the same picture column.
    columns_.resize(static_cast<size_t>(w));
    runs_.clear();
    for (int i = 0; i < w; ++i) {
        const int column = sx0 + static_cast<int>((static_cast<long>(i + skipX) * sw) / fullW);
        columns_[static_cast<size_t>(i)] = column;
        if (i == 0 || column != columns_[static_cast<size_t>(i) - 1]) runs_.push_back({i, column});
    }
    const int* col = columns_.data();
    int lastSource = -1;
    for (int j = 0; j < h; ++j) {
        const int syy = sy0 + static_cast<int>((static_cast<long>(j + skipY) * sh) / fullH);
        const uint32_t* srow = image + static_cast<long>(syy) * imagePitch;
        uint32_t* d = row(y + j) + x;
        if (plain && !plain_) {
            // A stretched picture repeats its rows: a row like the last is
            // copied; and its columns: a run of them is one fill.
            if (syy == lastSource) {
                std::copy_n(row(y + j - 1) + x, w, d);
            } else {
                for (size_t k = 0; k < runs_.size(); ++k) {
                    const int end = k + 1 < runs_.size() ? runs_[k + 1].first : w;
                    std::fill(d + runs_[k].first, d + end, srow[runs_[k].second] | 0xFF000000u);
                }
            }
            lastSource = syy;
            continue;
        }
        if (plain) {
            for (int i = 0; i < w; ++i) d[i] = srow[col[i]] | 0xFF000000u;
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
