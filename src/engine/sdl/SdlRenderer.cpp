// Drawing on an SDL window, with a GPU renderer or in software.
//
// GPU: coverage masks (engine/soft/ShapeMasks) become white textures with
// alpha, and every shape is one SDL_RenderGeometry call with exact float
// coordinates, smoothed by the texture filter. A frame is kept as it is
// asked for and drawn at its end; one that is the same as the last one is
// neither drawn nor presented.
//
// Software: SDL's own software renderer blends at several nanoseconds per
// pixel, so the backend-neutral SoftRenderer composites straight into the
// window's pixels and redraws only what changed; this file gives it the
// window surface, text from the engine's TrueTypeFonts and pictures
// through libpng.
#include <SDL.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/soft/LruCache.h"
#include "engine/soft/ShapeMasks.h"
#include "engine/soft/SoftRenderer.h"

namespace engine {

namespace {

using shapes::Piece;

// The clamp comes before the scaling because a value outside 0..1 would wrap when cast to a byte.
// With rounding, 0.5 becomes 127.5 and then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A polygon corner: x and y are pixels, u and v are texels. GeometryPieces divides u and v by the
// texture size when it emits the vertex, so clipping works in unscaled units.
struct ClipVertex {
    float x, y, u, v;
};

// White with the coverage as alpha, for a GPU texture.
SDL_Texture* MaskTexture(SDL_Renderer* r, const std::vector<uint8_t>& mask, int w, int h, bool linear) {
    // The mask must hold w * h values, since the upload below reads h rows of w pixels. A coverage
    // of 128 becomes 0x80FFFFFF. The colour stays white even where the alpha is 0, so tinting and
    // filtering bring in no dark fringe.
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
    // Walks the edges in order, keeping the corners on the wanted side and adding a point where an
    // edge crosses the line. The result ends up in poly, and scratch is left with the old corners
    // so that both buffers keep their memory. An empty polygon stays empty.
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % n];
        const float fa = f(a), fb = f(b);
        if (fa >= 0) scratch.push_back(a);
        if ((fa >= 0) != (fb >= 0)) {
            // The signs differ here, so the divisor cannot be zero. With fa = 3 and fb = -1, t is
            // 0.75, three quarters of the way from a to b. The texture coordinates move by the
            // same t, so the picture is cut and not squeezed. A corner exactly on the line can
            // come out twice, which adds just an empty triangle.
            const float t = fa / (fa - fb);
            scratch.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                               a.v + (b.v - a.v) * t});
        }
    }
    poly.swap(scratch);
}

// <spriteDir>/<name>.png; empty for an unsafe name.
std::filesystem::path SpriteFile(const std::filesystem::path& spriteDir, const std::string& name) {
    // Whole path components are compared, so "ui/star" and "a..b" pass while "../star" gives the
    // empty path. LoadSpriteSurface and PictureStamp both go through here and treat an empty path
    // as no picture.
    const std::filesystem::path rel(name + ".png");
    bool safe = !rel.is_absolute();
    for (const auto& part : rel) safe = safe && part != "..";
    return safe ? spriteDir / rel : std::filesystem::path();
}

// <spriteDir>/<name>.png as 32-bit ARGB; null for a missing or unsafe name.
SDL_Surface* LoadSpriteSurface(const std::filesystem::path& spriteDir, const std::string& name) {
    const std::filesystem::path file = SpriteFile(spriteDir, name);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false and does not throw. A missing file
    // returns quietly, whereas a file that exists but cannot be decoded is logged below. The
    // caller owns the returned surface and frees it.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    // libpng's own reader; BGRA bytes in memory are ARGB words on this
    // little-endian machine.
    png_image image{};
    // libpng refuses an image whose version field is not set, and wants the rest zeroed before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    SDL_Surface* argb = nullptr;
    if (png_image_begin_read_from_file(&image, file.c_str())) {
        // Reading the header fills in the size and the file's own format. Setting the format
        // between the two calls makes libpng convert palette, grey or RGB files to four bytes per
        // pixel, which the 32-bit surface needs.
        image.format = PNG_FORMAT_BGRA;
        argb = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
        // The row stride is given in components, which are single bytes in this format, so the
        // surface's pitch fits as it is. A half-read surface is freed and reported as null.
        if (argb && !png_image_finish_read(&image, nullptr, argb->pixels, argb->pitch, nullptr)) {
            SDL_FreeSurface(argb);
            argb = nullptr;
        }
    }
    if (!argb) Log::Error("Cannot load sprite " + file.string() + ": " + image.message);
    // Needed when the header was read but the surface could not be made, because the reader is
    // then still open. After a finished read it has nothing left to release.
    png_image_free(&image);
    return argb;
}

// Expects a 32-bit ARGB8888 surface, whose bytes lie in memory as the BGRA format set below. A
// failure to create the folders is not reported by itself; it shows up as a failed write. The
// surface stays with the caller.
bool SavePng(SDL_Surface* shot, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(shot->w);
    image.height = static_cast<png_uint_32>(shot->h);
    image.format = PNG_FORMAT_BGRA;
    SDL_LockSurface(shot);
    const bool ok = png_image_write_to_file(&image, file.c_str(), 0, shot->pixels, shot->pitch, nullptr) != 0;
    SDL_UnlockSurface(shot);
    if (!ok) Log::Error("Cannot write " + file.string() + ": " + image.message);
    png_image_free(&image);
    return ok;
}

// The window's pixels for the software renderer, or a copy of them when
// the window's pixel format is not 32-bit XRGB.
class SdlSoftPlatform final : public SoftPlatform {
public:
    // Keeps the renderer pointer and a reference to the fonts, so both must outlive this object.
    // The renderer is used to find its window, not to draw.
    SdlSoftPlatform(SDL_Renderer* r, TrueTypeFonts& fonts, std::filesystem::path spriteDir)
        : r_(r), fonts_(fonts), spriteDir_(std::move(spriteDir)) {}
    ~SdlSoftPlatform() override {
        if (own_) SDL_FreeSurface(own_);
    }

    // Hands out the pixels to draw into, either the window's own or those of own_. An empty Buffer
    // means there is nothing to draw on. Present relies on window_ and target_ as set here, so it
    // belongs after this call.
    Buffer Acquire() override {
        SDL_Window* window = SDL_RenderGetWindow(r_);
        // Asked for at each call, since SDL replaces the window surface when the window is resized
        // and the old pointer is then invalid. SDL owns this surface, so it is not freed here.
        window_ = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!window_) return {};
        const Uint32 format = window_->format->format;
        SDL_Surface* target = window_;
        // These two formats place red, green and blue in the same bits, so 32-bit ARGB words can
        // be written straight in. Other formats get own_, remade when the window size changes, and
        // Present converts it.
        if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
            if (!own_ || own_->w != window_->w || own_->h != window_->h) {
                if (own_) SDL_FreeSurface(own_);
                own_ = SDL_CreateRGBSurfaceWithFormat(0, window_->w, window_->h, 32, SDL_PIXELFORMAT_RGB888);
            }
            target = own_;
        }
        if (!target) return {};
        // A new surface (the window was resized) holds nothing drawn yet.
        const bool fresh = target->pixels != lastPixels_ || target->w != lastW_ || target->h != lastH_;
        lastPixels_ = target->pixels, lastW_ = target->w, lastH_ = target->h;
        target_ = target;
        // The buffer's pitch is counted in pixels and SDL's in bytes, hence the division by 4. On
        // the first call lastPixels_ is null, so the buffer is reported as fresh.
        return {static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4, fresh};
    }

    void Present(const std::vector<IntRect>& changed) override {
        if (!window_ || !target_) return;
        rects_.clear();
        for (const IntRect& c : changed) rects_.push_back({c.x, c.y, c.w, c.h});
        // With own_ in use, the changed rectangles are first copied to the window surface, and the
        // blit converts the pixel format.
        if (target_ == own_)
            for (SDL_Rect& rect : rects_) {
                // SDL_BlitSurface writes the clipped rectangle back into its destination argument.
                // A copy is passed so that rects_ still holds the original areas for the update
                // below.
                SDL_Rect dst = rect;
                SDL_BlitSurface(own_, &rect, window_, &dst);
            }
        SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(r_), rects_.data(), static_cast<int>(rects_.size()));
    }

    bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) override {
        return fonts_.RenderText(text, px, bold, align, out);
    }

    FaceMetrics Metrics(int px, bool bold) override { return fonts_.Metrics(px, bold); }

    bool LoadPicture(const std::string& name, ArgbImage& out) override {
        SDL_Surface* argb = LoadSpriteSurface(spriteDir_, name);
        if (!argb) return false;
        out.w = argb->w;
        out.h = argb->h;
        // The output rows are packed without gaps, but a surface row may be padded. Rows are
        // therefore copied one by one, stepping the source by its pitch in bytes and the target by
        // out.w pixels.
        out.pixels.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
        SDL_LockSurface(argb);
        for (int y = 0; y < out.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            std::copy_n(row, out.w, out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.w));
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return true;
    }

    // The stamp changes when the file's size or modification time does, so comparing two stamps
    // shows whether a picture was replaced. It is empty for a refused name and for a file that
    // cannot be examined.
    std::string PictureStamp(const std::string& name) override {
        const std::filesystem::path file = SpriteFile(spriteDir_, name);
        return file.empty() ? std::string() : FileStamp(file);
    }

    bool WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) override {
        // The surface wraps the caller's pixels without copying them, and freeing it leaves them
        // alone. The const_cast is needed for SDL's signature; the pixels are just read. The pitch
        // arrives in pixels and SDL wants bytes.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, pitch * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        const bool ok = SavePng(shot, file);
        SDL_FreeSurface(shot);
        return ok;
    }

private:
    SDL_Renderer* r_;
    TrueTypeFonts& fonts_;
    std::filesystem::path spriteDir_;
    SDL_Surface* window_ = nullptr;
    // The one surface this class owns; window_ belongs to SDL, and target_ points at whichever of
    // the two is being drawn into.
    SDL_Surface* own_ = nullptr;
    SDL_Surface* target_ = nullptr;
    // Kept for comparison and not read through, as the surface it came from may be gone by the
    // next Acquire.
    void* lastPixels_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    std::vector<SDL_Rect> rects_;
};

}  // namespace

// Holds both ways of drawing. In software mode soft is set and the public methods hand over to it;
// otherwise soft is null and the calls are collected in frame. Because soft is declared after
// softPlatform, it is destroyed before the platform it was built on.
struct SdlRenderer::Impl {
    SDL_Renderer* r;
    TrueTypeFonts& fonts;
    std::filesystem::path spriteDir;
    bool software = false;
    std::unique_ptr<SdlSoftPlatform> softPlatform;
    std::unique_ptr<SoftRenderer> soft;

    // GPU: the frame being asked for, drawn at its end, and the last one
    // drawn (also drawn again for a screenshot).
    struct Line {
        std::vector<Vec2> points;
        float width;
        Color color;
        bool operator==(const Line&) const = default;
    };
    enum class Kind { Shape, Text, Line };
    struct Frame {
        // The drawing order across the three lists, as a kind and an index into that kind's list.
        // Text, shape, text is stored as (Text, 0), (Shape, 0), (Text, 1). Without it, overlapping
        // items of different kinds would lose their stacking.
        std::vector<std::pair<Kind, size_t>> order;
        std::vector<ShapeDraw> shapes;
        std::vector<TextDraw> texts;
        std::vector<Line> lines;
        int width = 0, height = 0;
        Color clear;
        // Compares the order, every item, the size and the clear colour, with floats compared
        // exactly. A shape moved by a fraction of a pixel therefore makes a different frame.
        bool operator==(const Frame&) const = default;
        void Reset(int w, int h, Color c) {
            // Clearing keeps the vectors' memory. As EndFrame swaps frame and shown, the two sets
            // of buffers are reused in turn.
            order.clear(), shapes.clear(), texts.clear(), lines.clear();
            width = w, height = h, clear = c;
        }
    };
    Frame frame, shown;
    bool hasFrame = false;
    // Set by Invalidate and SaveScreenshot, cleared once EndFrame has presented. While it is set,
    // an identical frame is still drawn.
    bool invalid = true;
    bool changed = true;  // the last frame differed from the one before

    struct Coverage {
        SDL_Texture* texture = nullptr;
        // Half the side of the square texture, in texels: a half of 16 means a 32 by 32 mask.
        int half = 0;
        int size() const { return 2 * half; }
    };
    // Coverage has no destructor and is copied freely, so releasing the texture is left to this
    // callback.
    LruCache<uint64_t, Coverage> coverages{384, [](Coverage& c) {
                                               if (c.texture) SDL_DestroyTexture(c.texture);
                                           }};
    struct TextImage {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    LruCache<std::string, TextImage> textImages{768, [](TextImage& t) {
                                                    if (t.texture) SDL_DestroyTexture(t.texture);
                                                }};
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // Entries stay until the renderer is destroyed, so a sprite file changed on disk is not loaded
    // again. A name that failed to load is kept with a null texture.
    std::unordered_map<std::string, Sprite> sprites;
    SDL_Texture* scratchTarget = nullptr;  // translucent lines
    int scratchW = 0, scratchH = 0;

    // Reused buffers.
    std::vector<Piece> pieces;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<ClipVertex> poly, polyScratch, polyHalf;

    Impl(SDL_Renderer* renderer, TrueTypeFonts& f, std::filesystem::path dir)
        : r(renderer), fonts(f), spriteDir(std::move(dir)) {
        SDL_RendererInfo info{};
        // If SDL cannot describe the renderer, software stays false and drawing takes the GPU
        // path.
        if (SDL_GetRendererInfo(r, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (software) {
            softPlatform = std::make_unique<SdlSoftPlatform>(r, fonts, spriteDir);
            soft = std::make_unique<SoftRenderer>(*softPlatform);
        }
    }
    // Must run while the SDL renderer still exists, because destroying a renderer also frees its
    // textures and the pointers held here would then be stale.
    ~Impl() {
        coverages.Clear();
        textImages.Clear();
        for (auto& [name, s] : sprites)
            if (s.texture) SDL_DestroyTexture(s.texture);
        if (scratchTarget) SDL_DestroyTexture(scratchTarget);
    }

    // Takes the frame as an argument because EndFrame draws the new one and SaveScreenshot draws
    // shown again. Items are painted in the order they were asked for, later ones on top.
    void DrawFrame(const Frame& f) {
        const SDL_Color c = ToSdl(f.clear);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderClear(r);
        for (const auto& [kind, index] : f.order) {
            switch (kind) {
                case Kind::Shape: DrawShape(f.shapes[index]); break;
                case Kind::Text: DrawText(f.texts[index]); break;
                case Kind::Line: {
                    const auto& line = f.lines[index];
                    DrawPolyline(line.points, line.width, line.color);
                    break;
                }
            }
        }
    }

    // ---- coverage masks ----

    Coverage* CoverageFor(const shapes::MaskSpec& spec) {
        const uint64_t key = spec.key();
        // A mask is built once per key and shared by shapes of any colour, since the colour comes
        // with the vertices. A failed texture is not stored, so the next call tries again. Callers
        // finish with the returned pointer before they ask for another mask.
        if (Coverage* c = coverages.Find(key)) return c;
        shapes::CoverageMask mask;
        shapes::BuildCoverage(spec, mask);
        Coverage made;
        made.half = mask.half;
        made.texture = MaskTexture(r, mask.mask, mask.size(), mask.size(), true);
        if (!made.texture) return nullptr;
        return &coverages.Insert(key, made);
    }

    // GPU: the pieces turned by `rotation` degrees counter-clockwise about
    // (cx, cy), optionally cut to a fill, as one geometry call.
    void GeometryPieces(SDL_Texture* tex, float texW, float texH, SDL_Color c, float cx, float cy, float rotation,
                        FillMethod fill, float amount, float bx0, float by0, float bx1, float by1) {
        // Works on the pieces the caller has just filled in. Each becomes a quad, is cut by the
        // fill in unrotated coordinates and is turned as it is emitted, so the fill edge turns
        // with the shape. The box bx0..by1 sets where the fill runs, not what is drawn.
        vertices.clear();
        indices.clear();
        const float rad = rotation * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Solid pieces sample a fully covered texel: the texture's centre.
        const float solidU = texW / 2 - 0.5f, solidV = texH / 2 - 0.5f;
        auto emit = [&](const std::vector<ClipVertex>& polygon) {
            // The fill can cut a piece away completely, leaving too few corners for a triangle.
            if (polygon.size() < 3) return;
            const int base = static_cast<int>(vertices.size());
            for (const ClipVertex& v : polygon) {
                const float lx = v.x - cx, ly = v.y - cy;
                SDL_Vertex out;
                // The signs suit a y axis that points down. At 90 degrees a point 10 to the right
                // of the centre lands 10 above it, which is counter-clockwise on screen.
                out.position = {cx + lx * cs + ly * sn, cy - lx * sn + ly * cs};
                out.color = c;
                out.tex_coord = {v.u / texW, v.v / texH};
                vertices.push_back(out);
            }
            // Splits the polygon into a fan from its first corner, which is correct because the
            // clipped pieces stay convex. Four corners starting at base 8 give 8, 9, 10 and 8, 10,
            // 11.
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                indices.push_back(base);
                indices.push_back(base + static_cast<int>(k));
                indices.push_back(base + static_cast<int>(k) + 1);
            }
        };
        const float sweep = Clamp01(amount) * 2 * std::numbers::pi_v<float>;
        // Angle 0 points up and angles grow clockwise: pi / 2 gives (1, 0), to the right.
        auto dir = [](float a) { return Vec2{std::sin(a), -std::cos(a)}; };
        // Positive when v lies clockwise of direction d, within half a turn. For d pointing up, a
        // point 5 to the right of the centre gives 5.
        auto cross = [&](Vec2 d, const ClipVertex& v) { return d.x * (v.y - cy) - d.y * (v.x - cx); };
        for (const Piece& p : pieces) {
            const float u0 = p.solid ? solidU : p.u0, u1 = p.solid ? solidU : p.u1;
            const float v0 = p.solid ? solidV : p.v0, v1 = p.solid ? solidV : p.v1;
            // The corners must go round the quad in order, as ClipPolygon treats neighbours in the
            // list as edges.
            poly.assign({{p.x0, p.y0, u0, v0}, {p.x1, p.y0, u1, v0}, {p.x1, p.y1, u1, v1}, {p.x0, p.y1, u0, v1}});
            if (fill == FillMethod::Horizontal) {
                // Fills from the left. In a box from 100 to 300, an amount of 0.25 puts the edge
                // at 150 and keeps what lies left of it.
                const float edge = bx0 + (bx1 - bx0) * amount;
                ClipPolygon(poly, [&](const ClipVertex& v) { return edge - v.x; }, polyScratch);
                emit(poly);
            } else if (fill == FillMethod::Vertical) {
                // Fills from the bottom up. In a box from 0 to 80, an amount of 0.25 puts the edge
                // at 60 and keeps what lies below it.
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
                    // Both sectors start from the whole piece, so the cuts are made on a copy. The
                    // first cut keeps what is clockwise of the start, the second what is not yet
                    // past the end.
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
        // An alpha of 0.002 is about half a step of an 8-bit channel, so practically nothing
        // visible is dropped. The size check also keeps the divisions by width and height below
        // away from zero.
        if (s.color.a <= 0.002f || s.size.x < 0.01f || s.size.y < 0.01f) return;
        if (s.fillMethod != FillMethod::None && s.fillAmount <= 0) return;
        // A full shape needs no cut, so its fill method is dropped and the clipping is skipped.
        const FillMethod fill = s.fillAmount >= 1 ? FillMethod::None : s.fillMethod;
        const float amount = Clamp01(s.fillAmount);
        const SDL_Color c = ToSdl(s.color);

        // If the picture cannot be loaded, the code goes on and draws the plain shape in its
        // place.
        if (!s.sprite.empty())
            if (const Sprite* sp = FindSprite(s.sprite)) return DrawSprite(s, *sp, c, fill, amount);

        const float x0 = s.center.x - s.size.x / 2, x1 = s.center.x + s.size.x / 2;
        const float y0 = s.center.y - s.size.y / 2, y1 = s.center.y + s.size.y / 2;
        const float w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float smaller = std::min(w, h);
        const shapes::Outline o = shapes::ResolveOutline(s, w, h);

        const Coverage* cov = nullptr;
        if (o.disc) {
            // A circle, or an ellipse drawn as a stretched circle of the mean radius.
            const float mean = (w + h) / 4;
            // The thickness is scaled so that it comes out right across the short axis after
            // stretching. For 120 by 80 the mean radius is 50; a thickness of 4 becomes 5 in the
            // mask, and the vertical stretch of 0.8 brings it back to 4. For a circle the factor
            // is 1.
            cov = CoverageFor(shapes::DiscSpec(mean, o.thickness * mean / (smaller / 2)));
            if (!cov) return;
            const float sx = w / 2 / mean, sy = h / 2 / mean, hf = static_cast<float>(cov->half);
            const float size = static_cast<float>(cov->size());
            // What is stretched is the mask's half side and not the radius, because the texture's
            // extent is given by half.
            pieces.assign({{cx - hf * sx, cy - hf * sy, cx + hf * sx, cy + hf * sy, 0, 0, size, size, false}});
        } else {
            // The mask depends on the radius and thickness but not on the size, so boxes of
            // different sizes can share one texture. NinePieces fits it to the rectangle.
            cov = CoverageFor(shapes::NineSliceSpec(o.radius, o.thickness));
            if (!cov) return;
            shapes::NinePieces(pieces, x0, y0, x1, y1, cov->half, o.thickness == 0, false);
        }
        const float size = static_cast<float>(cov->size());
        GeometryPieces(cov->texture, size, size, c, cx, cy, s.rotation, fill, amount, x0, y0, x1, y1);
    }

    // ---- sprites ----

    const Sprite* FindSprite(const std::string& name) {
        auto it = sprites.find(name);
        if (it == sprites.end()) {
            Sprite sprite;
            if (SDL_Surface* argb = LoadSpriteSurface(spriteDir, name)) {
                sprite.w = argb->w;
                sprite.h = argb->h;
                sprite.texture = SDL_CreateTextureFromSurface(r, argb);
                if (sprite.texture) SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
                SDL_FreeSurface(argb);
            }
            // Stored even when loading failed, so a missing picture costs one file lookup and not
            // one per frame. Pointers to map entries stay valid when others are added.
            it = sprites.emplace(name, sprite).first;
        }
        return it->second.texture ? &it->second : nullptr;
    }

    void DrawSprite(const ShapeDraw& s, const Sprite& sp, SDL_Color c, FillMethod fill, float amount) {
        const float x0 = s.center.x - s.size.x / 2, x1 = s.center.x + s.size.x / 2;
        const float y0 = s.center.y - s.size.y / 2, y1 = s.center.y + s.size.y / 2;
        const float tw = static_cast<float>(sp.w), th = static_cast<float>(sp.h);
        // The whole picture is stretched over the shape's box; the shape's outline plays no part
        // here.
        pieces.assign({{x0, y0, x1, y1, 0, 0, tw, th, false}});
        SDL_SetTextureColorMod(sp.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(sp.texture, c.a);
        SDL_SetTextureBlendMode(sp.texture, SDL_BLENDMODE_BLEND);
        GeometryPieces(sp.texture, tw, th, c, s.center.x, s.center.y, s.rotation, fill, amount, x0, y0, x1, y1);
    }

    // ---- poly-lines ----

    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
        if (points.size() < 2 || width <= 0.05f || color.a <= 0.002f) return;
        const SDL_Color c = ToSdl(color);
        // An opaque line can be stroked directly, as its overlapping quads and discs hide each
        // other. At half alpha, two overlapping layers would cover 0.75 and show as blots at the
        // joins.
        if (c.a == 255) return StrokePolyline(points, width, c);
        // Translucent on a GPU: drawn opaque off screen, then blended once.
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const Vec2& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Half the width covers the stroke on both sides of its points, and two more pixels leave
        // room for the smoothed edge.
        const float pad = width / 2 + 2;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        // Rounded outwards so that no partly covered pixel is lost: 10.3 to 20.2 becomes x = 10
        // with a width of 11. The floor matters left of the screen, where a plain cast would round
        // towards zero.
        SDL_Rect box{static_cast<int>(std::floor(minX - pad)), static_cast<int>(std::floor(minY - pad)), 0, 0};
        box.w = static_cast<int>(std::ceil(maxX + pad)) - box.x;
        box.h = static_cast<int>(std::ceil(maxY + pad)) - box.y;
        const SDL_Rect screen{0, 0, outW, outH};
        SDL_Rect visible;
        if (!SDL_IntersectRect(&box, &screen, &visible)) return;
        // Without an off-screen texture the line is still drawn, with its overlaps blended more
        // than once.
        if (!EnsureScratch(outW, outH)) return StrokePolyline(points, width, c);
        SDL_SetRenderTarget(r, scratchTarget);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        // Transparent white, written without blending so that it replaces what the last line left
        // there. Stroking white on white keeps the colour white and builds up just the alpha; a
        // black background would darken the smoothed edges. Clearing the visible part is enough,
        // since nothing else is copied back.
        SDL_SetRenderDrawColor(r, 255, 255, 255, 0);
        SDL_RenderFillRect(r, &visible);
        StrokePolyline(points, width, {255, 255, 255, 255});
        // Drawing must return to the window before the copy, which reads from the scratch texture.
        // The tint and alpha are applied there once for the whole line.
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetTextureColorMod(scratchTarget, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(scratchTarget, c.a);
        SDL_RenderCopy(r, scratchTarget, &visible, &visible);
    }

    bool EnsureScratch(int w, int h) {
        if (scratchTarget && scratchW == w && scratchH == h) return true;
        if (scratchTarget) SDL_DestroyTexture(scratchTarget);
        scratchTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        // The size is noted even if creation failed; the null texture still makes the next call
        // try again.
        scratchW = w, scratchH = h;
        if (!scratchTarget) return false;
        SDL_SetTextureBlendMode(scratchTarget, SDL_BLENDMODE_BLEND);
        return true;
    }

    // GPU: segments are quads showing the middle column of a disc texture
    // (the line's cross-section); every point gets a disc, which rounds
    // joins and caps; all in one geometry call.
    void StrokePolyline(const std::vector<Vec2>& points, float width, SDL_Color c) {
        Coverage* t = CoverageFor(shapes::DiscSpec(width / 2, 0));
        if (!t) return;
        const float hf = static_cast<float>(t->half), size = 2 * hf;
        // The centre of one of the two middle columns: with a half of 8 this is 7.5 / 16. Both
        // ends of a segment use it, so the cross-section stays the same along its length.
        const float mid = (hf - 0.5f) / size;
        vertices.clear();
        indices.clear();
        for (size_t i = 1; i < points.size(); ++i) {
            const Vec2 a = points[i - 1], b = points[i];
            const Vec2 d = b - a;
            const float len = d.Length();
            // The normal below divides by the length, so a segment between nearly equal points is
            // left out. The discs at its points still cover the spot.
            if (len < 1e-3f) continue;
            // Perpendicular to the segment and as long as the mask's half side, so the quad spans
            // the full texture height and its edges meet those of the discs.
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
        // The letter after the size ends the number, so the parts cannot run together: "Score" in
        // bold at size 24 with an alignment value of 0 gives "24b0Score". The colour is left out
        // because DrawText tints the texture when it draws.
        std::string key;
        key.reserve(text.size() + 12);
        key += std::to_string(px);
        key += bold ? 'b' : 'r';
        key += static_cast<char>('0' + static_cast<int>(align));
        key += text;
        if (TextImage* t = textImages.Find(key)) return t->texture ? t : nullptr;
        TextImage made;
        AlphaImage mask;
        if (fonts.RenderText(text, px, bold, align, mask)) {
            made.w = mask.w;
            made.h = mask.h;
            made.texture = MaskTexture(r, mask.cover, mask.w, mask.h, true);
        }
        // A text that could not be rendered is stored with a null texture, so later frames find it
        // and do not render it again.
        TextImage& stored = textImages.Insert(key, made);
        return stored.texture ? &stored : nullptr;
    }

    void DrawText(const TextDraw& t) {
        if (t.text.empty() || t.color.a <= 0.002f || t.fontSize < 1) return;
        // Rendered at the nearest whole size and scaled to the exact one.
        const int px = std::max(1, static_cast<int>(std::lround(t.fontSize)));
        TextImage* img = TextFor(t.text, px, t.bold, t.align);
        if (!img) return;
        const float scale = t.fontSize / static_cast<float>(px);
        const FaceMetrics m = fonts.Metrics(px, t.bold);
        const float w = static_cast<float>(img->w) * scale, h = static_cast<float>(img->h) * scale;
        // Capitals sit centred in the box: their middle is this far below
        // the middle of the line box.
        const float optical = (static_cast<float>(m.ascent) - static_cast<float>(m.capHeight) / 2 -
                               static_cast<float>(m.height) / 2) * scale;
        // Centred by default. Left and right alignment move the image to the edge of the box,
        // which needs a box width above 0.
        float x = t.center.x - w / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Left) x = t.center.x - t.boxSize.x / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Right) x = t.center.x + t.boxSize.x / 2 - w;
        const float y = t.center.y - h / 2 - optical;
        const SDL_Color c = ToSdl(t.color);
        SDL_SetTextureColorMod(img->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(img->texture, c.a);
        const SDL_FRect dst{x, y, w, h};
        // SDL measures the pivot from the image's top left corner. Using the text's centre keeps
        // the rotation point in place even when alignment puts the image off centre. SDL turns
        // clockwise, hence the minus sign below.
        const SDL_FPoint pivot{t.center.x - x, t.center.y - y};
        SDL_RenderCopyExF(r, img->texture, nullptr, &dst, -t.rotation, &pivot, SDL_FLIP_NONE);
    }
};

// Joins path, size and modification time into one string, or returns an empty one when the file
// cannot be examined. The nanoseconds are not padded with zeros, so the string is for comparing
// for equality and not for sorting.
std::string FileStamp(const std::filesystem::path& file) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) return {};
    return file.string() + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TrueTypeFonts& fonts, std::filesystem::path spriteDir)
    : impl_(std::make_unique<Impl>(renderer, fonts, std::move(spriteDir))) {}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::software() const { return impl_->software; }
size_t SdlRenderer::cachedTextTextures() const {
    return impl_->soft ? impl_->soft->cachedTexts() : impl_->textImages.size();
}
size_t SdlRenderer::cachedShapeTextures() const {
    return impl_->soft ? impl_->soft->cachedShapes() : impl_->coverages.size();
}
// Null when a GPU renderer is in use, so callers must check.
SoftRenderer* SdlRenderer::softRenderer() { return impl_->soft.get(); }

// For when the window's contents can no longer be relied on. Without it, EndFrame would find the
// same frame as before and leave the window as it is.
void SdlRenderer::Invalidate() {
    if (impl_->soft) impl_->soft->Invalidate();
    impl_->invalid = true;
}

void SdlRenderer::BeginFrame(int width, int height, Color clear) {
    if (impl_->soft) return impl_->soft->BeginFrame(width, height, clear);
    // Starts an empty list, dropping whatever was collected before. The next EndFrame compares and
    // draws what is added from here on.
    impl_->frame.Reset(width, height, clear);
}

void SdlRenderer::SetDrawKey(uint64_t key) {
    // Has no effect on a GPU, where EndFrame compares whole frames.
    if (impl_->soft) impl_->soft->SetDrawKey(key);
}

void SdlRenderer::DrawShape(const ShapeDraw& shape) {
    if (impl_->soft) return impl_->soft->DrawShape(shape);
    Impl::Frame& f = impl_->frame;
    // The index is the list's size before the push, so this line must stay ahead of the push_back.
    // The shape is copied and drawn later, in EndFrame, so the caller may change its own right
    // away.
    f.order.emplace_back(Impl::Kind::Shape, f.shapes.size());
    f.shapes.push_back(shape);
}

void SdlRenderer::DrawText(const TextDraw& text) {
    if (impl_->soft) return impl_->soft->DrawText(text);
    Impl::Frame& f = impl_->frame;
    f.order.emplace_back(Impl::Kind::Text, f.texts.size());
    f.texts.push_back(text);
}

void SdlRenderer::DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) {
    if (impl_->soft) return impl_->soft->DrawPolyline(points, widthPx, color);
    Impl::Frame& f = impl_->frame;
    f.order.emplace_back(Impl::Kind::Line, f.lines.size());
    f.lines.push_back({points, widthPx, color});
}

void SdlRenderer::EndFrame() {
    Impl& m = *impl_;
    if (m.soft) return m.soft->EndFrame();
    // The same picture as on screen: nothing to draw or present.
    m.changed = !(m.hasFrame && !m.invalid && m.frame == m.shown);
    if (!m.changed) return;
    m.DrawFrame(m.frame);
    SDL_RenderPresent(m.r);
    // What was just presented becomes shown, for the next comparison and for screenshots. After
    // the swap, frame holds older items until BeginFrame resets it.
    std::swap(m.frame, m.shown);
    m.hasFrame = true;
    m.invalid = false;
}

bool SdlRenderer::lastFrameChanged() const {
    return impl_->soft ? impl_->soft->lastFrameChanged() : impl_->changed;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *impl_;
    if (m.soft) return m.soft->SaveScreenshot(file);
    if (!m.hasFrame) {
        Log::Error("No frame drawn yet; no screenshot written to " + file.string());
        return false;
    }
    // Drawn again off screen (the back buffer) and read.
    m.DrawFrame(m.shown);
    // The back buffer was drawn over without being presented, so the next EndFrame must draw and
    // present even if its frame is unchanged.
    m.invalid = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.r, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Has to follow the drawing with no present in between, since the back buffer's contents are
    // undefined after a present.
    bool ok = shot && SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is shown opaque, whatever the buffer's alpha says.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
        }
        ok = SavePng(shot, file);
    }
    if (ok) Log::Info("Screenshot written to " + file.string());
    else Log::Error("Cannot write screenshot " + file.string() + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
