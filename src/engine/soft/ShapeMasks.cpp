#include "engine/soft/ShapeMasks.h"

#include <algorithm>
#include <array>

namespace engine::shapes {

bool Upright(float degrees) { return std::fabs(std::remainder(degrees, 360.f)) < 0.01f; }

uint64_t MaskSpec::key() const {
    return (static_cast<uint64_t>(std::lround(box * kQuantum)) << 42) |
           (static_cast<uint64_t>(std::lround(radius * kQuantum)) << 21) |
           static_cast<uint64_t>(std::lround(thickness * kQuantum));
}

MaskSpec DiscSpec(float radius, float thickness) {
    radius = std::max(0.5f, Quantize(radius));
    return {radius, radius, Quantize(thickness), static_cast<int>(std::ceil(radius)) + 1};
}

MaskSpec NineSliceSpec(float radius, float thickness) {
    radius = Quantize(radius);
    thickness = Quantize(thickness);
    const int half = static_cast<int>(std::ceil(std::max(radius, thickness))) + 3;
    return {static_cast<float>(half - 1), radius, thickness, half};
}

namespace {

// lround(cover * 255) for a cover in [0, 1], without the library call: x +
// 0.5 rounds up to a whole number it should not reach only below 0.5.
uint8_t CoverByte(float cover) {
    const float x = cover * 255.f;
    return x < 0.5f ? 0 : static_cast<uint8_t>(x + 0.5f);
}

}  // namespace

void BuildCoverage(const MaskSpec& spec, CoverageMask& made) {
    const int half = spec.half, size = half * 2;
    made.half = half;
    made.mask.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    made.solidBegin.assign(static_cast<size_t>(size), 0);
    made.solidEnd.assign(static_cast<size_t>(size), 0);
    made.liveBegin.assign(static_cast<size_t>(size), 0);
    made.liveEnd.assign(static_cast<size_t>(size), 0);
    const float inner = spec.box - spec.radius;
    // One quadrant is worked out and mirrored. Along a row of it the signed
    // distance to the edge falls towards the middle (every step of it is a
    // rounded operation that keeps order), so each row is: nothing, the
    // outer edge, fully covered, then for a border its inner edge and the
    // hole; where those parts begin is found by halving, and only the edges
    // are worked out texel by texel.
    for (int y = 0; y < half; ++y) {
        const float py = std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(half));
        const float qy = py - inner, oy = std::max(qy, 0.f);
        auto distance = [&](int x) {
            const float px = std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(half));
            const float qx = px - inner;
            const float ox = std::max(qx, 0.f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - spec.radius;
        };
        auto cover = [&](int x) {
            const float d = distance(x);
            float c = std::clamp(0.5f - d, 0.f, 1.f);
            if (spec.thickness > 0) c = std::min(c, std::clamp(d + spec.thickness + 0.5f, 0.f, 1.f));
            return CoverByte(c);
        };
        // The first texel of the row's quadrant whose distance is below (or
        // at most) the limit.
        auto first = [&](float limit, bool orEqual) {
            int lo = 0, hi = half;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                const float d = distance(mid);
                if (orEqual ? d <= limit : d < limit) hi = mid;
                else lo = mid + 1;
            }
            return lo;
        };
        const int reached = first(0.5f, false);  // before it: nothing
        const int whole = first(-0.5f, true);    // from it the outer edge covers fully
        int solidTo = half, hole = half;         // the inner edge, and nothing from the hole on
        if (spec.thickness > 0) {
            solidTo = first(0.5f - spec.thickness, false);
            hole = first(-spec.thickness - 0.5f, true);
        }
        // The row's left half and its mirror; what lies before `reached`
        // and from `hole` on stays 0.
        uint8_t* row = made.mask.data() + static_cast<size_t>(y) * static_cast<size_t>(size);
        auto work = [&](int from, int to) {
            for (int x = from; x < to; ++x) row[x] = row[size - 1 - x] = cover(x);
        };
        if (whole < solidTo) {
            work(reached, whole);
            std::fill(row + whole, row + solidTo, uint8_t{255});
            std::fill(row + size - solidTo, row + size - whole, uint8_t{255});
            work(solidTo, hole);
        } else {
            work(reached, hole);
        }
        if (reached < half) {
            for (const int r : {y, size - 1 - y}) {
                made.liveBegin[static_cast<size_t>(r)] = reached;
                made.liveEnd[static_cast<size_t>(r)] = size - reached;
            }
        }
        std::copy_n(row, size, made.mask.data() + static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size));
        // The widest run of full coverage: the row's first run reaches past
        // the middle to its mirror, or there are two (rings), and neither
        // is kept (their rows go texel by texel); a short one is not kept.
        int begin = reached;
        while (begin < half && row[begin] != 255) ++begin;
        int run = begin;
        while (run < half && row[run] == 255) run = run >= whole && run < solidTo ? solidTo : run + 1;
        if (begin < half && run == half && size - 2 * begin >= 8) {
            for (const int r : {y, size - 1 - y}) {
                made.solidBegin[static_cast<size_t>(r)] = begin;
                made.solidEnd[static_cast<size_t>(r)] = size - begin;
            }
        }
    }
}

Outline ResolveOutline(const ShapeDraw& s, float w, float h) {
    const float smaller = std::min(w, h);
    const float border = !s.outline ? 0 : s.outlineWidth > 0 ? s.outlineWidth : s.cornerRadius;
    Outline o;
    switch (s.shape) {
        case Shape::Rect:
            o.thickness = border;
            break;
        case Shape::RoundedRect:
            o.radius = s.cornerRadius;
            o.thickness = border;
            break;
        case Shape::Circle:
            o.disc = true;
            o.thickness = border;
            break;
        case Shape::Ring:
            o.disc = true;
            o.thickness = s.cornerRadius > 0 ? s.cornerRadius : smaller / 10;
            break;
    }
    o.radius = std::clamp(o.radius, 0.f, smaller / 2);
    if (o.thickness >= smaller / 2 - 0.25f) o.thickness = 0;  // no hole left
    o.thickness = std::max(0.f, o.thickness);
    return o;
}

void NinePieces(std::vector<Piece>& pieces, float bx0, float by0, float bx1, float by1, int half, bool filled,
                bool whole) {
    pieces.clear();
    struct Span {
        float a, b, ta, tb;
    };
    auto spans = [&](float lo, float hi, std::array<Span, 3>& out) {
        const float total = hi - lo + 2;  // with the 1-pixel margin on both sides
        float first = std::min<float>(static_cast<float>(half), total / 2);
        if (whole) first = std::floor(first);
        const float last = std::min<float>(static_cast<float>(half), total - first);
        const float mid = static_cast<float>(half) - 0.5f;
        const float size = static_cast<float>(2 * half);
        out[0] = {lo - 1, lo - 1 + first, 0, first};
        out[1] = {lo - 1 + first, hi + 1 - last, mid, mid};
        out[2] = {hi + 1 - last, hi + 1, size - last, size};
    };
    std::array<Span, 3> cols, rows;
    spans(bx0, bx1, cols);
    spans(by0, by1, rows);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Span& c = cols[static_cast<size_t>(i)];
            const Span& rw = rows[static_cast<size_t>(j)];
            if (c.b - c.a <= 0.001f || rw.b - rw.a <= 0.001f) continue;
            const bool middle = i == 1 && j == 1;
            if (middle && !filled) continue;
            pieces.push_back({c.a, rw.a, c.b, rw.b, c.ta, rw.ta, c.tb, rw.tb, middle});
        }
}

void CropPieces(std::vector<Piece>& pieces, float cx0, float cy0, float cx1, float cy1) {
    std::erase_if(pieces, [&](Piece& p) {
        const float nx0 = std::max(p.x0, cx0), nx1 = std::min(p.x1, cx1);
        const float ny0 = std::max(p.y0, cy0), ny1 = std::min(p.y1, cy1);
        if (nx1 - nx0 <= 0.001f || ny1 - ny0 <= 0.001f) return true;
        auto remap = [](float v, float a, float b, float ta, float tb) {
            return b - a > 0 ? ta + (v - a) / (b - a) * (tb - ta) : ta;
        };
        const float u0 = remap(nx0, p.x0, p.x1, p.u0, p.u1), u1 = remap(nx1, p.x0, p.x1, p.u0, p.u1);
        const float v0 = remap(ny0, p.y0, p.y1, p.v0, p.v1), v1 = remap(ny1, p.y0, p.y1, p.v0, p.v1);
        p = {nx0, ny0, nx1, ny1, u0, v0, u1, v1, p.solid};
        return false;
    });
}

void CropToFill(std::vector<Piece>& pieces, FillMethod fill, float amount, float x0, float y0, float x1, float y1) {
    if (fill == FillMethod::Horizontal)
        CropPieces(pieces, -1e9f, -1e9f, std::round(x0 + (x1 - x0) * amount), 1e9f);
    if (fill == FillMethod::Vertical) CropPieces(pieces, -1e9f, std::round(y1 - (y1 - y0) * amount), 1e9f, 1e9f);
}

}  // namespace engine::shapes
