// Drawing on an SDL window, with a GPU renderer or in software.
//
// Shapes are cut from coverage masks: the exact area of the shape in each
// pixel, one mask per corner radius and border thickness, quantised to a
// quarter pixel. A rounded rectangle of any size is nine pieces of such a
// mask (corners 1:1, edges stretched along their length, the middle solid),
// a circle or ring is one piece; the colour is applied when drawing, so one
// mask serves every colour.
//
// GPU: masks become white textures with alpha, and every shape is one
// SDL_RenderGeometry call with exact float coordinates, smoothed by the
// texture filter.
//
// Software: SDL's own software renderer blends at several nanoseconds per
// pixel, so this one composites straight into the window's pixels
// (SoftCanvas): pieces land on whole pixels, solid interiors are plain
// stores and only partly covered pixels blend. Turned shapes, radial fills,
// ellipses and lines are rasterised exactly on the CPU (SdlRaster).
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Log.h"
#include "engine/sdl/SdlInternal.h"
#include "engine/sdl/SdlRaster.h"
#include "engine/sdl/SoftCanvas.h"

namespace engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
SoftColor ToSoft(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

// A rectangle in screen pixels and the texel rectangle it shows. A piece
// stretched along an axis has u0 == u1 (or v0 == v1) at a texel centre.
struct Piece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    bool solid = false;
};

struct ClipVertex {
    float x, y, u, v;
};

// A coverage mask of size 2 * half, and its texture on a GPU.
struct Coverage {
    SDL_Texture* texture = nullptr;
    std::vector<uint8_t> mask;
    int half = 0;
    int size() const { return 2 * half; }
};

constexpr float kQuantum = 4;  // radii and thicknesses in quarter pixels

float Quantize(float v) { return std::round(v * kQuantum) / kQuantum; }

bool Upright(float degrees) { return std::fabs(std::remainder(degrees, 360.f)) < 0.01f; }

// White with the coverage as alpha, for a GPU texture.
SDL_Texture* MaskTexture(SDL_Renderer* r, const std::vector<uint8_t>& mask, int w, int h, bool linear) {
    std::vector<Uint32> argb(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) argb[i] = (static_cast<Uint32>(mask[i]) << 24) | 0x00FFFFFFu;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

// Half-plane clip of a convex polygon: keeps the side where f >= 0.
template <class F>
void ClipPolygon(std::vector<ClipVertex>& poly, F f, std::vector<ClipVertex>& scratch) {
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % n];
        const float fa = f(a), fb = f(b);
        if (fa >= 0) scratch.push_back(a);
        if ((fa >= 0) != (fb >= 0)) {
            const float t = fa / (fa - fb);
            scratch.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                               a.v + (b.v - a.v) * t});
        }
    }
    poly.swap(scratch);
}

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* r;
    SdlFonts& fonts;
    std::filesystem::path spriteDir;
    bool software = false;

    // Software output: the window's pixels, or a copy of them when the
    // window's pixel format is not 32-bit XRGB.
    SoftCanvas canvas;
    SDL_Surface* windowSurface = nullptr;
    SDL_Surface* ownSurface = nullptr;

    // The frame being drawn, kept so that a screenshot can draw it again.
    struct Line {
        std::vector<Vec2> points;
        float width;
        Color color;
    };
    enum class Kind { Shape, Text, Line };
    std::vector<std::pair<Kind, size_t>> order;
    std::vector<ShapeDraw> shapes;
    std::vector<TextDraw> texts;
    std::vector<Line> lines;
    int frameWidth = 0, frameHeight = 0;
    Color frameClear;
    bool hasFrame = false;
    bool replaying = false;

    LruCache<uint64_t, Coverage> coverages{384, [](Coverage& c) {
                                               if (c.texture) SDL_DestroyTexture(c.texture);
                                           }};
    struct Raster {
        raster::Mask mask;  // placed relative to the whole-pixel centre
    };
    LruCache<std::string, Raster> rasters{256};
    struct TextImage {
        SDL_Texture* texture = nullptr;  // GPU
        std::vector<uint8_t> mask;       // software
        int w = 0, h = 0;
        bool empty() const { return !texture && mask.empty(); }
    };
    LruCache<std::string, TextImage> textImages{768, [](TextImage& t) {
                                                    if (t.texture) SDL_DestroyTexture(t.texture);
                                                }};
    struct Sprite {
        SDL_Texture* texture = nullptr;  // GPU
        std::vector<uint32_t> pixels;    // software, ARGB
        int w = 0, h = 0;
        bool opaque = false;
        bool loaded = false;
    };
    std::unordered_map<std::string, Sprite> sprites;
    SDL_Texture* scratchTarget = nullptr;  // GPU: translucent lines
    int scratchW = 0, scratchH = 0;

    // Reused buffers.
    std::vector<Piece> pieces;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<ClipVertex> poly, polyScratch, polyHalf;
    raster::Mask lineMask;

    Impl(SDL_Renderer* renderer, SdlFonts& f, std::filesystem::path dir)
        : r(renderer), fonts(f), spriteDir(std::move(dir)) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    ~Impl() {
        coverages.Clear();
        textImages.Clear();
        for (auto& [name, s] : sprites)
            if (s.texture) SDL_DestroyTexture(s.texture);
        if (scratchTarget) SDL_DestroyTexture(scratchTarget);
        if (ownSurface) SDL_FreeSurface(ownSurface);
    }

    // ---- frame ----

    bool BindCanvas() {
        SDL_Window* window = SDL_RenderGetWindow(r);
        windowSurface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!windowSurface) return false;
        const Uint32 format = windowSurface->format->format;
        SDL_Surface* target = windowSurface;
        if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
            if (!ownSurface || ownSurface->w != windowSurface->w || ownSurface->h != windowSurface->h) {
                if (ownSurface) SDL_FreeSurface(ownSurface);
                ownSurface = SDL_CreateRGBSurfaceWithFormat(0, windowSurface->w, windowSurface->h, 32,
                                                            SDL_PIXELFORMAT_RGB888);
            }
            target = ownSurface;
        }
        if (!target) return false;
        canvas.Bind(static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4);
        return true;
    }

    void Present() {
        if (!software) {
            SDL_RenderPresent(r);
            return;
        }
        if (!windowSurface) return;
        canvas.Finish();
        if (ownSurface && canvas.row(0) == static_cast<uint32_t*>(ownSurface->pixels))
            SDL_BlitSurface(ownSurface, nullptr, windowSurface, nullptr);
        SDL_UpdateWindowSurface(SDL_RenderGetWindow(r));
    }

    // ---- coverage masks ----

    // box: half-extent of the rounded box; radius: its corner radius;
    // thickness: border width (0: filled); half: half the mask's size.
    Coverage* CoverageFor(float box, float radius, float thickness, int half) {
        const uint64_t key = (static_cast<uint64_t>(std::lround(box * kQuantum)) << 42) |
                             (static_cast<uint64_t>(std::lround(radius * kQuantum)) << 21) |
                             static_cast<uint64_t>(std::lround(thickness * kQuantum));
        if (Coverage* c = coverages.Find(key)) return c;
        const int size = half * 2;
        Coverage made;
        made.half = half;
        made.mask.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
        const float inner = box - radius;
        // One quadrant is computed and mirrored.
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const float px = std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(half));
                const float py = std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(half));
                const float qx = px - inner, qy = py - inner;
                const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
                const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
                float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (thickness > 0) cover = std::min(cover, std::clamp(d + thickness + 0.5f, 0.f, 1.f));
                const auto v = static_cast<uint8_t>(std::lround(cover * 255.f));
                const int mx = size - 1 - x, my = size - 1 - y;
                made.mask[static_cast<size_t>(y * size + x)] = v;
                made.mask[static_cast<size_t>(y * size + mx)] = v;
                made.mask[static_cast<size_t>(my * size + x)] = v;
                made.mask[static_cast<size_t>(my * size + mx)] = v;
            }
        if (!software) {
            made.texture = MaskTexture(r, made.mask, size, size, true);
            if (!made.texture) return nullptr;
            made.mask = {};
        }
        return &coverages.Insert(key, std::move(made));
    }

    // A disc (or ring) of the radius: the box is the circle itself.
    Coverage* Disc(float radius, float thickness) {
        radius = std::max(0.5f, Quantize(radius));
        thickness = Quantize(thickness);
        return CoverageFor(radius, radius, thickness, static_cast<int>(std::ceil(radius)) + 1);
    }

    // The mask for nine pieces: corners of the radius, a border of the
    // thickness; the box is larger than its corners so that the middle row
    // and column show the straight edges' profile.
    Coverage* NineSlice(float radius, float thickness) {
        radius = Quantize(radius);
        thickness = Quantize(thickness);
        const int half = static_cast<int>(std::ceil(std::max(radius, thickness))) + 3;
        return CoverageFor(static_cast<float>(half - 1), radius, thickness, half);
    }

    // ---- pieces ----

    // Nine pieces of a mask of the given half size for the box
    // [bx0, bx1] x [by0, by1] (the shape's outer edge), whose coverage lies
    // 1 pixel inside the mask's border. On whole-pixel boxes all pieces land
    // on whole pixels too.
    void NinePieces(float bx0, float by0, float bx1, float by1, int half, bool filled, bool whole) {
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

    // Cuts the pieces to the upright rectangle, keeping their texel mapping.
    void CropPieces(float cx0, float cy0, float cx1, float cy1) {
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

    // Horizontal fills grow from the left, vertical ones rise from the bottom.
    void CropToFill(FillMethod fill, float amount, float x0, float y0, float x1, float y1) {
        if (fill == FillMethod::Horizontal) CropPieces(-1e9f, -1e9f, std::round(x0 + (x1 - x0) * amount), 1e9f);
        if (fill == FillMethod::Vertical) CropPieces(-1e9f, std::round(y1 - (y1 - y0) * amount), 1e9f, 1e9f);
    }

    // Software: whole-pixel pieces onto the canvas.
    void PaintPieces(const Coverage* cov, SoftColor c) {
        for (const Piece& p : pieces) {
            const int x = static_cast<int>(std::lround(p.x0)), y = static_cast<int>(std::lround(p.y0));
            int w = static_cast<int>(std::lround(p.x1)) - x, h = static_cast<int>(std::lround(p.y1)) - y;
            if (w <= 0 || h <= 0) continue;
            if (p.solid || !cov) {
                canvas.Fill(x, y, w, h, c);
                continue;
            }
            const int size = cov->size();
            const bool stretchX = p.u1 - p.u0 < 0.01f, stretchY = p.v1 - p.v0 < 0.01f;
            const int tx = std::clamp(static_cast<int>(stretchX ? p.u0 : std::round(p.u0)), 0, size - 1);
            const int ty = std::clamp(static_cast<int>(stretchY ? p.v0 : std::round(p.v0)), 0, size - 1);
            if (!stretchX) w = std::min(w, size - tx);
            if (!stretchY) h = std::min(h, size - ty);
            const MaskView view{cov->mask.data() + static_cast<size_t>(ty) * static_cast<size_t>(size) +
                                    static_cast<size_t>(tx),
                                stretchX ? 0 : 1, stretchY ? 0 : size};
            canvas.BlendMask(x, y, w, h, view, c);
        }
    }

    // GPU: the pieces turned by `rotation` degrees counter-clockwise about
    // (cx, cy), optionally cut to a fill, as one geometry call.
    void GeometryPieces(SDL_Texture* tex, float texW, float texH, SDL_Color c, float cx, float cy, float rotation,
                        FillMethod fill, float amount, float bx0, float by0, float bx1, float by1) {
        vertices.clear();
        indices.clear();
        const float rad = rotation * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Solid pieces sample a fully covered texel: the texture's centre.
        const float solidU = texW / 2 - 0.5f, solidV = texH / 2 - 0.5f;
        auto emit = [&](const std::vector<ClipVertex>& polygon) {
            if (polygon.size() < 3) return;
            const int base = static_cast<int>(vertices.size());
            for (const ClipVertex& v : polygon) {
                const float lx = v.x - cx, ly = v.y - cy;
                SDL_Vertex out;
                out.position = {cx + lx * cs + ly * sn, cy - lx * sn + ly * cs};
                out.color = c;
                out.tex_coord = {v.u / texW, v.v / texH};
                vertices.push_back(out);
            }
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                indices.push_back(base);
                indices.push_back(base + static_cast<int>(k));
                indices.push_back(base + static_cast<int>(k) + 1);
            }
        };
        const float sweep = Clamp01(amount) * 2 * std::numbers::pi_v<float>;
        auto dir = [](float a) { return Vec2{std::sin(a), -std::cos(a)}; };
        auto cross = [&](Vec2 d, const ClipVertex& v) { return d.x * (v.y - cy) - d.y * (v.x - cx); };
        for (const Piece& p : pieces) {
            const float u0 = p.solid ? solidU : p.u0, u1 = p.solid ? solidU : p.u1;
            const float v0 = p.solid ? solidV : p.v0, v1 = p.solid ? solidV : p.v1;
            poly.assign({{p.x0, p.y0, u0, v0}, {p.x1, p.y0, u1, v0}, {p.x1, p.y1, u1, v1}, {p.x0, p.y1, u0, v1}});
            if (fill == FillMethod::Horizontal) {
                const float edge = bx0 + (bx1 - bx0) * amount;
                ClipPolygon(poly, [&](const ClipVertex& v) { return edge - v.x; }, polyScratch);
                emit(poly);
            } else if (fill == FillMethod::Vertical) {
                const float edge = by1 - (by1 - by0) * amount;
                ClipPolygon(poly, [&](const ClipVertex& v) { return v.y - edge; }, polyScratch);
                emit(poly);
            } else if (fill == FillMethod::Radial) {
                // Clockwise from the top: [0, min(sweep, pi)] and, past half
                // way, [pi, sweep]; each is convex.
                const std::array<std::pair<float, float>, 2> sectors{
                    {{0.f, std::min(sweep, std::numbers::pi_v<float>)}, {std::numbers::pi_v<float>, sweep}}};
                for (const auto& [from, to] : sectors) {
                    if (to - from <= 1e-5f) continue;
                    polyHalf = poly;
                    const Vec2 a = dir(from), b = dir(to);
                    ClipPolygon(polyHalf, [&](const ClipVertex& v) { return cross(a, v); }, polyScratch);
                    ClipPolygon(polyHalf, [&](const ClipVertex& v) { return -cross(b, v); }, polyScratch);
                    emit(polyHalf);
                }
            } else {
                emit(poly);
            }
        }
        if (!indices.empty())
            SDL_RenderGeometry(r, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
    }

    // ---- shapes ----

    void DrawShape(const ShapeDraw& s) {
        if (s.color.a <= 0.002f || s.size.x < 0.01f || s.size.y < 0.01f) return;
        if (s.fillMethod != FillMethod::None && s.fillAmount <= 0) return;
        const FillMethod fill = s.fillAmount >= 1 ? FillMethod::None : s.fillMethod;
        const float amount = Clamp01(s.fillAmount);
        const SDL_Color c = ToSdl(s.color);
        const bool upright = Upright(s.rotation);

        if (!s.sprite.empty())
            if (const Sprite* sp = FindSprite(s.sprite)) return DrawSprite(s, *sp, c, upright, fill, amount);
        const bool ellipse = (s.shape == Shape::Circle || s.shape == Shape::Ring) &&
                             std::fabs(s.size.x - s.size.y) > 0.5f;
        if (software && (!upright || fill == FillMethod::Radial || ellipse)) return DrawRasterized(s, c, fill, amount);

        float x0 = s.center.x - s.size.x / 2, x1 = s.center.x + s.size.x / 2;
        float y0 = s.center.y - s.size.y / 2, y1 = s.center.y + s.size.y / 2;
        if (software) {  // whole pixels, so pieces meet without seams
            x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
            if (x1 <= x0) x1 = x0 + 1;
            if (y1 <= y0) y1 = y0 + 1;
        }
        const float w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float smaller = std::min(w, h);

        float radius = 0, thickness = 0;
        bool disc = false;
        switch (s.shape) {
            case Shape::Rect:
                thickness = s.outline ? s.cornerRadius : 0;
                break;
            case Shape::RoundedRect:
                radius = s.cornerRadius;
                thickness = s.outline ? s.cornerRadius : 0;
                break;
            case Shape::Circle:
                disc = true;
                thickness = s.outline ? s.cornerRadius : 0;
                break;
            case Shape::Ring:
                disc = true;
                thickness = s.cornerRadius > 0 ? s.cornerRadius : smaller / 10;
                break;
        }
        radius = std::clamp(radius, 0.f, smaller / 2);
        if (thickness >= smaller / 2 - 0.25f) thickness = 0;  // no hole left
        thickness = std::max(0.f, thickness);

        const Coverage* cov = nullptr;
        if (disc) {
            // A circle, or (GPU) an ellipse drawn as a stretched circle of the mean radius.
            const float mean = (w + h) / 4;
            cov = Disc(mean, thickness * mean / (smaller / 2));
            if (!cov) return;
            const float sx = w / 2 / mean, sy = h / 2 / mean, hf = static_cast<float>(cov->half);
            const float size = static_cast<float>(cov->size());
            pieces.assign({{cx - hf * sx, cy - hf * sy, cx + hf * sx, cy + hf * sy, 0, 0, size, size, false}});
            if (software)
                for (Piece& p : pieces) p.x0 = std::round(p.x0), p.y0 = std::round(p.y0), p.x1 = p.x0 + size, p.y1 = p.y0 + size;
        } else if (software && radius < 0.5f && thickness == 0) {  // a plain rectangle: one fill
            pieces.assign({{x0, y0, x1, y1, 0, 0, 0, 0, true}});
        } else {
            cov = NineSlice(radius, thickness);
            if (!cov) return;
            NinePieces(x0, y0, x1, y1, cov->half, thickness == 0, software);
        }
        if (software) {
            CropToFill(fill, amount, x0, y0, x1, y1);
            PaintPieces(cov, ToSoft(c));
        } else {
            const float size = static_cast<float>(cov->size());
            GeometryPieces(cov->texture, size, size, c, cx, cy, s.rotation, fill, amount, x0, y0, x1, y1);
        }
    }

    // Software: the shape's exact coverage at its angle and quarter-pixel
    // offset, cached.
    void DrawRasterized(const ShapeDraw& s, SDL_Color c, FillMethod fill, float amount) {
        raster::ShapeParams params;
        params.halfWidth = Quantize(s.size.x / 2);
        params.halfHeight = Quantize(s.size.y / 2);
        const float smaller = std::min(params.halfWidth, params.halfHeight);
        params.ellipse = s.shape == Shape::Circle || s.shape == Shape::Ring;
        if (s.shape == Shape::RoundedRect) params.radius = Quantize(std::min(s.cornerRadius, smaller));
        if (s.outline || s.shape == Shape::Ring)
            params.thickness = Quantize(s.cornerRadius > 0 ? s.cornerRadius : smaller / 5);
        if (params.thickness >= smaller - 0.25f) params.thickness = 0;
        params.rotation = std::round(std::remainder(s.rotation, 360.f) * 10) / 10;
        params.fill = fill;
        params.amount = std::round(amount * 1024) / 1024;
        const float fx = Quantize(s.center.x - std::floor(s.center.x));
        const float fy = Quantize(s.center.y - std::floor(s.center.y));
        char key[160];
        std::snprintf(key, sizeof key, "%g %g %g %g %d %g %d %g %g %g", params.halfWidth, params.halfHeight, params.radius,
                      params.thickness, params.ellipse ? 1 : 0, params.rotation, static_cast<int>(params.fill), params.amount,
                      fx, fy);
        Raster* cached = rasters.Find(key);
        if (!cached) {
            Raster made;
            raster::RasterizeShape(params, fx, fy, made.mask);
            cached = &rasters.Insert(key, std::move(made));
        }
        const raster::Mask& m = cached->mask;
        canvas.BlendMask(static_cast<int>(std::floor(s.center.x)) + m.x, static_cast<int>(std::floor(s.center.y)) + m.y,
                         m.w, m.h, {m.cover.data(), 1, m.w}, ToSoft(c));
    }

    // ---- sprites ----

    const Sprite* FindSprite(const std::string& name) {
        auto it = sprites.find(name);
        if (it == sprites.end()) {
            it = sprites.emplace(name, LoadSprite(name)).first;
        }
        return it->second.loaded ? &it->second : nullptr;
    }

    Sprite LoadSprite(const std::string& name) {
        Sprite sprite;
        const std::filesystem::path rel(name + ".png");
        bool safe = !rel.is_absolute();
        for (const auto& part : rel) safe = safe && part != "..";
        const std::filesystem::path file = spriteDir / rel;
        std::error_code ec;
        if (!safe || !std::filesystem::is_regular_file(file, ec)) return sprite;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) {
            Log::Error("Cannot load sprite " + file.string() + ": " + IMG_GetError());
            return sprite;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return sprite;
        sprite.w = argb->w;
        sprite.h = argb->h;
        sprite.pixels.resize(static_cast<size_t>(sprite.w) * static_cast<size_t>(sprite.h));
        SDL_LockSurface(argb);
        for (int y = 0; y < sprite.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            std::copy_n(row, sprite.w, sprite.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(sprite.w));
        }
        SDL_UnlockSurface(argb);
        sprite.opaque = std::all_of(sprite.pixels.begin(), sprite.pixels.end(), [](Uint32 p) { return (p >> 24) == 0xFF; });
        if (!software) {
            sprite.texture = SDL_CreateTextureFromSurface(r, argb);
            if (sprite.texture) SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
            sprite.pixels = {};
        }
        SDL_FreeSurface(argb);
        sprite.loaded = software || sprite.texture;
        return sprite;
    }

    void DrawSprite(const ShapeDraw& s, const Sprite& sp, SDL_Color c, bool upright, FillMethod fill, float amount) {
        const float x0 = s.center.x - s.size.x / 2, x1 = s.center.x + s.size.x / 2;
        const float y0 = s.center.y - s.size.y / 2, y1 = s.center.y + s.size.y / 2;
        const float tw = static_cast<float>(sp.w), th = static_cast<float>(sp.h);
        pieces.assign({{x0, y0, x1, y1, 0, 0, tw, th, false}});
        if (!software) {
            SDL_SetTextureColorMod(sp.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(sp.texture, c.a);
            SDL_SetTextureBlendMode(sp.texture, SDL_BLENDMODE_BLEND);
            GeometryPieces(sp.texture, tw, th, c, s.center.x, s.center.y, s.rotation, fill, amount, x0, y0, x1, y1);
            return;
        }
        if (!upright || fill == FillMethod::Radial) {
            const float sweep = fill == FillMethod::Radial ? amount * 2 * std::numbers::pi_v<float> : 7.f;
            canvas.BlitImageRotated(sp.pixels.data(), sp.w, sp.w, sp.h, s.center.x, s.center.y, s.size.x, s.size.y,
                                    s.rotation, ToSoft(c), sweep);
            return;
        }
        CropToFill(fill, amount, std::round(x0), std::round(y0), std::round(x1), std::round(y1));
        for (const Piece& p : pieces) {
            const int sx = static_cast<int>(std::lround(p.u0)), sy = static_cast<int>(std::lround(p.v0));
            const int sw = std::max(1, static_cast<int>(std::lround(p.u1)) - sx);
            const int sh = std::max(1, static_cast<int>(std::lround(p.v1)) - sy);
            const int x = static_cast<int>(std::lround(p.x0)), y = static_cast<int>(std::lround(p.y0));
            canvas.BlitImage(sp.pixels.data(), sp.w, sx, sy, sw, sh, x, y, static_cast<int>(std::lround(p.x1)) - x,
                             static_cast<int>(std::lround(p.y1)) - y, ToSoft(c), sp.opaque);
        }
    }

    // ---- poly-lines ----

    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
        if (points.size() < 2 || width <= 0.05f || color.a <= 0.002f) return;
        const SDL_Color c = ToSdl(color);
        if (software) {
            // Exact coverage; each pixel is covered once, so translucent
            // lines blend once even where segments overlap.
            raster::RasterizePolyline(points, width, 0, 0, canvas.width(), canvas.height(), lineMask);
            if (lineMask.w > 0 && lineMask.h > 0)
                canvas.BlendMask(lineMask.x, lineMask.y, lineMask.w, lineMask.h, {lineMask.cover.data(), 1, lineMask.w},
                                 ToSoft(c));
            return;
        }
        if (c.a == 255) return StrokePolyline(points, width, c);
        // Translucent on a GPU: drawn opaque off screen, then blended once.
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const Vec2& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const float pad = width / 2 + 2;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        SDL_Rect box{static_cast<int>(std::floor(minX - pad)), static_cast<int>(std::floor(minY - pad)), 0, 0};
        box.w = static_cast<int>(std::ceil(maxX + pad)) - box.x;
        box.h = static_cast<int>(std::ceil(maxY + pad)) - box.y;
        const SDL_Rect screen{0, 0, outW, outH};
        SDL_Rect visible;
        if (!SDL_IntersectRect(&box, &screen, &visible)) return;
        if (!EnsureScratch(outW, outH)) return StrokePolyline(points, width, c);
        SDL_SetRenderTarget(r, scratchTarget);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 0);
        SDL_RenderFillRect(r, &visible);
        StrokePolyline(points, width, {255, 255, 255, 255});
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetTextureColorMod(scratchTarget, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(scratchTarget, c.a);
        SDL_RenderCopy(r, scratchTarget, &visible, &visible);
    }

    bool EnsureScratch(int w, int h) {
        if (scratchTarget && scratchW == w && scratchH == h) return true;
        if (scratchTarget) SDL_DestroyTexture(scratchTarget);
        scratchTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        scratchW = w, scratchH = h;
        if (!scratchTarget) return false;
        SDL_SetTextureBlendMode(scratchTarget, SDL_BLENDMODE_BLEND);
        return true;
    }

    // GPU: segments are quads showing the middle column of a disc texture
    // (the line's cross-section); every point gets a disc, which rounds
    // joins and caps; all in one geometry call.
    void StrokePolyline(const std::vector<Vec2>& points, float width, SDL_Color c) {
        Coverage* t = Disc(width / 2, 0);
        if (!t) return;
        const float hf = static_cast<float>(t->half), size = 2 * hf;
        const float mid = (hf - 0.5f) / size;
        vertices.clear();
        indices.clear();
        for (size_t i = 1; i < points.size(); ++i) {
            const Vec2 a = points[i - 1], b = points[i];
            const Vec2 d = b - a;
            const float len = d.Length();
            if (len < 1e-3f) continue;
            const Vec2 n{-d.y / len * hf, d.x / len * hf};
            const int base = static_cast<int>(vertices.size());
            const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
            const float vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) vertices.push_back({{corners[k].x, corners[k].y}, c, {mid, vs[k]}});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
        for (const Vec2& p : points) {
            const int base = static_cast<int>(vertices.size());
            const Vec2 q[4] = {{p.x - hf, p.y - hf}, {p.x + hf, p.y - hf}, {p.x + hf, p.y + hf}, {p.x - hf, p.y + hf}};
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) vertices.push_back({{q[k].x, q[k].y}, c, uv[k]});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t->texture, 255);
        SDL_RenderGeometry(r, t->texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // ---- text ----

    TextImage* TextFor(const std::string& text, int px, bool bold, TextAlign align) {
        std::string key;
        key.reserve(text.size() + 12);
        key += std::to_string(px);
        key += bold ? 'b' : 'r';
        key += static_cast<char>('0' + static_cast<int>(align));
        key += text;
        if (TextImage* t = textImages.Find(key)) return t->empty() ? nullptr : t;
        TextImage made;
        if (TTF_Font* font = fonts.impl().Face(px, bold)) {
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* surface = nullptr;
            if (text.find('\n') != std::string::npos) {
                TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                              : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                          : TTF_WRAPPED_ALIGN_CENTER);
                surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
            } else {
                surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
            }
            SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (surface) SDL_FreeSurface(surface);
            if (argb) {
                made.w = argb->w;
                made.h = argb->h;
                made.mask.resize(static_cast<size_t>(made.w) * static_cast<size_t>(made.h));
                SDL_LockSurface(argb);
                for (int y = 0; y < made.h; ++y) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      y * argb->pitch);
                    for (int x = 0; x < made.w; ++x)
                        made.mask[static_cast<size_t>(y * made.w + x)] = static_cast<uint8_t>(row[x] >> 24);
                }
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
                if (!software) {
                    made.texture = MaskTexture(r, made.mask, made.w, made.h, true);
                    made.mask = {};
                }
            }
        }
        TextImage& stored = textImages.Insert(key, std::move(made));
        return stored.empty() ? nullptr : &stored;
    }

    void DrawText(const TextDraw& t) {
        if (t.text.empty() || t.color.a <= 0.002f || t.fontSize < 1) return;
        // Software draws at the nearest whole size, unscaled; a GPU scales
        // the texture to the exact size.
        const int px = std::max(1, static_cast<int>(std::lround(t.fontSize)));
        TextImage* img = TextFor(t.text, px, t.bold, t.align);
        if (!img) return;
        const float scale = software ? 1.f : t.fontSize / static_cast<float>(px);
        const auto& m = fonts.impl().Metrics(px, t.bold);
        const float w = static_cast<float>(img->w) * scale, h = static_cast<float>(img->h) * scale;
        // Capitals sit centred in the box: their middle is this far below
        // the middle of the line box.
        const float optical = (static_cast<float>(m.ascent) - static_cast<float>(m.capHeight) / 2 -
                               static_cast<float>(m.height) / 2) * scale;
        float x = t.center.x - w / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Left) x = t.center.x - t.boxSize.x / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Right) x = t.center.x + t.boxSize.x / 2 - w;
        const float y = t.center.y - h / 2 - optical;
        const SDL_Color c = ToSdl(t.color);
        const bool upright = Upright(t.rotation);
        if (software) {
            if (upright) {
                canvas.BlendMask(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), img->w, img->h,
                                 {img->mask.data(), 1, img->w}, ToSoft(c));
            } else {  // turned about the box centre
                const float rad = t.rotation * std::numbers::pi_v<float> / 180.f;
                const float ox = x + w / 2 - t.center.x, oy = y + h / 2 - t.center.y;
                const float mx = t.center.x + ox * std::cos(rad) + oy * std::sin(rad);
                const float my = t.center.y - ox * std::sin(rad) + oy * std::cos(rad);
                canvas.BlendMaskRotated(img->mask.data(), img->w, img->h, mx, my, w, h, t.rotation, ToSoft(c));
            }
            return;
        }
        SDL_SetTextureColorMod(img->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(img->texture, c.a);
        const SDL_FRect dst{x, y, w, h};
        const SDL_FPoint pivot{t.center.x - x, t.center.y - y};
        SDL_RenderCopyExF(r, img->texture, nullptr, &dst, -t.rotation, &pivot, SDL_FLIP_NONE);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, std::filesystem::path spriteDir)
    : impl_(std::make_unique<Impl>(renderer, fonts, std::move(spriteDir))) {}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::software() const { return impl_->software; }
size_t SdlRenderer::cachedTextTextures() const { return impl_->textImages.size(); }
size_t SdlRenderer::cachedShapeTextures() const { return impl_->coverages.size() + impl_->rasters.size(); }

void SdlRenderer::BeginFrame(int width, int height, Color clear) {
    Impl& m = *impl_;
    if (!m.replaying) {
        m.order.clear();
        m.shapes.clear();
        m.texts.clear();
        m.lines.clear();
        m.frameWidth = width;
        m.frameHeight = height;
        m.frameClear = clear;
    }
    const SDL_Color c = ToSdl(clear);
    if (m.software) {
        if (m.BindCanvas()) m.canvas.Clear({c.r, c.g, c.b, 255});
        return;
    }
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.r, c.r, c.g, c.b, 255);
    SDL_RenderClear(m.r);
}

void SdlRenderer::DrawShape(const ShapeDraw& shape) {
    Impl& m = *impl_;
    if (!m.replaying) {
        m.order.emplace_back(Impl::Kind::Shape, m.shapes.size());
        m.shapes.push_back(shape);
    }
    if (!m.software || m.windowSurface) m.DrawShape(shape);
}

void SdlRenderer::DrawText(const TextDraw& text) {
    Impl& m = *impl_;
    if (!m.replaying) {
        m.order.emplace_back(Impl::Kind::Text, m.texts.size());
        m.texts.push_back(text);
    }
    if (!m.software || m.windowSurface) m.DrawText(text);
}

void SdlRenderer::DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) {
    Impl& m = *impl_;
    if (!m.replaying) {
        m.order.emplace_back(Impl::Kind::Line, m.lines.size());
        m.lines.push_back({points, widthPx, color});
    }
    if (!m.software || m.windowSurface) m.DrawPolyline(points, widthPx, color);
}

void SdlRenderer::EndFrame() {
    Impl& m = *impl_;
    if (m.replaying) return;
    m.hasFrame = true;
    m.Present();
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *impl_;
    if (!m.hasFrame) {
        Log::Error("No frame drawn yet; no screenshot written to " + file.string());
        return false;
    }
    m.replaying = true;
    BeginFrame(m.frameWidth, m.frameHeight, m.frameClear);
    for (const auto& [kind, index] : m.order) {
        switch (kind) {
            case Impl::Kind::Shape: DrawShape(m.shapes[index]); break;
            case Impl::Kind::Text: DrawText(m.texts[index]); break;
            case Impl::Kind::Line: {
                const auto& line = m.lines[index];
                DrawPolyline(line.points, line.width, line.color);
                break;
            }
        }
    }
    m.replaying = false;

    SDL_Surface* shot = nullptr;
    bool ok = false;
    if (m.software) {
        m.canvas.Finish();
        const int w = m.canvas.width(), h = m.canvas.height();
        shot = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        if (shot) {
            for (int y = 0; y < h; ++y)
                std::copy_n(m.canvas.row(y), w,
                            reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch));
            ok = true;
        }
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m.r, &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ok = shot && SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    }
    if (ok) {
        // The frame is shown opaque, whatever the buffer's alpha says.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
        }
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
    }
    if (ok) Log::Info("Screenshot written to " + file.string());
    else Log::Error("Cannot write screenshot " + file.string() + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
