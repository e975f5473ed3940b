/*
 * Draws fills, coverage masks and pictures into the bound pixel buffer, leaving the top byte of
 * each written pixel at 0xFF. Upright shapes are cut to the canvas by Clip, while the rotated ones
 * walk a bounding box and map each pixel centre back into the source. Blended pixels get a 0..256
 * factor from Weight and are combined by Mix. A clear is only recorded until something is drawn,
 * so Bind must come before drawing, and Finish after it in case nothing settled the clear.
 */
#include "engine/sdl/SoftCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

inline uint32_t Pack(SoftColor c) {
    return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// dst + (src - dst) * a / 256 on the red and blue pair and on green; a in 0..256.
inline uint32_t Mix(uint32_t dst, uint32_t srcRB, uint32_t srcG, uint32_t a) {
    // The two weights add up to 256, so a channel reaches at most 255 * 256 and never spills into
    // its neighbour; this is what lets red and blue share one multiplication. With dst 100, src
    // 200 and a 128 the result is 150.
    const uint32_t na = 256 - a;
    const uint32_t rb = ((srcRB * a + (dst & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu;
    const uint32_t g = ((srcG * a + (dst & 0x0000FF00u) * na) >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
}

// 0..255 times 0..255 to 0..256.
inline uint32_t Weight(uint32_t coverage, uint32_t alpha) {
    const uint32_t v = coverage * alpha + 128;
    const uint32_t a = (v + (v >> 8)) >> 8;  // / 255
    // Adds one from 128 up, so 255 becomes 256 and full weight replaces the destination exactly,
    // while 0 stays 0.
    return a + (a >> 7);
}

// Blends an image pixel (ARGB, its alpha as coverage) tinted by the colour.
inline void BlendTinted(uint32_t& dst, uint32_t src, SoftColor c) {
    const uint32_t sa = src >> 24;
    if (sa == 0) return;
    // Each channel is multiplied and divided by 255 with rounding, so a tint of 255 leaves it
    // unchanged.
    const uint32_t r = (((src >> 16) & 0xFF) * c.r + 127) / 255, g = (((src >> 8) & 0xFF) * c.g + 127) / 255,
                   b = ((src & 0xFF) * c.b + 127) / 255;
    dst = Mix(dst, (r << 16) | b, g << 8, Weight(sa, c.a));
}

}  // namespace

// Cuts the rectangle in place and reports in skipX and skipY how many leading columns and rows
// were lost, so callers can start that far into their source. On a canvas 5 wide, x = -3 and w =
// 10 become x = 0, w = 5 and skipX = 3. False means nothing is left to draw, though the arguments
// have already changed.
bool SoftCanvas::Clip(int& x, int& y, int& w, int& h, int& skipX, int& skipY) const {
    skipX = std::max(0, -x);
    skipY = std::max(0, -y);
    x += skipX, w -= skipX;
    y += skipY, h -= skipY;
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    return w > 0 && h > 0;
}

void SoftCanvas::ClearNow() {
    pendingClear_ = false;
    const uint32_t v = Pack(clearColor_);
    // Goes row by row because the pitch may be larger than the width.
    for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, v);
}

void SoftCanvas::Fill(int x, int y, int w, int h, SoftColor c) {
    int sx, sy;
    if (c.a == 0 || !Clip(x, y, w, h, sx, sy)) return;
    // Only an opaque fill of the whole canvas may replace the waiting clear; a translucent or
    // smaller one still needs the cleared pixels beneath or around it.
    if (pendingClear_ && !(c.a == 255 && x == 0 && y == 0 && w == width_ && h == height_)) ClearNow();
    pendingClear_ = false;
    const uint32_t v = Pack(c);
    if (c.a == 255) {
        for (int j = 0; j < h; ++j) std::fill_n(row(y + j) + x, w, v);
        return;
    }
    // Coverage is full everywhere, so a single weight serves the whole rectangle.
    const uint32_t rb = v & 0x00FF00FFu, g = v & 0x0000FF00u, a = Weight(255, c.a);
    for (int j = 0; j < h; ++j) {
        uint32_t* d = row(y + j) + x;
        for (int i = 0; i < w; ++i) d[i] = Mix(d[i], rb, g, a);
    }
}

void SoftCanvas::BlendMask(int x, int y, int w, int h, MaskView mask, SoftColor c) {
    int sx, sy;
    if (c.a == 0 || !Clip(x, y, w, h, sx, sy)) return;
    SettleClear();
    const uint32_t v = Pack(c);
    const uint32_t rb = v & 0x00FF00FFu, g = v & 0x0000FF00u, alpha = c.a;
    for (int j = 0; j < h; ++j) {
        // The skipped rows and columns move the start into the mask, so a piece cut at the left or
        // top still shows its right part. A stride of 0 cancels its own term.
        const uint8_t* m = mask.data + static_cast<long>(j + sy) * mask.strideY + static_cast<long>(sx) * mask.strideX;
        uint32_t* d = row(y + j) + x;
        if (mask.strideX == 0) {  // one coverage for the whole span
            const uint32_t cover = *m;
            if (cover == 0) continue;
            if (cover == 255 && alpha == 255) {
                std::fill_n(d, w, v);
                continue;
            }
            const uint32_t a = Weight(cover, alpha);
            for (int i = 0; i < w; ++i) d[i] = Mix(d[i], rb, g, a);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            const uint32_t cover = m[static_cast<long>(i) * mask.strideX];
            if (cover == 0) continue;
            if (cover == 255 && alpha == 255) {
                d[i] = v;
                continue;
            }
            d[i] = Mix(d[i], rb, g, Weight(cover, alpha));
        }
    }
}

void SoftCanvas::BlitImage(const uint32_t* image, int imagePitch, int sx0, int sy0, int sw, int sh, int x, int y,
                           int w, int h, SoftColor c, bool opaque) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || c.a == 0) return;
    int skipX, skipY;
    // Scaling goes by the size before clipping; otherwise a picture partly off the canvas would be
    // squeezed into the visible part.
    const int fullW = w, fullH = h;
    if (!Clip(x, y, w, h, skipX, skipY)) return;
    SettleClear();
    // An opaque picture with a plain white tint needs no blending: its pixels are copied and their
    // alpha is ignored.
    const bool plain = opaque && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255;
    for (int j = 0; j < h; ++j) {
        // Drawing 4 source rows over 8 reads rows 0, 0, 1, 1, 2, 2, 3, 3. Since j + skipY stays
        // below fullH, the row stays inside the region.
        const int syy = sy0 + static_cast<int>((static_cast<long>(j + skipY) * sh) / fullH);
        const uint32_t* srow = image + static_cast<long>(syy) * imagePitch;
        uint32_t* d = row(y + j) + x;
        for (int i = 0; i < w; ++i) {
            const uint32_t s = srow[sx0 + static_cast<int>((static_cast<long>(i + skipX) * sw) / fullW)];
            if (plain) {
                d[i] = s | 0xFF000000u;
                continue;
            }
            BlendTinted(d[i], s, c);
        }
    }
}

void SoftCanvas::BlitImageRotated(const uint32_t* image, int imagePitch, int iw, int ih, float cx, float cy, float w,
                                  float h, float degrees, SoftColor c, float sweep) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    SettleClear();
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Half the width and height of the upright box around the turned one: 40 x 20 at 90 degrees
    // gives about 10 and 20. Cutting the loop bounds to the canvas keeps every write inside it.
    const float ex = std::fabs(w / 2 * cs) + std::fabs(h / 2 * sn), ey = std::fabs(w / 2 * sn) + std::fabs(h / 2 * cs);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - ex))), x1 = std::min(width_, static_cast<int>(std::ceil(cx + ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ey))), y1 = std::min(height_, static_cast<int>(std::ceil(cy + ey)));
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = row(y);
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float lx = px * cs - py * sn, ly = px * sn + py * cs;  // back into the picture's frame
            const float u = (lx / w + 0.5f) * static_cast<float>(iw), v = (ly / h + 0.5f) * static_cast<float>(ih);
            // The corners of the bounding box lie outside the turned picture. Skipping them also
            // keeps the image index in range, and u and v are not negative when the cast truncates
            // them.
            if (u < 0 || v < 0 || u >= static_cast<float>(iw) || v >= static_cast<float>(ih)) continue;
            if (sweep < 2 * std::numbers::pi_v<float>) {
                // The angle runs clockwise from the picture's own top, so straight right is pi /
                // 2. It is measured after turning back, which makes the sector rotate with the
                // picture.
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
    SettleClear();
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float ex = std::fabs(w / 2 * cs) + std::fabs(h / 2 * sn), ey = std::fabs(w / 2 * sn) + std::fabs(h / 2 * cs);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - ex))), x1 = std::min(width_, static_cast<int>(std::ceil(cx + ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ey))), y1 = std::min(height_, static_cast<int>(std::ceil(cy + ey)));
    const uint32_t v = Pack(c), rb = v & 0x00FF00FFu, g = v & 0x0000FF00u;
    auto at = [&](int x, int y) -> float {
        // Texels outside the mask read as 0, so the bilinear samples below need no bounds checks
        // and edges fade out. Rows are mw bytes apart, with no padding.
        return x < 0 || y < 0 || x >= mw || y >= mh ? 0.f : static_cast<float>(mask[static_cast<long>(y) * mw + x]);
    };
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = row(y);
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float lx = px * cs - py * sn, ly = px * sn + py * cs;
            // The half taken off puts whole numbers on texel centres: a 4 wide mask in an upright
            // 4 wide box gives u = 0 at its first pixel centre.
            const float u = (lx / w + 0.5f) * static_cast<float>(mw) - 0.5f;
            const float t = (ly / h + 0.5f) * static_cast<float>(mh) - 0.5f;
            if (u < -1 || t < -1 || u > static_cast<float>(mw) || t > static_cast<float>(mh)) continue;
            // u and t can be slightly negative here. A plain cast would turn -0.3 into 0 and make
            // the fraction negative; floor gives -1 and 0.7.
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
