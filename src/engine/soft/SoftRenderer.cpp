#include "engine/soft/SoftRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/soft/KeptDrawing.h"
#include "engine/soft/LruCache.h"
#include "engine/soft/Raster.h"
#include "engine/soft/ShapeMasks.h"

namespace engine {

namespace {

using shapes::Piece;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SoftColor ToSoft(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// More rectangles than this are merged before drawing; past this share of
// the canvas the frame is drawn whole.
constexpr size_t kMaxRects = 12;
constexpr double kWholeShare = 0.6;
// Rows of a moved line's damage band: thinner bands follow a slanted line
// more closely, but each is one more rectangle to draw.
constexpr int kLineBand = 40;

// The box a stretch of a line reaches: its points' box grown by the half
// width and a pixel of anti-aliasing, as the rasteriser covers it.
IntRect LineBox(const Vec2* points, size_t count, float width) {
    if (count == 0) return {};
    const float r = width / 2;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
    }
    const int x0 = static_cast<int>(std::floor(minX - r - 1)), y0 = static_cast<int>(std::floor(minY - r - 1));
    const int x1 = static_cast<int>(std::ceil(maxX + r + 1)), y1 = static_cast<int>(std::ceil(maxY + r + 1));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct SoftRenderer::Impl {
    SoftPlatform& platform;
    SoftCanvas canvas;

    // ---- the kept frames ----

    enum class Kind : uint8_t { Shape, Text, Line };
    struct Command {
        Kind kind = Kind::Shape;
        uint64_t key = 0;
        uint32_t sub = 0;
        ShapeDraw shape;
        TextDraw text;
        std::vector<Vec2> points;
        float width = 0;
        Color color;
        IntRect bounds;  // every pixel the command may change

        uint64_t id() const { return key * 0x9E3779B97F4A7C15ull ^ sub; }
        bool Same(const Command& o) const {
            if (kind != o.kind) return false;
            switch (kind) {
                case Kind::Shape: return shape == o.shape;
                case Kind::Text: return text == o.text;
                case Kind::Line: return width == o.width && color == o.color && points == o.points;
            }
            return false;
        }
    };
    std::vector<Command> commands[2];
    size_t counts[2] = {0, 0};
    int current = 0;  // commands[current] is being recorded
    uint64_t key = 0;
    uint32_t sub = 0;
    int frameWidth = 0, frameHeight = 0;
    Color frameClear;
    bool hasFrame = false;     // a frame is on the buffer
    bool wholeNext = true;     // the next frame is drawn whole
    bool alwaysFull = false;
    bool changed = true;  // the last frame differed from the one before
    FrameStats stats;

    // Reused per frame.
    struct ChangedSegment {
        Vec2 a, b;
        IntRect box;  // what it reaches of the line's drawn box
    };
    std::vector<ChangedSegment> changedSegments;
    std::unordered_map<uint64_t, size_t> previousIndex;
    std::vector<long> matched;  // previous command -> current one, or -1
    std::vector<size_t> newOrder;
    std::vector<IntRect> damage;

    // ---- what lies under a moving line ----
    // While a line moves over a still picture (a drag), the picture under
    // it is composed once into `under`, and each frame's damage is copied
    // from there, so only the line and what lies over it are drawn again.
    // `under` holds the commands before the first line of the last frame,
    // drawn over the whole canvas, when `underReady`.
    std::vector<uint32_t> under;
    bool underReady = false;
    bool belowLineKept = false;  // this frame's commands before its first line are the last frame's
    int keptRun = 0;             // frames in a row of which that was true
    size_t firstLine = 0;        // this frame's first line command, or the count when none

    // ---- caches ----

    LruCache<uint64_t, shapes::CoverageMask> coverages{384};
    LruCache<std::string, raster::Mask> rasters{256};
    LruCache<std::string, AlphaImage> textImages{768};
    std::unordered_map<int, FaceMetrics> faceMetrics;
    struct Sprite {
        ArgbImage image;
        bool opaque = false;
        bool loaded = false;
        std::string stamp;  // the platform's PictureStamp when it was loaded
    };
    std::unordered_map<std::string, Sprite> sprites;
    std::vector<Piece> pieces;
    raster::LineMask lineMask;

    // ---- the first frame, kept from one start to the next ----
    std::filesystem::path keptFile;
    std::string keptKey;
    KeptDrawing kept;  // what the file held and no frame has taken yet
    bool firstFrame = true;
    FirstFrameStats first;
    // What the first frame rasterised or took from the file, by key.
    std::vector<std::string> firstTexts, firstPictures;
    std::vector<uint64_t> firstMasks;
    void Counted(bool fromFile, size_t amount) {
        (fromFile ? first.kept : first.made) += static_cast<long long>(amount);
    }

    explicit Impl(SoftPlatform& p) : platform(p) {}

    Command& Record(Kind kind) {
        auto& list = commands[current];
        size_t& n = counts[current];
        if (n == list.size()) list.emplace_back();
        Command& c = list[n++];
        c.kind = kind;
        c.key = key;
        c.sub = sub++;
        c.bounds = {};
        return c;
    }

    // ---- drawing one command ----

    void Draw(const Command& c) {
        switch (c.kind) {
            case Kind::Shape: DrawShape(c.shape); break;
            case Kind::Text: DrawText(c.text); break;
            case Kind::Line: DrawPolyline(c.points, c.width, c.color); break;
        }
    }

    // What the command may change, learnt by asking the canvas to draw it
    // with nothing to draw into.
    void Measure(Command& c) {
        canvas.SetClip({});
        canvas.ResetTouched();
        Draw(c);
        c.bounds = canvas.touched();
    }

    shapes::CoverageMask* CoverageFor(const shapes::MaskSpec& spec) {
        const uint64_t k = spec.key();
        if (auto* c = coverages.Find(k)) return c;
        shapes::CoverageMask made;
        const auto keptMask = kept.masks.find(k);
        const bool fromFile = keptMask != kept.masks.end();
        if (fromFile) {
            made = std::move(keptMask->second);
            kept.masks.erase(keptMask);
        } else {
            shapes::BuildCoverage(spec, made);
        }
        if (firstFrame) firstMasks.push_back(k), Counted(fromFile, made.mask.size());
        return &coverages.Insert(k, std::move(made));
    }

    // Whole-pixel pieces onto the canvas.
    void PaintPieces(const shapes::CoverageMask* cov, SoftColor c) {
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
            MaskView view{cov->mask.data() + static_cast<size_t>(ty) * static_cast<size_t>(size) +
                              static_cast<size_t>(tx),
                          stretchX ? 0 : 1, stretchY ? 0 : size};
            view.solidBegin = cov->solidBegin.data();
            view.solidEnd = cov->solidEnd.data();
            view.liveBegin = cov->liveBegin.data();
            view.liveEnd = cov->liveEnd.data();
            view.row0 = ty;
            view.col0 = tx;
            canvas.BlendMask(x, y, w, h, view, c);
        }
    }

    void DrawShape(const ShapeDraw& s) {
        if (s.color.a <= 0.002f || s.size.x < 0.01f || s.size.y < 0.01f) return;
        if (s.fillMethod != FillMethod::None && s.fillAmount <= 0) return;
        const FillMethod fill = s.fillAmount >= 1 ? FillMethod::None : s.fillMethod;
        const float amount = Clamp01(s.fillAmount);
        const SoftColor c = ToSoft(s.color);
        const bool upright = shapes::Upright(s.rotation);

        if (!s.sprite.empty())
            if (const Sprite* sp = FindSprite(s.sprite)) return DrawSprite(s, *sp, c, upright, fill, amount);
        const bool ellipse = (s.shape == Shape::Circle || s.shape == Shape::Ring) &&
                             std::fabs(s.size.x - s.size.y) > 0.5f;
        if (!upright || fill == FillMethod::Radial || ellipse) return DrawRasterized(s, c, fill, amount);

        // Whole pixels, so pieces meet without seams.
        const float x0 = std::round(s.center.x - s.size.x / 2), y0 = std::round(s.center.y - s.size.y / 2);
        float x1 = std::round(s.center.x + s.size.x / 2), y1 = std::round(s.center.y + s.size.y / 2);
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        const float w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float smaller = std::min(w, h);
        const shapes::Outline o = shapes::ResolveOutline(s, w, h);

        const shapes::CoverageMask* cov = nullptr;
        if (o.disc) {
            const float mean = (w + h) / 4;
            cov = CoverageFor(shapes::DiscSpec(mean, o.thickness * mean / (smaller / 2)));
            const float sx = w / 2 / mean, sy = h / 2 / mean, hf = static_cast<float>(cov->half);
            const float size = static_cast<float>(cov->size());
            const float px = std::round(cx - hf * sx), py = std::round(cy - hf * sy);
            pieces.assign({{px, py, px + size, py + size, 0, 0, size, size, false}});
        } else if (o.radius < 0.5f && o.thickness == 0) {  // a plain rectangle: one fill
            pieces.assign({{x0, y0, x1, y1, 0, 0, 0, 0, true}});
        } else {
            const shapes::MaskSpec spec = shapes::NineSliceSpec(o.radius, o.thickness);
            cov = CoverageFor(spec);
            shapes::NinePieces(pieces, x0, y0, x1, y1, cov->half, o.thickness == 0, true);
        }
        shapes::CropToFill(pieces, fill, amount, x0, y0, x1, y1);
        PaintPieces(cov, c);
    }

    // The shape's exact coverage at its angle and quarter-pixel offset, cached.
    void DrawRasterized(const ShapeDraw& s, SoftColor c, FillMethod fill, float amount) {
        using shapes::Quantize;
        raster::ShapeParams params;
        params.halfWidth = Quantize(s.size.x / 2);
        params.halfHeight = Quantize(s.size.y / 2);
        const float smaller = std::min(params.halfWidth, params.halfHeight);
        params.ellipse = s.shape == Shape::Circle || s.shape == Shape::Ring;
        if (s.shape == Shape::RoundedRect) params.radius = Quantize(std::min(s.cornerRadius, smaller));
        if (s.outline && s.outlineWidth > 0 && s.shape != Shape::Ring) params.thickness = Quantize(s.outlineWidth);
        else if (s.outline || s.shape == Shape::Ring)
            params.thickness = Quantize(s.cornerRadius > 0 ? s.cornerRadius : smaller / 5);
        if (params.thickness >= smaller - 0.25f) params.thickness = 0;
        params.rotation = std::round(std::remainder(s.rotation, 360.f) * 10) / 10;
        params.fill = fill;
        params.amount = std::round(amount * 1024) / 1024;
        const float fx = Quantize(s.center.x - std::floor(s.center.x));
        const float fy = Quantize(s.center.y - std::floor(s.center.y));
        // Keyed by the parameters' own bytes: exact, and made in a fraction
        // of the time of printing them (two or three such shapes a frame).
        const float keyParts[] = {params.halfWidth, params.halfHeight,  params.radius,
                                  params.thickness, params.ellipse ? 1.f : 0.f, params.rotation,
                                  static_cast<float>(params.fill), params.amount, fx, fy};
        const std::string key(reinterpret_cast<const char*>(keyParts), sizeof keyParts);
        raster::Mask* cached = rasters.Find(key);
        if (!cached) {
            raster::Mask made;
            raster::RasterizeShape(params, fx, fy, made);
            cached = &rasters.Insert(key, std::move(made));
        }
        const raster::Mask& m = *cached;
        canvas.BlendMask(static_cast<int>(std::floor(s.center.x)) + m.x, static_cast<int>(std::floor(s.center.y)) + m.y,
                         m.w, m.h, {m.cover.data(), 1, m.w}, c);
    }

    // ---- sprites ----

    const Sprite* FindSprite(const std::string& name) {
        auto it = sprites.find(name);
        if (it == sprites.end()) {
            Sprite sprite;
            const std::string stamp = keptFile.empty() ? std::string() : platform.PictureStamp(name);
            const auto keptPicture = kept.pictures.find(name);
            const bool fromFile = !stamp.empty() && keptPicture != kept.pictures.end() && keptPicture->second.stamp == stamp;
            if (fromFile) {
                sprite.image = std::move(keptPicture->second.image);
                sprite.opaque = keptPicture->second.opaque;
                sprite.loaded = true;
            } else {
                sprite.loaded = platform.LoadPicture(name, sprite.image);
                sprite.opaque = sprite.loaded && std::all_of(sprite.image.pixels.begin(), sprite.image.pixels.end(),
                                                             [](uint32_t p) { return (p >> 24) == 0xFF; });
            }
            if (keptPicture != kept.pictures.end()) kept.pictures.erase(keptPicture);
            sprite.stamp = stamp;
            if (firstFrame && sprite.loaded) firstPictures.push_back(name), Counted(fromFile, sprite.image.pixels.size());
            it = sprites.emplace(name, std::move(sprite)).first;
        }
        return it->second.loaded ? &it->second : nullptr;
    }

    void DrawSprite(const ShapeDraw& s, const Sprite& sp, SoftColor c, bool upright, FillMethod fill, float amount) {
        const float x0 = s.center.x - s.size.x / 2, x1 = s.center.x + s.size.x / 2;
        const float y0 = s.center.y - s.size.y / 2, y1 = s.center.y + s.size.y / 2;
        const int iw = sp.image.w, ih = sp.image.h;
        const float tw = static_cast<float>(iw), th = static_cast<float>(ih);
        if (!upright || fill == FillMethod::Radial) {
            const float sweep = fill == FillMethod::Radial ? amount * 2 * std::numbers::pi_v<float> : 7.f;
            canvas.BlitImageRotated(sp.image.pixels.data(), iw, iw, ih, s.center.x, s.center.y, s.size.x, s.size.y,
                                    s.rotation, c, sweep);
            return;
        }
        pieces.assign({{x0, y0, x1, y1, 0, 0, tw, th, false}});
        shapes::CropToFill(pieces, fill, amount, std::round(x0), std::round(y0), std::round(x1), std::round(y1));
        for (const Piece& p : pieces) {
            const int sx = static_cast<int>(std::lround(p.u0)), sy = static_cast<int>(std::lround(p.v0));
            const int sw = std::max(1, static_cast<int>(std::lround(p.u1)) - sx);
            const int sh = std::max(1, static_cast<int>(std::lround(p.v1)) - sy);
            const int x = static_cast<int>(std::lround(p.x0)), y = static_cast<int>(std::lround(p.y0));
            canvas.BlitImage(sp.image.pixels.data(), iw, sx, sy, sw, sh, x, y, static_cast<int>(std::lround(p.x1)) - x,
                             static_cast<int>(std::lround(p.y1)) - y, c, sp.opaque);
        }
    }

    // ---- poly-lines ----

    // Exact coverage; each pixel is covered once, so translucent lines blend
    // once even where segments overlap. Only the part inside the clip is
    // rasterised.
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
        if (points.size() < 2 || width <= 0.05f || color.a <= 0.002f) return;
        const IntRect box = LineBox(points.data(), points.size(), width).Intersection({0, 0, canvas.width(), canvas.height()});
        canvas.Touch(box);
        const IntRect clip = canvas.clip().Intersection(box);
        if (clip.empty()) return;
        raster::RasterizePolyline(points, width, clip.x, clip.y, clip.w, clip.h, lineMask);
        if (lineMask.w <= 0 || lineMask.h <= 0) return;
        MaskView view{lineMask.cover.data(), 1, lineMask.w, lineMask.solidBegin.data(), lineMask.solidEnd.data()};
        view.liveBegin = lineMask.liveBegin.data();
        view.liveEnd = lineMask.liveEnd.data();
        canvas.BlendMask(lineMask.x, lineMask.y, lineMask.w, lineMask.h, view, ToSoft(color));
    }

    // ---- text ----

    const AlphaImage* TextFor(const std::string& text, int px, bool bold, TextAlign align) {
        std::string k;
        k.reserve(text.size() + 12);
        k += std::to_string(px);
        k += bold ? 'b' : 'r';
        k += static_cast<char>('0' + static_cast<int>(align));
        k += text;
        if (const AlphaImage* t = textImages.Find(k)) return t->cover.empty() ? nullptr : t;
        AlphaImage made;
        const auto keptText = kept.texts.find(k);
        const bool fromFile = keptText != kept.texts.end();
        if (fromFile) {
            made = std::move(keptText->second);
            kept.texts.erase(keptText);
        } else if (!platform.RenderText(text, px, bold, align, made)) {
            made = {};
        }
        if (firstFrame && !made.cover.empty()) firstTexts.push_back(k), Counted(fromFile, made.cover.size());
        const AlphaImage& stored = textImages.Insert(k, std::move(made));
        return stored.cover.empty() ? nullptr : &stored;
    }

    const FaceMetrics& MetricsFor(int px, bool bold) {
        const int k = px * 2 + (bold ? 1 : 0);
        auto it = faceMetrics.find(k);
        if (it == faceMetrics.end()) it = faceMetrics.emplace(k, platform.Metrics(px, bold)).first;
        return it->second;
    }

    void DrawText(const TextDraw& t) {
        if (t.text.empty() || t.color.a <= 0.002f || t.fontSize < 1) return;
        // Drawn at the nearest whole size, unscaled.
        const int px = std::max(1, static_cast<int>(std::lround(t.fontSize)));
        const AlphaImage* img = TextFor(t.text, px, t.bold, t.align);
        if (!img) return;
        const FaceMetrics& m = MetricsFor(px, t.bold);
        const float w = static_cast<float>(img->w), h = static_cast<float>(img->h);
        // Capitals sit centred in the box: their middle is this far below
        // the middle of the line box.
        const float optical =
            static_cast<float>(m.ascent) - static_cast<float>(m.capHeight) / 2 - static_cast<float>(m.height) / 2;
        float x = t.center.x - w / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Left) x = t.center.x - t.boxSize.x / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Right) x = t.center.x + t.boxSize.x / 2 - w;
        const float y = t.center.y - h / 2 - optical;
        const SoftColor c = ToSoft(t.color);
        if (shapes::Upright(t.rotation)) {
            canvas.BlendMask(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), img->w, img->h,
                             {img->cover.data(), 1, img->w}, c);
            return;
        }
        // Turned about the box centre.
        const float rad = t.rotation * std::numbers::pi_v<float> / 180.f;
        const float ox = x + w / 2 - t.center.x, oy = y + h / 2 - t.center.y;
        const float mx = t.center.x + ox * std::cos(rad) + oy * std::sin(rad);
        const float my = t.center.y - ox * std::sin(rad) + oy * std::cos(rad);
        canvas.BlendMaskRotated(img->cover.data(), img->w, img->h, mx, my, w, h, t.rotation, c);
    }

    // ---- the frame ----

    void AddDamage(IntRect r) {
        r = r.Intersection({0, 0, canvas.width(), canvas.height()});
        if (!r.empty()) damage.push_back(r);
    }

    // A line that kept its width and colour: only the segments whose ends
    // moved, came or went change pixels (a pixel's coverage is the largest
    // any segment gives it). Their rows are cut in bands, and each band is
    // damaged only where the changed segments reach into it, so a long
    // slanted segment damages a chain of thin boxes along it, not its whole
    // bounding box; the bands share no pixel, so none is drawn twice.
    void AddLineDamage(const Command& before, const Command& after) {
        changedSegments.clear();
        const float reach = before.width / 2 + 1;  // as LineBox grows a line
        IntRect changed;
        auto segments = [&](const std::vector<Vec2>& own, const std::vector<Vec2>& other, const IntRect& drawn) {
            if (own.size() < 2 || drawn.empty()) return;
            for (size_t k = 0; k + 1 < own.size(); ++k) {
                const bool same = k + 1 < other.size() && own[k] == other[k] && own[k + 1] == other[k + 1];
                if (same) continue;
                const IntRect box = LineBox(own.data() + k, 2, before.width).Intersection(drawn);
                if (box.empty()) continue;
                changedSegments.push_back({own[k], own[k + 1], box});
                changed = changed.Union(box);
            }
        };
        segments(before.points, after.points, before.bounds);
        segments(after.points, before.points, after.bounds);
        for (int y0 = changed.y; y0 < changed.bottom(); y0 += kLineBand) {
            const int y1 = std::min(y0 + kLineBand, changed.bottom());
            // A pixel of these rows that a segment covers lies within reach
            // of a point of it whose y is within reach of the rows.
            const float top = static_cast<float>(y0) - reach, bottom = static_cast<float>(y1) + reach;
            IntRect band;
            for (const ChangedSegment& s : changedSegments) {
                if (s.box.bottom() <= y0 || s.box.y >= y1) continue;
                float t0 = 0, t1 = 1;
                const float dy = s.b.y - s.a.y;
                if (std::fabs(dy) > 1e-6f) {
                    t0 = (top - s.a.y) / dy, t1 = (bottom - s.a.y) / dy;
                    if (t0 > t1) std::swap(t0, t1);
                    t0 = std::max(t0, 0.f), t1 = std::min(t1, 1.f);
                    if (t0 > t1) continue;
                } else if (s.a.y < top || s.a.y > bottom) {
                    continue;
                }
                const float xa = s.a.x + (s.b.x - s.a.x) * t0, xb = s.a.x + (s.b.x - s.a.x) * t1;
                const int x0 = static_cast<int>(std::floor(std::min(xa, xb) - reach));
                const int x1 = static_cast<int>(std::ceil(std::max(xa, xb) + reach));
                band = band.Union(IntRect{x0, y0, x1 - x0, y1 - y0}.Intersection(s.box));
            }
            AddDamage(band);
        }
    }

    // Overlapping rectangles become one; past kMaxRects the pair that
    // wastes least is joined until few enough are left.
    void MergeDamage() {
        if (damage.size() > 64) {
            IntRect all;
            for (const IntRect& r : damage) all = all.Union(r);
            damage.assign({all});
            return;
        }
        bool joined = true;
        while (joined) {
            joined = false;
            for (size_t i = 0; i < damage.size() && !joined; ++i)
                for (size_t j = i + 1; j < damage.size() && !joined; ++j) {
                    const IntRect u = damage[i].Union(damage[j]);
                    if (damage[i].Intersects(damage[j]) || u.area() <= damage[i].area() + damage[j].area()) {
                        damage[i] = u;
                        damage.erase(damage.begin() + static_cast<long>(j));
                        joined = true;
                    }
                }
        }
        while (damage.size() > kMaxRects) {
            size_t bi = 0, bj = 1;
            long long best = -1;
            for (size_t i = 0; i < damage.size(); ++i)
                for (size_t j = i + 1; j < damage.size(); ++j) {
                    const long long waste =
                        damage[i].Union(damage[j]).area() - damage[i].area() - damage[j].area();
                    if (best < 0 || waste < best) best = waste, bi = i, bj = j;
                }
            damage[bi] = damage[bi].Union(damage[bj]);
            damage.erase(damage.begin() + static_cast<long>(bj));
        }
    }

    void DrawWhole(SoftColor clear) {
        Command* list = commands[current].data();
        const size_t n = counts[current];
        canvas.SetClip({0, 0, canvas.width(), canvas.height()});
        canvas.Clear(clear);
        for (size_t i = 0; i < n; ++i) {
            canvas.ResetTouched();
            Draw(list[i]);
            list[i].bounds = canvas.touched();
        }
        canvas.Finish();
        damage.assign({IntRect{0, 0, canvas.width(), canvas.height()}});
    }

    // Compares this frame's commands with the last one's: the boxes of what
    // came, went, changed or moved in the drawing order are damaged; the
    // rest keep their boxes.
    void FindDamage() {
        damage.clear();
        Command* now = commands[current].data();
        const size_t n = counts[current];
        Command* before = commands[1 - current].data();
        const size_t m = counts[1 - current];
        auto lineIn = [](const Command* list, size_t count) {
            size_t i = 0;
            while (i < count && list[i].kind != Kind::Line) ++i;
            return i;
        };
        firstLine = lineIn(now, n);
        belowLineKept = firstLine < n && firstLine == lineIn(before, m);
        previousIndex.clear();
        for (size_t j = 0; j < m; ++j) previousIndex.emplace(before[j].id(), j);
        matched.assign(m, -1);
        newOrder.clear();
        for (size_t i = 0; i < n; ++i) {
            Command& c = now[i];
            auto it = previousIndex.find(c.id());
            if (it == previousIndex.end() || matched[it->second] >= 0 || before[it->second].kind != c.kind) {
                if (i < firstLine) belowLineKept = false;
                Measure(c);
                AddDamage(c.bounds);
                continue;
            }
            const size_t j = it->second;
            matched[j] = static_cast<long>(i);
            newOrder.push_back(j);
            const Command& old = before[j];
            if (c.Same(old)) {
                c.bounds = old.bounds;
                if (i < firstLine && j != i) belowLineKept = false;
                continue;
            }
            if (i < firstLine) belowLineKept = false;
            Measure(c);
            if (c.kind == Kind::Line && c.width == old.width && c.color == old.color) {
                AddLineDamage(old, c);
            } else {
                AddDamage(old.bounds);
                AddDamage(c.bounds);
            }
        }
        // Kept commands in a new order: where the k-th kept one differs,
        // both it and the one now in its place are damaged.
        size_t k = 0;
        for (size_t j = 0; j < m; ++j) {
            if (matched[j] < 0) {
                AddDamage(before[j].bounds);
                continue;
            }
            const size_t other = newOrder[k++];
            if (other == j) continue;
            AddDamage(before[j].bounds);
            AddDamage(now[matched[j]].bounds);
            AddDamage(before[other].bounds);
            AddDamage(now[matched[other]].bounds);
        }
    }

    void DrawDamage(SoftColor clear) {
        const Command* list = commands[current].data();
        const size_t n = counts[current];
        const bool over = belowLineKept && underReady;
        const int w = canvas.width();
        for (const IntRect& r : damage) {
            canvas.SetClip(r);
            if (over) {
                const IntRect c = r.Intersection({0, 0, w, canvas.height()});
                for (int y = c.y; y < c.bottom(); ++y)
                    std::copy_n(under.data() + static_cast<long>(y) * w + c.x, c.w, canvas.row(y) + c.x);
            } else {
                canvas.Clear(clear);
            }
            for (size_t i = over ? firstLine : 0; i < n; ++i)
                if (list[i].bounds.Intersects(r)) Draw(list[i]);
            canvas.Finish();
        }
    }

    // After the first frame is shown: when more than an eighth of it had
    // to be rasterised (the file was missing, foreign, or of another
    // screen; not for a clock's new digits), the file is written anew with
    // what it drew. What the file held and this frame did not take stays
    // for later frames.
    void KeepFirstFrame() {
        firstFrame = false;
        if (keptFile.empty() || first.made * 8 <= first.made + first.kept) return;
        KeptDrawing now;
        for (const std::string& k : firstTexts)
            if (const AlphaImage* t = textImages.Find(k)) now.texts.emplace(k, *t);
        for (const uint64_t k : firstMasks)
            if (const shapes::CoverageMask* m = coverages.Find(k)) now.masks.emplace(k, *m);
        for (const std::string& name : firstPictures) {
            const auto it = sprites.find(name);
            if (it != sprites.end() && !it->second.stamp.empty())
                now.pictures.emplace(name, KeptPicture{it->second.image, it->second.opaque, it->second.stamp});
        }
        first.written = now.Write(keptFile, keptKey);
        if (!first.written) Log::Info("Cannot keep the first frame's drawing in " + keptFile.string());
        firstTexts = {}, firstPictures = {}, firstMasks = {};
    }

    // Composes the commands before the first line over the whole canvas
    // into `under` (the canvas drawing there meanwhile).
    void ComposeUnder(SoftColor clear, const SoftPlatform::Buffer& shown) {
        const int w = canvas.width(), h = canvas.height();
        under.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        canvas.Bind(under.data(), w, h, w);
        canvas.SetClip({0, 0, w, h});
        canvas.Clear(clear);
        const Command* list = commands[current].data();
        for (size_t i = 0; i < firstLine; ++i) Draw(list[i]);
        canvas.Finish();
        canvas.Bind(shown.pixels, shown.width, shown.height, shown.pitch);
        underReady = true;
    }

    void EndFrame() {
        stats = {};
        const SoftPlatform::Buffer buffer = platform.Acquire();
        if (!buffer.pixels) {
            wholeNext = true;
            changed = true;  // not shown yet: asked for again
            current = 1 - current;
            return;
        }
        canvas.Bind(buffer.pixels, buffer.width, buffer.height, buffer.pitch);
        const Color cl = frameClear;
        const SoftColor clear{ToByte(cl.r), ToByte(cl.g), ToByte(cl.b), 255};
        const bool whole = alwaysFull || wholeNext || buffer.fresh || !hasFrame;
        if (whole) {
            DrawWhole(clear);
            underReady = false;
            keptRun = 0;
        } else {
            FindDamage();
            MergeDamage();
            long long area = 0;
            for (const IntRect& r : damage) area += r.area();
            if (area > kWholeShare * static_cast<double>(canvas.width()) * canvas.height()) {
                DrawWhole(clear);
                underReady = false;
            } else {
                DrawDamage(clear);
                // A line over a picture that stayed two frames running (not
                // a picture that changes every other frame): from the next
                // frame on the picture is copied from under the line.
                keptRun = belowLineKept ? keptRun + 1 : 0;
                if (!belowLineKept) underReady = false;
                else if (!underReady && keptRun >= 2) ComposeUnder(clear, buffer);
            }
        }
        canvas.SetClip({0, 0, canvas.width(), canvas.height()});
        for (const IntRect& r : damage) stats.pixelsDrawn += r.area();
        stats.rects = static_cast<int>(damage.size());
        stats.presented = !damage.empty();
        changed = stats.presented;
        if (!damage.empty()) platform.Present(damage);
        if (firstFrame) KeepFirstFrame();
        hasFrame = true;
        wholeNext = false;
        current = 1 - current;
    }
};

SoftRenderer::SoftRenderer(SoftPlatform& platform) : impl_(std::make_unique<Impl>(platform)) {}
SoftRenderer::~SoftRenderer() = default;

void SoftRenderer::BeginFrame(int width, int height, Color clear) {
    Impl& m = *impl_;
    // A new size or background is a new picture.
    if (width != m.frameWidth || height != m.frameHeight || !(clear == m.frameClear)) m.wholeNext = true;
    m.frameWidth = width;
    m.frameHeight = height;
    m.frameClear = clear;
    m.counts[m.current] = 0;
    m.key = 0;
    m.sub = 0;
}

void SoftRenderer::SetDrawKey(uint64_t key) {
    impl_->key = key;
    impl_->sub = 0;
}

void SoftRenderer::DrawShape(const ShapeDraw& shape) { impl_->Record(Impl::Kind::Shape).shape = shape; }

void SoftRenderer::DrawText(const TextDraw& text) { impl_->Record(Impl::Kind::Text).text = text; }

void SoftRenderer::DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) {
    Impl::Command& c = impl_->Record(Impl::Kind::Line);
    c.points.assign(points.begin(), points.end());
    c.width = widthPx;
    c.color = color;
}

void SoftRenderer::EndFrame() { impl_->EndFrame(); }

void SoftRenderer::KeepFirstFrameIn(const std::filesystem::path& file, const std::string& key) {
    Impl& m = *impl_;
    m.keptFile = file;
    m.keptKey = key;
    m.kept.Read(file, key);
}
const SoftRenderer::FirstFrameStats& SoftRenderer::firstFrame() const { return impl_->first; }

void SoftRenderer::Invalidate() { impl_->wholeNext = true; }
void SoftRenderer::SetAlwaysFull(bool full) { impl_->alwaysFull = full; }
void SoftRenderer::SetReference(bool reference) {
    impl_->alwaysFull = reference;
    impl_->canvas.SetPlain(reference);
}
const SoftRenderer::FrameStats& SoftRenderer::lastFrame() const { return impl_->stats; }
bool SoftRenderer::lastFrameChanged() const { return impl_->changed; }
size_t SoftRenderer::cachedTexts() const { return impl_->textImages.size(); }
size_t SoftRenderer::cachedShapes() const { return impl_->coverages.size() + impl_->rasters.size(); }
const SoftCanvas& SoftRenderer::canvas() const { return impl_->canvas; }

bool SoftRenderer::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *impl_;
    if (!m.hasFrame || m.canvas.width() <= 0) {
        Log::Error("No frame drawn yet; no screenshot written to " + file.string());
        return false;
    }
    const int w = m.canvas.width(), h = m.canvas.height();
    std::vector<uint32_t> shot(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The frame is shown opaque, whatever the buffer's alpha says.
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = m.canvas.row(y);
        uint32_t* out = shot.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) out[x] = row[x] | 0xFF000000u;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = m.platform.WritePng(file, shot.data(), w, h, w);
    if (ok) Log::Info("Screenshot written to " + file.string());
    else Log::Error("Cannot write screenshot " + file.string());
    return ok;
}

}  // namespace engine
