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

void BuildCoverage(const MaskSpec& spec, CoverageMask& made) {
    const int half = spec.half, size = half * 2;
    made.half = half;
    made.mask.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    const float inner = spec.box - spec.radius;
    // One quadrant is computed and mirrored.
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const float px = std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(half));
            const float py = std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(half));
            const float qx = px - inner, qy = py - inner;
            const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - spec.radius;
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (spec.thickness > 0) cover = std::min(cover, std::clamp(d + spec.thickness + 0.5f, 0.f, 1.f));
            const auto v = static_cast<uint8_t>(std::lround(cover * 255.f));
            const int mx = size - 1 - x, my = size - 1 - y;
            made.mask[static_cast<size_t>(y * size + x)] = v;
            made.mask[static_cast<size_t>(y * size + mx)] = v;
            made.mask[static_cast<size_t>(my * size + x)] = v;
            made.mask[static_cast<size_t>(my * size + mx)] = v;
        }
    // The widest run of full coverage per row; rings have two, and keep
    // neither (their rows go texel by texel).
    made.solidBegin.assign(static_cast<size_t>(size), 0);
    made.solidEnd.assign(static_cast<size_t>(size), 0);
    for (int y = 0; y < size; ++y) {
        const uint8_t* row = made.mask.data() + static_cast<size_t>(y) * static_cast<size_t>(size);
        int begin = 0;
        while (begin < size && row[begin] != 255) ++begin;
        int end = begin;
        while (end < size && row[end] == 255) ++end;
        int rest = end;
        while (rest < size && row[rest] != 255) ++rest;
        if (rest < size || end - begin < 8) begin = end = 0;  // a second run, or too short to matter
        made.solidBegin[static_cast<size_t>(y)] = begin;
        made.solidEnd[static_cast<size_t>(y)] = end;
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
