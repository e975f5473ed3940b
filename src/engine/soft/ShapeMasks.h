// Coverage masks and the pieces cut from them, shared by every renderer.
//
// A shape's edge comes from a coverage mask: the exact area of the shape in
// each pixel, one mask per corner radius and border thickness, quantised to
// a quarter pixel. A rounded rectangle of any size is nine pieces of such a
// mask (corners 1:1, edges stretched along their length, the middle solid),
// a circle or ring is one piece; the colour is applied when drawing, so one
// mask serves every colour.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Backend.h"

namespace engine::shapes {

constexpr float kQuantum = 4;  // radii and thicknesses in quarter pixels

inline float Quantize(float v) { return std::round(v * kQuantum) / kQuantum; }
bool Upright(float degrees);

// A rectangle in screen pixels and the texel rectangle it shows. A piece
// stretched along an axis has u0 == u1 (or v0 == v1) at a texel centre.
struct Piece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    bool solid = false;
};

// Which mask a shape needs: a rounded box of half-extent `box` with the
// corner radius and border thickness (0: filled), in a square of 2 * half.
struct MaskSpec {
    float box = 0, radius = 0, thickness = 0;
    int half = 0;
    uint64_t key() const;
};

// A disc (or ring) of the radius: the box is the circle itself.
MaskSpec DiscSpec(float radius, float thickness);
// The mask for nine pieces: corners of the radius, a border of the
// thickness; the box is larger than its corners so that the middle row
// and column show the straight edges' profile.
MaskSpec NineSliceSpec(float radius, float thickness);

// Row by row, 2 * half square; also, per row, the run [solidBegin,
// solidEnd) of fully covered texels (empty when there is none) and the
// texels [liveBegin, liveEnd) outside which nothing is covered.
struct CoverageMask {
    std::vector<uint8_t> mask;
    std::vector<int32_t> solidBegin, solidEnd, liveBegin, liveEnd;
    int half = 0;
    int size() const { return 2 * half; }
};
void BuildCoverage(const MaskSpec& spec, CoverageMask& out);

// How a shape of w x h pixels is cut: the corner radius, border thickness
// and whether it is a disc, from its kind and the drawn parameters.
struct Outline {
    float radius = 0, thickness = 0;
    bool disc = false;
};
Outline ResolveOutline(const ShapeDraw& s, float w, float h);

// Nine pieces of a mask of the given half size for the box
// [bx0, bx1] x [by0, by1] (the shape's outer edge), whose coverage lies
// 1 pixel inside the mask's border. With `whole` and whole-pixel boxes all
// pieces land on whole pixels too.
void NinePieces(std::vector<Piece>& pieces, float bx0, float by0, float bx1, float by1, int half, bool filled,
                bool whole);
// Cuts the pieces to the upright rectangle, keeping their texel mapping.
void CropPieces(std::vector<Piece>& pieces, float cx0, float cy0, float cx1, float cy1);
// Horizontal fills grow from the left, vertical ones rise from the bottom.
void CropToFill(std::vector<Piece>& pieces, FillMethod fill, float amount, float x0, float y0, float x1, float y1);

}  // namespace engine::shapes
