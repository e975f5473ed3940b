#include "engine/soft/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::raster {

namespace {

float Saturate(float v) { return std::clamp(v, 0.f, 1.f); }

uint8_t Byte(float cover) { return static_cast<uint8_t>(cover * 255.f + 0.5f); }

// Signed distance to the edge (negative inside) of a rounded box centred on
// the origin.
float BoxDistance(float x, float y, float hw, float hh, float r) {
    const float qx = std::fabs(x) - (hw - r), qy = std::fabs(y) - (hh - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Approximate signed distance to an ellipse with semi-axes a, b.
float EllipseDistance(float x, float y, float a, float b) {
    const float k0 = std::sqrt((x * x) / (a * a) + (y * y) / (b * b));
    const float k1 = std::sqrt((x * x) / (a * a * a * a) + (y * y) / (b * b * b * b));
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(a, b);
}

// Signed distance of p to the line through the origin in direction d,
// positive on the clockwise side (screen coordinates, y down).
float Side(float dx, float dy, float x, float y) { return dx * y - dy * x; }

// Coverage of the fill's visible part, in the shape's own frame.
float FillCover(const ShapeParams& s, float x, float y) {
    switch (s.fill) {
        case FillMethod::None:
            return 1;
        case FillMethod::Horizontal:
            return Saturate(-s.halfWidth + 2 * s.halfWidth * s.amount - x + 0.5f);
        case FillMethod::Vertical:
            return Saturate(y - (s.halfHeight - 2 * s.halfHeight * s.amount) + 0.5f);
        case FillMethod::Radial: {
            // Clockwise from the top. The ray at angle a points (sin a, -cos a).
            const float sweep = Saturate(s.amount) * 2 * std::numbers::pi_v<float>;
            const float ex = std::sin(sweep), ey = -std::cos(sweep);
            // The start ray points up: its clockwise side is x > 0.
            const float fromStart = x;  // Side(0, -1, x, y)
            const float beforeEnd = -Side(ex, ey, x, y);
            if (sweep <= std::numbers::pi_v<float>) return Saturate(0.5f + std::min(fromStart, beforeEnd));
            // More than half: everything but the wedge from the end back to the start.
            return 1 - Saturate(0.5f + std::min(-beforeEnd, -fromStart));
        }
    }
    return 1;
}

}  // namespace

void RasterizeShape(const ShapeParams& s, float cx, float cy, Mask& out) {
    const float rad = s.rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float ex = std::fabs(s.halfWidth * cs) + std::fabs(s.halfHeight * sn) + 1.5f;
    const float ey = std::fabs(s.halfWidth * sn) + std::fabs(s.halfHeight * cs) + 1.5f;
    out.x = static_cast<int>(std::floor(cx - ex));
    out.y = static_cast<int>(std::floor(cy - ey));
    out.w = static_cast<int>(std::ceil(cx + ex)) - out.x;
    out.h = static_cast<int>(std::ceil(cy + ey)) - out.y;
    out.cover.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    const float r = std::clamp(s.radius, 0.f, std::min(s.halfWidth, s.halfHeight));
    for (int j = 0; j < out.h; ++j) {
        const float py = static_cast<float>(out.y + j) + 0.5f - cy;
        for (int i = 0; i < out.w; ++i) {
            const float px = static_cast<float>(out.x + i) + 0.5f - cx;
            // Into the shape's frame: turn back by the rotation.
            const float x = px * cs - py * sn, y = px * sn + py * cs;
            const float d = s.ellipse ? EllipseDistance(x, y, s.halfWidth, s.halfHeight)
                                      : BoxDistance(x, y, s.halfWidth, s.halfHeight, r);
            float cover = Saturate(0.5f - d);
            if (cover <= 0) continue;
            if (s.thickness > 0) cover = std::min(cover, Saturate(d + s.thickness + 0.5f));
            cover *= FillCover(s, x, y);
            if (cover > 0) out.cover[static_cast<size_t>(j * out.w + i)] = Byte(cover);
        }
    }
}

void RasterizePolyline(const std::vector<Vec2>& points, float width, int clipX, int clipY, int clipW, int clipH,
                       Mask& out) {
    out.w = out.h = 0;
    if (points.empty()) return;
    const float r = width / 2;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(clipX, static_cast<int>(std::floor(minX - r - 1)));
    const int y0 = std::max(clipY, static_cast<int>(std::floor(minY - r - 1)));
    const int x1 = std::min(clipX + clipW, static_cast<int>(std::ceil(maxX + r + 1)));
    const int y1 = std::min(clipY + clipH, static_cast<int>(std::ceil(maxY + r + 1)));
    if (x1 <= x0 || y1 <= y0) return;
    out.x = x0, out.y = y0, out.w = x1 - x0, out.h = y1 - y0;
    out.cover.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);

    // Each segment (a single point is a segment too) covers a capsule; a
    // pixel keeps the largest coverage it gets, so overlaps count once.
    const size_t segments = points.size() == 1 ? 1 : points.size() - 1;
    for (size_t k = 0; k < segments; ++k) {
        const Vec2 a = points[k], b = points[std::min(k + 1, points.size() - 1)];
        const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
        const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
        const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
        const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        const float inv = len2 > 1e-6f ? 1.f / len2 : 0.f;
        const float reach = (r + 0.5f) * (r + 0.5f);
        const float solid = r > 0.5f ? (r - 0.5f) * (r - 0.5f) : -1.f;
        for (int y = sy0; y < sy1; ++y) {
            const float py = static_cast<float>(y) + 0.5f - a.y;
            uint8_t* row = out.cover.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(out.w);
            for (int x = sx0; x < sx1; ++x) {
                const float px = static_cast<float>(x) + 0.5f - a.x;
                const float t = std::clamp((px * dx + py * dy) * inv, 0.f, 1.f);
                const float qx = px - dx * t, qy = py - dy * t;
                const float d2 = qx * qx + qy * qy;
                if (d2 >= reach) continue;
                uint8_t& cell = row[x - x0];
                if (d2 <= solid) {
                    cell = 255;
                    continue;
                }
                const float cover = Saturate(r + 0.5f - std::sqrt(d2));
                const auto v = static_cast<uint8_t>(cover * 255.f + 0.5f);
                if (v > cell) cell = v;
            }
        }
    }
}

}  // namespace engine::raster
