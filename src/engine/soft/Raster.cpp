#include "engine/soft/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

// Whole pixels below and above a value well inside the int range (without
// the library's rounding calls, which cost more than the rest of a row).
int FloorInt(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}
int CeilInt(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// One segment of a line: its pixels are measured against it by Cover.
struct Segment {
    Vec2 a, b;
    float dx = 0, dy = 0, len2 = 0, inv = 0, len = 0;
    Segment(Vec2 from, Vec2 to) : a(from), b(to), dx(to.x - from.x), dy(to.y - from.y) {
        len2 = dx * dx + dy * dy;
        inv = len2 > 1e-6f ? 1.f / len2 : 0.f;
        len = std::sqrt(len2);
    }
};

// How a line of half width r covers a pixel from its squared distance.
struct Stroke {
    float r = 0, reach = 0, solid = 0;
    explicit Stroke(float half)
        : r(half), reach((half + 0.5f) * (half + 0.5f)), solid(half > 0.5f ? (half - 0.5f) * (half - 0.5f) : -1.f) {}

    // The pixel (x, y) of `cell`, whose centre is py below the segment's
    // start, keeps the larger of its coverage and the segment's.
    void Cover(uint8_t& cell, const Segment& s, int x, float py) const {
        if (cell == 255) return;
        const float px = static_cast<float>(x) + 0.5f - s.a.x;
        const float t = std::clamp((px * s.dx + py * s.dy) * s.inv, 0.f, 1.f);
        const float qx = px - s.dx * t, qy = py - s.dy * t;
        const float d2 = qx * qx + qy * qy;
        if (d2 >= reach) return;
        if (d2 <= solid) {
            cell = 255;
            return;
        }
        const float cover = Saturate(r + 0.5f - std::sqrt(d2));
        const auto v = static_cast<uint8_t>(cover * 255.f + 0.5f);
        if (v > cell) cell = v;
    }
};

// A segment's band: the points whose nearest point of the segment lies
// between its ends, within a radius of it; cut row by row at two radii, an
// outer one, outside which a pixel gets nothing from the band, and an inner
// one, inside which it is covered whole.
struct Band {
    float ax = 0, ay = 0;
    float outer = 0, inner = 0;  // inner <= 0: no middle covered whole
    bool level = false, upright = false;  // dy == 0, dx == 0
    float slope = 0;                      // dx / dy: the band's middle moves this far a row
    float halfOuter = 0, halfInner = 0;   // the band's half width along a row
    float rise = 0, run = 0;              // dy / dx and len2 / dx: where the band's ends cut a row
    float dy = 0, len2 = 0;
    int top = 0, bottom = 0;  // the rows it may reach, [top, bottom)

    Band(const Segment& s, float outerRadius, float innerRadius)
        : ax(s.a.x), ay(s.a.y), outer(outerRadius), inner(innerRadius), dy(s.dy), len2(s.len2) {
        level = s.dy == 0, upright = s.dx == 0;
        if (!level) {
            slope = s.dx / s.dy;
            halfOuter = outer * s.len / std::fabs(s.dy), halfInner = inner * s.len / std::fabs(s.dy);
        }
        if (!upright) rise = s.dy / s.dx, run = s.len2 / s.dx;
        // Its corners are the ends moved by the radius across the segment.
        const float across = outer * std::fabs(s.dx) / s.len;
        top = static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - across)) - 1;
        bottom = static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + across)) + 1;
    }

    // The row y = py within the outer radius, [lo, hi], and within the
    // inner one, [innerLo, innerHi] (empty when innerLo > innerHi); false
    // when the row misses the band.
    bool Cut(float py, float& lo, float& hi, float& innerLo, float& innerHi) const {
        // Between the band's sides, then between its ends.
        const float v = py - ay;
        lo = innerLo = -kFar, hi = innerHi = kFar;
        if (!level) {
            const float middle = ax + v * slope;
            lo = middle - halfOuter, hi = middle + halfOuter;
            innerLo = middle - halfInner, innerHi = middle + halfInner;
        } else if (std::fabs(v) >= outer) {
            return false;
        } else if (std::fabs(v) >= inner) {
            innerLo = kFar, innerHi = -kFar;
        }
        if (!upright) {
            const float t0 = ax - v * rise, t1 = t0 + run;
            const float endLo = std::min(t0, t1), endHi = std::max(t0, t1);
            lo = std::max(lo, endLo), hi = std::min(hi, endHi);
            innerLo = std::max(innerLo, endLo), innerHi = std::min(innerHi, endHi);
        } else if (v * dy < 0 || v * dy > len2) {
            return false;
        }
        if (inner <= 0) innerLo = kFar, innerHi = -kFar;
        return lo < hi;
    }
};

// Where a pixel's nearest point of the line may be one of its points, not
// the inside of a segment: within the radius of the point, past the end of
// the segment before it and short of the start of the segment after it
// (the wedge outside the turn, taken an eighth of a pixel wider, so that a
// pixel at the end of a band, where rounding could put its nearest point in
// either segment, is measured against both). Next to a segment too short
// to have a band, the whole disc, grown to hold that segment.
constexpr float kJointMargin = 0.125f;
struct Joint {
    float vx = 0, vy = 0, radius = 0;
    bool whole = false, before = false, after = false;
    float inX = 0, inY = 0, outX = 0, outY = 0;  // the segments' directions, into and out of the point

    // The stretch [lo, hi] of the row y = py; false when it is empty.
    bool Cut(float py, float& lo, float& hi) const {
        const float v = py - vy, h = radius * radius - v * v;
        if (h <= 0) return false;
        const float s = std::sqrt(h);
        lo = vx - s, hi = vx + s;
        if (whole) return true;
        // Past the end of the segment before: (p - v) . in > -margin.
        if (before) {
            const float c = -kJointMargin - v * inY;
            if (inX > 1e-6f) lo = std::max(lo, vx + c / inX);
            else if (inX < -1e-6f) hi = std::min(hi, vx + c / inX);
            else if (c > kJointMargin) return false;
        }
        // Short of the start of the segment after: (p - v) . out < margin.
        if (after) {
            const float c = kJointMargin - v * outY;
            if (outX > 1e-6f) hi = std::min(hi, vx + c / outX);
            else if (outX < -1e-6f) lo = std::max(lo, vx + c / outX);
            else if (c < -kJointMargin) return false;
        }
        return lo <= hi;
    }
};

}  // namespace

void RasterizePolyline(const std::vector<Vec2>& points, float width, int clipX, int clipY, int clipW, int clipH,
                       LineMask& out) {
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
    const auto rows = static_cast<size_t>(out.h);
    out.cover.assign(static_cast<size_t>(out.w) * rows, 0);
    out.liveBegin.assign(rows, out.w);
    out.liveEnd.assign(rows, 0);
    out.solidBegin.assign(rows, 0);
    out.solidEnd.assign(rows, 0);

    // A pixel is covered by the segment nearest to it: wholly where its
    // centre lies within r - 0.5, partly out to r + 0.5. The nearest point
    // of that segment is either inside it, and the pixel lies in the
    // segment's band, or one of the line's points, and the pixel lies in
    // that point's joint. So each band is measured against its segment and
    // each joint against the segments on either side; a pixel keeps the
    // largest coverage it gets, so overlaps count once. Bands are cut a
    // quarter pixel wider and narrower than those radii, so that rounding
    // in the cut never decides a pixel: the middle is filled, and the two
    // edges are worked out pixel by pixel, except where a middle already
    // covers them.
    const Stroke stroke(r);
    const float outer = r + 0.75f, inner = stroke.solid > 0 ? r - 0.75f : 0.f;
    auto touch = [&](size_t j, int from, int to) {
        out.liveBegin[j] = std::min(out.liveBegin[j], from - x0);
        out.liveEnd[j] = std::max(out.liveEnd[j], to - x0);
    };
    const size_t segments = points.size() == 1 ? 1 : points.size() - 1;
    // A segment shorter than half a pixel has no band of its own: its
    // points' joints are whole discs, grown to hold it.
    auto tiny = [](const Segment& s) { return s.len2 < 0.25f; };
    thread_local std::vector<Segment> line;
    line.clear();
    for (size_t k = 0; k < segments; ++k) line.emplace_back(points[k], points[std::min(k + 1, points.size() - 1)]);

    // Only what reaches the clip is cut (a long line crosses a thin clip
    // with few of its segments).
    auto reaches = [&](float left, float right, float up, float down, float grow) {
        return static_cast<float>(x1) > left - grow && static_cast<float>(x0) < right + grow &&
               static_cast<float>(y1) > up - grow && static_cast<float>(y0) < down + grow;
    };
    for (const Segment& s : line) {
        if (tiny(s) || !reaches(std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x), std::min(s.a.y, s.b.y),
                                std::max(s.a.y, s.b.y), outer + 1))
            continue;
        const Band band(s, outer, inner);
        const int top = std::max(y0, band.top), bottom = std::min(y1, band.bottom);
        for (int y = top; y < bottom; ++y) {
            float lo, hi, innerLo, innerHi;
            if (!band.Cut(static_cast<float>(y) + 0.5f, lo, hi, innerLo, innerHi)) continue;
            // Pixels whose centres x + 0.5 fall in [lo, hi].
            lo = std::max(lo, static_cast<float>(x0 - 1)), hi = std::min(hi, static_cast<float>(x1 + 1));
            const int from = std::max(x0, CeilInt(lo - 0.5f));
            const int to = std::min(x1, FloorInt(hi - 0.5f) + 1);
            if (to <= from) continue;
            int solidFrom = from, solidTo = from;
            if (innerLo < innerHi) {
                innerLo = std::max(innerLo, static_cast<float>(from - 1));
                innerHi = std::min(innerHi, static_cast<float>(to + 1));
                solidFrom = std::clamp(CeilInt(innerLo - 0.5f), from, to);
                solidTo = std::clamp(FloorInt(innerHi - 0.5f) + 1, solidFrom, to);
                if (solidTo == solidFrom) solidFrom = solidTo = from;
            }
            const size_t j = static_cast<size_t>(y - y0);
            uint8_t* row = out.cover.data() + j * static_cast<size_t>(out.w);
            const float py = static_cast<float>(y) + 0.5f - s.a.y;
            for (int x = from; x < solidFrom; ++x) stroke.Cover(row[x - x0], s, x, py);
            for (int x = solidFrom - x0; x < solidTo - x0; ++x) row[x] = 255;
            for (int x = solidTo; x < to; ++x) stroke.Cover(row[x - x0], s, x, py);
            // What the row holds: where anything may be, and one fully
            // covered run (this one, joined to the row's run where they
            // meet, or the longer of the two).
            touch(j, from, to);
            if (solidTo > solidFrom) {
                const int32_t s0 = solidFrom - x0, s1 = solidTo - x0;
                int32_t& b0 = out.solidBegin[j];
                int32_t& b1 = out.solidEnd[j];
                if (b1 <= b0) b0 = s0, b1 = s1;
                else if (s0 <= b1 && s1 >= b0) b0 = std::min(b0, s0), b1 = std::max(b1, s1);
                else if (s1 - s0 > b1 - b0) b0 = s0, b1 = s1;
            }
        }
    }

    for (size_t i = 0; i < points.size(); ++i) {
        const Segment* before = i > 0 ? &line[i - 1] : nullptr;
        const Segment* after = i < segments ? &line[i] : nullptr;
        Joint joint;
        joint.vx = points[i].x, joint.vy = points[i].y;
        joint.radius = outer;
        for (const Segment* s : {before, after})
            if (s && tiny(*s)) joint.whole = true, joint.radius = std::max(joint.radius, outer + s->len);
        if (!reaches(joint.vx, joint.vx, joint.vy, joint.vy, joint.radius + 1)) continue;
        if (!joint.whole) {
            if (before) joint.before = true, joint.inX = before->dx / before->len, joint.inY = before->dy / before->len;
            if (after) joint.after = true, joint.outX = after->dx / after->len, joint.outY = after->dy / after->len;
        }
        const int top = std::max(y0, static_cast<int>(std::floor(joint.vy - joint.radius)));
        const int bottom = std::min(y1, static_cast<int>(std::ceil(joint.vy + joint.radius)) + 1);
        for (int y = top; y < bottom; ++y) {
            float lo, hi;
            const float cy = static_cast<float>(y) + 0.5f;
            if (!joint.Cut(cy, lo, hi)) continue;
            // Pixels whose centres fall in [lo, hi] (the cut is wide enough).
            lo = std::max(lo, static_cast<float>(x0 - 1)), hi = std::min(hi, static_cast<float>(x1 + 1));
            const int from = std::max(x0, CeilInt(lo - 0.5f));
            const int to = std::min(x1, FloorInt(hi - 0.5f) + 1);
            if (to <= from) continue;
            const size_t j = static_cast<size_t>(y - y0);
            uint8_t* row = out.cover.data() + j * static_cast<size_t>(out.w);
            for (const Segment* s : {before, after}) {
                if (!s) continue;
                const float py = cy - s->a.y;
                for (int x = from; x < to; ++x) stroke.Cover(row[x - x0], *s, x, py);
            }
            touch(j, from, to);
        }
    }
    for (size_t j = 0; j < rows; ++j)
        if (out.liveEnd[j] <= out.liveBegin[j]) out.liveBegin[j] = out.liveEnd[j] = 0;
}

}  // namespace engine::raster
