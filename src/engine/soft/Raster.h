// Exact coverage rasterisation on the CPU, for the software renderer's
// harder cases: turned shapes, radial fills, ellipses and thick lines. Each
// pixel's coverage comes from its signed distance to the shape's edge.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Backend.h"

namespace engine::raster {

struct ShapeParams {
    float halfWidth = 0, halfHeight = 0;
    float radius = 0;     // corner radius of a box
    float thickness = 0;  // border width; 0: filled
    bool ellipse = false;
    float rotation = 0;   // degrees, counter-clockwise on screen
    FillMethod fill = FillMethod::None;
    float amount = 1;
};

// Coverage 0..255 per pixel of the rectangle at (x, y), w x h, row by row.
struct Mask {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> cover;
};

// A line's mask, with what each row holds: every covered pixel of row j
// lies in columns [liveBegin[j], liveEnd[j]), and columns [solidBegin[j],
// solidEnd[j]) are fully covered (columns of the mask, from 0).
struct LineMask : Mask {
    std::vector<int32_t> liveBegin, liveEnd, solidBegin, solidEnd;
};

// The shape centred at (cx, cy).
void RasterizeShape(const ShapeParams& shape, float cx, float cy, Mask& out);

// A line of the given width through the points, with round joins and caps,
// cut to the clip rectangle. Overlapping parts are covered once. Each row
// is worked out only where the line can reach it, found from its
// segments' geometry, and what the line surely covers whole is filled
// without a test.
void RasterizePolyline(const std::vector<Vec2>& points, float width, int clipX, int clipY, int clipW, int clipH,
                       LineMask& out);

}  // namespace engine::raster
