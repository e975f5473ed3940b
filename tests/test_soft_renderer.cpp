// The software renderer draws only what changed, and takes shortcuts (rows
// of the clear that fills hide, fully covered runs of masks): over random
// sequences of frames, and through a real game scene, the pixels it leaves
// are the ones a plain full redraw gives; a frame in which nothing changed
// draws and presents nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "engine/soft/KeptDrawing.h"
#include "engine/soft/Raster.h"
#include "engine/soft/ShapeMasks.h"
#include "engine/soft/SoftRenderer.h"
#include "game/flow/Prefs.h"
#include "game/wheel/Pan.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

// Pixels in memory; text is a striped box of 0.6 em per character, so that
// every glyph pixel has its own coverage; one picture, "dots".
class MemoryPlatform final : public SoftPlatform {
public:
    MemoryPlatform(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}

    Buffer Acquire() override { return {pixels.data(), width, height, width, false}; }
    void Present(const std::vector<IntRect>& changed) override {
        ++presents;
        presented = changed;
    }
    bool RenderText(const std::string& text, int px, bool, TextAlign, AlphaImage& out) override {
        ++textsMade;
        out.w = std::max(1, static_cast<int>(static_cast<float>(text.size()) * 0.6f * static_cast<float>(px)));
        out.h = px + px / 5;
        out.cover.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                out.cover[static_cast<size_t>(y * out.w + x)] =
                    static_cast<uint8_t>((x * 37 + y * 11 + static_cast<int>(text[0])) % 256);
        return true;
    }
    FaceMetrics Metrics(int px, bool) override { return {px + px / 5, px, px * 7 / 10}; }
    bool LoadPicture(const std::string& name, ArgbImage& out) override {
        if (name != "dots") return false;
        ++picturesLoaded;
        out.w = out.h = 16;
        out.pixels.resize(256);
        for (int i = 0; i < 256; ++i)
            out.pixels[static_cast<size_t>(i)] = (static_cast<uint32_t>((i * 53) % 256) << 24) | 0x3080F0u;
        return true;
    }
    std::string PictureStamp(const std::string& name) override { return name == "dots" ? dotsStamp : ""; }
    bool WritePng(const std::filesystem::path&, const uint32_t*, int, int, int) override { return false; }

    int width, height;
    std::vector<uint32_t> pixels;
    int presents = 0, textsMade = 0, picturesLoaded = 0;
    std::string dotsStamp = "dots, first drawn";
    std::vector<IntRect> presented;
};

// Hands every call to two renderers: one that draws only what changed and
// the reference, which draws every frame whole without shortcuts.
class Tee final : public Renderer {
public:
    Tee(Renderer& a, Renderer& b) : a_(a), b_(b) {}
    void BeginFrame(int w, int h, Color c) override { a_.BeginFrame(w, h, c), b_.BeginFrame(w, h, c); }
    void SetDrawKey(uint64_t k) override { a_.SetDrawKey(k), b_.SetDrawKey(k); }
    void DrawShape(const ShapeDraw& s) override { a_.DrawShape(s), b_.DrawShape(s); }
    void DrawText(const TextDraw& t) override { a_.DrawText(t), b_.DrawText(t); }
    void DrawPolyline(const std::vector<Vec2>& p, float w, Color c) override {
        a_.DrawPolyline(p, w, c), b_.DrawPolyline(p, w, c);
    }
    void EndFrame() override { a_.EndFrame(), b_.EndFrame(); }
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

private:
    Renderer& a_;
    Renderer& b_;
};

// Pixels that differ by more than `tolerance` in any channel.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance = 0) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) >
                tolerance) {
                ++n;
                break;
            }
    return n;
}

// One drawable of the random scenes.
struct Item {
    uint64_t key;
    int kind;  // 0 shape, 1 text, 2 line
    ShapeDraw shape;
    TextDraw text;
    std::vector<Vec2> points;
    float width = 6;
    Color color;
};

Color RandomColor(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    const float a = u(rng) < 0.5f ? 1.f : u(rng);
    return {u(rng), u(rng), u(rng), a};
}

Item RandomItem(std::mt19937& rng, uint64_t key, int w, int h) {
    std::uniform_real_distribution<float> u(0, 1);
    Item it;
    it.key = key;
    it.kind = static_cast<int>(rng() % 3);
    it.color = RandomColor(rng);
    const Vec2 at{u(rng) * static_cast<float>(w), u(rng) * static_cast<float>(h)};
    if (it.kind == 0) {
        ShapeDraw& s = it.shape;
        s.center = at;
        s.size = {4 + u(rng) * 90, 4 + u(rng) * 90};
        s.shape = static_cast<Shape>(rng() % 4);
        if (rng() % 3 == 0) s.size.y = s.size.x;  // true circles too
        s.cornerRadius = u(rng) * 20;
        s.outline = rng() % 5 == 0;
        if (rng() % 4 == 0) s.rotation = u(rng) * 360;
        if (rng() % 5 == 0) {
            s.fillMethod = static_cast<FillMethod>(1 + rng() % 3);
            s.fillAmount = u(rng);
        }
        if (rng() % 8 == 0) s.sprite = "dots";
        s.color = it.color;
        if (rng() % 6 == 0) {  // an opaque band across the whole width, as backgrounds are
            s = {};
            s.center = {static_cast<float>(w) / 2, at.y};
            s.size = {static_cast<float>(w) + 10 * u(rng), 10 + u(rng) * 60};
            s.color = it.color.WithAlpha(1);
        }
    } else if (it.kind == 1) {
        TextDraw& t = it.text;
        t.text = std::string(1 + rng() % 6, static_cast<char>('A' + rng() % 26));
        t.center = at;
        t.fontSize = 8 + u(rng) * 40;
        t.color = it.color;
        if (rng() % 5 == 0) t.rotation = u(rng) * 60 - 30;
    } else {
        const int n = 2 + static_cast<int>(rng() % 12);
        Vec2 p = at;
        for (int i = 0; i < n; ++i) {
            it.points.push_back(p);
            p = p + Vec2{u(rng) * 40 - 20, u(rng) * 40 - 20};
        }
        it.width = 1 + u(rng) * 14;
    }
    return it;
}

// Moves, recolours, retexts, grows or cuts the item a little.
void Mutate(std::mt19937& rng, Item& it) {
    std::uniform_real_distribution<float> u(-1, 1);
    switch (rng() % 4) {
        case 0:  // move
            it.shape.center = it.shape.center + Vec2{u(rng) * 12, u(rng) * 12};
            it.text.center = it.text.center + Vec2{u(rng) * 12, u(rng) * 12};
            if (!it.points.empty()) it.points.back() = it.points.back() + Vec2{u(rng) * 15, u(rng) * 15};
            break;
        case 1:  // colour or alpha
            it.color = RandomColor(rng);
            it.shape.color = it.text.color = it.color;
            break;
        case 2:  // size, text, line length
            it.shape.size = it.shape.size * (1 + 0.3f * u(rng));
            it.text.text += static_cast<char>('a' + rng() % 26);
            if (it.points.size() > 2 && rng() % 2) it.points.pop_back();
            else if (!it.points.empty()) it.points.push_back(it.points.back() + Vec2{u(rng) * 20, u(rng) * 20});
            break;
        default:  // a turn or a fill step
            it.shape.rotation += u(rng) * 20;
            it.text.rotation += u(rng) * 5;
            it.shape.fillAmount = std::clamp(it.shape.fillAmount + u(rng) * 0.2f, 0.f, 1.f);
            break;
    }
}

void Issue(Renderer& r, const std::vector<Item>& items, int w, int h, Color clear) {
    r.BeginFrame(w, h, clear);
    for (const Item& it : items) {
        r.SetDrawKey(it.key);
        if (it.kind == 0) r.DrawShape(it.shape);
        else if (it.kind == 1) r.DrawText(it.text);
        else r.DrawPolyline(it.points, it.width, it.color);
    }
    r.EndFrame();
}

}  // namespace

TEST(SoftRenderer, DrawingOnlyTheDamageGivesTheSamePixelsAsAFullRedraw) {
    constexpr int kW = 240, kH = 200;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        MemoryPlatform damagePixels(kW, kH), fullPixels(kW, kH);
        SoftRenderer damaged(damagePixels), full(fullPixels);
        full.SetReference(true);
        Tee both(damaged, full);
        std::vector<Item> items;
        uint64_t nextKey = 1;
        for (int i = 0; i < 30; ++i) items.push_back(RandomItem(rng, nextKey++, kW, kH));
        long long drawn = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const unsigned change = rng() % 10;
            if (change < 5) {  // a few items change
                for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k)
                    Mutate(rng, items[rng() % items.size()]);
            } else if (change == 5 && items.size() > 5) {  // one goes
                items.erase(items.begin() + static_cast<long>(rng() % items.size()));
            } else if (change == 6) {  // one comes, anywhere in the order
                items.insert(items.begin() + static_cast<long>(rng() % (items.size() + 1)),
                             RandomItem(rng, nextKey++, kW, kH));
            } else if (change == 7) {  // two swap places in the drawing order
                std::swap(items[rng() % items.size()], items[rng() % items.size()]);
            }  // else: nothing changes
            Issue(both, items, kW, kH, {0.1f, 0.2f, 0.3f, 1});
            ASSERT_EQ(Differing(damagePixels.pixels, fullPixels.pixels), 0u) << "seed " << seed << " frame " << frame;
            if (frame > 0) drawn += damaged.lastFrame().pixelsDrawn;
        }
        // Damage stays well below drawing every frame whole.
        EXPECT_LT(drawn, 59LL * kW * kH / 2) << "seed " << seed;
    }
}

TEST(SoftRenderer, AnUnchangedFrameDrawsAndPresentsNothingAndAMoveOnlyItsBoxes) {
    MemoryPlatform pixels(400, 300);
    SoftRenderer r(pixels);
    std::mt19937 rng(7);
    std::vector<Item> items;
    for (uint64_t k = 1; k <= 20; ++k) items.push_back(RandomItem(rng, k, 400, 300));
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    EXPECT_EQ(pixels.presents, 1);
    EXPECT_EQ(r.lastFrame().pixelsDrawn, 400 * 300);

    const std::vector<uint32_t> before = pixels.pixels;
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    EXPECT_EQ(pixels.presents, 1);  // nothing presented
    EXPECT_EQ(r.lastFrame().pixelsDrawn, 0);
    EXPECT_EQ(pixels.pixels, before);

    // A 10 x 10 square moved by 5 pixels: its old and new boxes, nothing more.
    Item square;
    square.key = 99;
    square.kind = 0;
    square.shape.center = {50, 50};
    square.shape.size = {10, 10};
    square.shape.color = {1, 1, 1, 1};
    items.push_back(square);
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    items.back().shape.center = {55, 50};
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    EXPECT_EQ(pixels.presents, 3);
    EXPECT_EQ(r.lastFrame().pixelsDrawn, 15 * 10);  // [45, 60) x [45, 55), the two boxes joined

    // A long slanted line whose end moves: thin boxes along the line, a
    // small part of its bounding box.
    Item line;
    line.key = 100;
    line.kind = 2;
    line.points = {{20, 20}, {380, 280}};
    line.width = 8;
    line.color = {1, 1, 1, 1};
    items.push_back(line);
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    items.back().points.back() = {376, 284};
    Issue(r, items, 400, 300, {0, 0, 0, 1});
    EXPECT_GT(r.lastFrame().pixelsDrawn, 0);
    EXPECT_LT(r.lastFrame().pixelsDrawn, 370 * 275 / 4);

    // A new background colour is a whole new picture.
    Issue(r, items, 400, 300, {0.5f, 0, 0, 1});
    EXPECT_EQ(r.lastFrame().pixelsDrawn, 400 * 300);
}

namespace {

class GameSceneDamage : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::SetCurrentLevel(700);  // seven letters
        Prefs::SetUnlockedLevel(700);
    }
};

}  // namespace

TEST_F(GameSceneDamage, ADragAndItsAnswerDrawnByDamageMatchAFullRedrawAndIdleFramesDrawNothing) {
    constexpr int kW = 360, kH = 640;
    TestDriver driver(scenes::RegisterAll, kW, kH);
    MemoryPlatform damagePixels(kW, kH), fullPixels(kW, kH);
    SoftRenderer damaged(damagePixels), full(fullPixels);
    full.SetReference(true);
    Tee both(damaged, full);
    driver.engine().SetRenderer(&both);
    driver.Boot(scenes::kGame);
    driver.Frame(2);

    auto expectSame = [&](const char* when) {
        ASSERT_EQ(Differing(damagePixels.pixels, fullPixels.pixels), 0u) << when;
    };
    expectSame("after loading");
    const std::vector<Vec3> places = Pan::instance->PlacePositions();
    ASSERT_EQ(places.size(), 7u);
    // A drag over four letters, a frame at a time, then released: the
    // preview, the line, the word check and its animations.
    driver.PressWorld(places[0]);
    expectSame("press");
    for (size_t k = 1; k < 4; ++k) {
        driver.MoveToWorld((places[k - 1] + places[k]) * 0.5f);
        expectSame("between letters");
        driver.MoveToWorld(places[k]);
        expectSame("on a letter");
    }
    // The finger sweeps on round the wheel, moving every frame.
    const Vec3 centre = (places[0] + places[3]) * 0.5f;
    for (int f = 0; f < 24; ++f) {
        const float a = static_cast<float>(f) * 0.26f;
        driver.MoveToWorld(centre + Vec3{0.6f * std::cos(a), 0.6f * std::sin(a), 0});
        expectSame("sweeping");
    }
    driver.MoveToWorld(places[3]);
    driver.Release();
    for (int f = 0; f < 90; ++f) {
        driver.Frame();
        expectSame("after release");
    }
    // Settled: nothing moves, nothing is drawn or presented.
    driver.Frame(120);
    const int presents = damagePixels.presents;
    driver.Frame(30);
    EXPECT_EQ(damagePixels.presents, presents);
    EXPECT_EQ(damaged.lastFrame().pixelsDrawn, 0);
    driver.engine().SetRenderer(nullptr);
}

TEST(Raster, ALineWorkedOutStretchByStretchCoversThePixelsThatTestingEveryPixelGives) {
    // Every pixel of the mask tested against every segment: a pixel keeps
    // the largest coverage any segment gives it.
    auto reference = [](const std::vector<Vec2>& points, float width, const raster::LineMask& m) {
        const float r = width / 2, reach = (r + 0.5f) * (r + 0.5f);
        const float solid = r > 0.5f ? (r - 0.5f) * (r - 0.5f) : -1.f;
        std::vector<uint8_t> cover(m.cover.size(), 0);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const Vec2 a = points[k], b = points[k + 1];
            const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            const float inv = len2 > 1e-6f ? 1.f / len2 : 0.f;
            for (int y = m.y; y < m.y + m.h; ++y)
                for (int x = m.x; x < m.x + m.w; ++x) {
                    const float px = static_cast<float>(x) + 0.5f - a.x, py = static_cast<float>(y) + 0.5f - a.y;
                    const float t = std::clamp((px * dx + py * dy) * inv, 0.f, 1.f);
                    const float qx = px - dx * t, qy = py - dy * t, d2 = qx * qx + qy * qy;
                    if (d2 >= reach) continue;
                    const uint8_t v = d2 <= solid ? 255
                                                  : static_cast<uint8_t>(
                                                        std::clamp(r + 0.5f - std::sqrt(d2), 0.f, 1.f) * 255.f + 0.5f);
                    uint8_t& cell = cover[static_cast<size_t>((y - m.y) * m.w + (x - m.x))];
                    cell = std::max(cell, v);
                }
        }
        return cover;
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        // Far from the origin too, where floats are coarse; steps of every
        // length down to none, level, upright and slanted, turning sharply
        // or bending gently as a drawn curve does.
        const Vec2 origin{u(rng) < 0.3f ? 2000 + u(rng) * 400 : 60.f, u(rng) < 0.3f ? 2000 + u(rng) * 400 : 60.f};
        std::vector<Vec2> points{origin + Vec2{u(rng) * 80, u(rng) * 80}};
        const bool curve = trial % 2 == 1;
        float heading = u(rng) * 7;
        for (int i = 0, n = 1 + static_cast<int>(rng() % (curve ? 20 : 14)); i < n; ++i) {
            Vec2 step;
            if (curve) {
                heading += (u(rng) - 0.5f) * 0.6f;
                const float length = 2 + u(rng) * 20;
                step = {std::cos(heading) * length, std::sin(heading) * length};
            } else {
                const float scale = std::array<float, 5>{0, 1e-4f, 0.3f, 4, 40}[rng() % 5];
                step = {(u(rng) * 2 - 1) * scale, (u(rng) * 2 - 1) * scale};
                if (rng() % 6 == 0) step.y = 0;
                if (rng() % 6 == 0) step.x = 0;
            }
            points.push_back(points.back() + step);
        }
        const float width = curve ? 1 + u(rng) * 30 : std::array<float, 5>{0.4f, 1, 2.6f, 9, 37.3f}[rng() % 5] * (0.9f + 0.2f * u(rng));
        const bool clipped = rng() % 3 == 0;
        const int cx = static_cast<int>(origin.x) + static_cast<int>(rng() % 60), cy = static_cast<int>(origin.y) + static_cast<int>(rng() % 60);
        raster::LineMask m;
        raster::RasterizePolyline(points, width, clipped ? cx : -100000, clipped ? cy : -100000,
                                  clipped ? 30 : 200000, clipped ? 45 : 200000, m);
        if (m.w <= 0) continue;
        ASSERT_EQ(m.cover, reference(points, width, m)) << "trial " << trial;
        for (int j = 0; j < m.h; ++j) {
            const auto row = static_cast<size_t>(j);
            for (int i = 0; i < m.w; ++i) {
                const uint8_t c = m.cover[row * static_cast<size_t>(m.w) + static_cast<size_t>(i)];
                const bool solid = i >= m.solidBegin[row] && i < m.solidEnd[row];
                const bool live = i >= m.liveBegin[row] && i < m.liveEnd[row];
                ASSERT_TRUE((!solid || c == 255) && (live || c == 0)) << "trial " << trial << " row " << j;
            }
        }
    }
}

TEST(ShapeMasks, AMaskWorkedOutOnlyAtItsEdgesHoldsTheCoverageOfEveryTexel) {
    // Discs, rings thick and thin, and the corners of boxes: each texel's
    // coverage from its distance to the edge, and the fully covered run of
    // each row (kept only when it is the row's one run of 8 or more).
    for (const shapes::MaskSpec spec :
         {shapes::DiscSpec(0.5f, 0), shapes::DiscSpec(3.25f, 0), shapes::DiscSpec(40.75f, 0), shapes::DiscSpec(235, 0),
          shapes::DiscSpec(245, 6), shapes::DiscSpec(30, 0.25f), shapes::DiscSpec(30, 1.75f), shapes::DiscSpec(12, 11.5f),
          shapes::NineSliceSpec(0, 0), shapes::NineSliceSpec(8, 0), shapes::NineSliceSpec(65, 0),
          shapes::NineSliceSpec(6, 2.5f), shapes::NineSliceSpec(0, 3), shapes::NineSliceSpec(20, 0.5f)}) {
        shapes::CoverageMask made;
        shapes::BuildCoverage(spec, made);
        const int size = made.size();
        ASSERT_EQ(made.mask.size(), static_cast<size_t>(size * size));
        for (int y = 0; y < size; ++y) {
            std::vector<uint8_t> row(static_cast<size_t>(size));
            for (int x = 0; x < size; ++x) {
                const float inner = spec.box - spec.radius;
                const float qx = std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(made.half)) - inner;
                const float qy = std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(made.half)) - inner;
                const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
                const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - spec.radius;
                float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (spec.thickness > 0) cover = std::min(cover, std::clamp(d + spec.thickness + 0.5f, 0.f, 1.f));
                row[static_cast<size_t>(x)] = static_cast<uint8_t>(std::lround(cover * 255.f));
            }
            const auto at = made.mask.begin() + static_cast<long>(y) * size;
            ASSERT_TRUE(std::equal(row.begin(), row.end(), at)) << "radius " << spec.radius << " row " << y;
            const auto first = std::find(row.begin(), row.end(), uint8_t{255});
            const auto past = std::find_if(first, row.end(), [](uint8_t v) { return v != 255; });
            const bool one = std::find(past, row.end(), uint8_t{255}) == row.end() && past - first >= 8;
            EXPECT_EQ(made.solidBegin[static_cast<size_t>(y)], one ? first - row.begin() : 0) << "row " << y;
            EXPECT_EQ(made.solidEnd[static_cast<size_t>(y)], one ? past - row.begin() : 0) << "row " << y;
            // Nothing is covered outside the row's live part.
            for (int x = 0; x < size; ++x) {
                const bool live = x >= made.liveBegin[static_cast<size_t>(y)] && x < made.liveEnd[static_cast<size_t>(y)];
                ASSERT_TRUE(live || row[static_cast<size_t>(x)] == 0) << "radius " << spec.radius << " row " << y << " x " << x;
            }
        }
    }
}

// Two canvases over the same pixels (each its own bits), the second plain:
// the reference for the first one's shortcuts.
struct CanvasPair {
    std::vector<uint32_t> fast, plain;
    SoftCanvas a, b;
    CanvasPair(int w, int h) : fast(static_cast<size_t>(w) * static_cast<size_t>(h)), plain(fast.size()) {
        for (size_t i = 0; i < fast.size(); ++i) fast[i] = plain[i] = static_cast<uint32_t>(i * 2654435761u);
        a.Bind(fast.data(), w, h, w);
        b.Bind(plain.data(), w, h, w);
        b.SetPlain(true);
    }
};

TEST(SoftCanvas, TheClearLeftToFillsAndTheRunsOfMasksGiveThePlainPixels) {
    constexpr int kW = 64, kH = 48;
    // A disc mask with its fully covered runs and the part of each row that
    // holds anything, for the mask cases.
    std::vector<uint8_t> disc(32 * 32);
    std::vector<int32_t> begin(32), end(32), liveBegin(32), liveEnd(32);
    for (int y = 0; y < 32; ++y) {
        const auto row = static_cast<size_t>(y);
        begin[row] = liveBegin[row] = 32, end[row] = liveEnd[row] = 0;
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            const auto v = static_cast<uint8_t>(std::clamp(14.5f - d, 0.f, 1.f) * 255);
            disc[static_cast<size_t>(y * 32 + x)] = v;
            if (v == 255) begin[row] = std::min(begin[row], x), end[row] = x + 1;
            if (v > 0) liveBegin[row] = std::min(liveBegin[row], x), liveEnd[row] = x + 1;
        }
        if (end[row] == 0) begin[row] = 0;
        if (liveEnd[row] == 0) liveBegin[row] = 0;
    }
    MaskView withRuns{disc.data(), 1, 32, begin.data(), end.data()};
    withRuns.liveBegin = liveBegin.data(), withRuns.liveEnd = liveEnd.data();
    const MaskView alone{disc.data(), 1, 32};  // its runs found as it is blended
    struct Step {
        int x, y, w, h;
        uint8_t alpha;
        int mask;  // 0 a fill, 1 the mask with its runs, 2 without
    };
    const SoftColor colour{200, 120, 40, 255};
    const std::vector<std::vector<Step>> cases = {
        {{0, 0, kW, 10, 255, 0}, {0, 8, kW, 12, 255, 0}, {0, 20, kW, 28, 255, 0}},  // bands cover all
        {{0, 0, kW, 10, 255, 0}, {0, 40, kW, 8, 255, 0}, {5, 5, 30, 30, 255, 1}},  // a gap in the middle
        {{0, 30, kW, 18, 255, 0}, {0, 0, kW, 5, 255, 0}, {0, 12, kW, 4, 255, 0}},  // a band inside the gap
        {{0, 0, kW, 10, 255, 0}, {0, 30, kW, 16, 255, 0}},  // short of the bottom by two rows
        {{0, 0, kW, 20, 128, 0}, {0, 20, kW, 28, 255, 0}},  // a translucent band
        {{0, 0, kW - 1, 48, 255, 0}, {1, 0, kW - 1, 48, 255, 0}},  // not across
        {{0, 0, kW, 10, 255, 0}, {10, 2, 32, 32, 90, 1}, {0, 30, kW, 18, 255, 0}},  // a mask over a band
        {{-8, -8, 32, 32, 255, 1}, {40, 20, 32, 32, 60, 1}},  // masks cut by the edges
        {{-8, -8, 32, 32, 255, 2}, {20, 10, 32, 32, 60, 2}, {40, 20, 32, 32, 255, 2}},  // runs found while blending
    };
    for (size_t k = 0; k < cases.size(); ++k)
        for (const IntRect clip : {IntRect{0, 0, kW, kH}, IntRect{3, 4, 50, 37}}) {
            CanvasPair pair(kW, kH);
            for (SoftCanvas* c : {&pair.a, &pair.b}) {
                c->SetClip(clip);
                c->Clear({10, 20, 30, 255});
                for (const Step& s : cases[k]) {
                    const SoftColor tint{colour.r, colour.g, colour.b, s.alpha};
                    if (s.mask == 0) c->Fill(s.x, s.y, s.w, s.h, tint);
                    else c->BlendMask(s.x, s.y, 32, 32, s.mask == 1 ? withRuns : alone, tint);
                }
                c->Finish();
            }
            EXPECT_EQ(Differing(pair.fast, pair.plain), 0u) << "case " << k << " clip " << clip.x;
        }
    // Coverage of every kind in runs of eight and less (none, whole, mixed,
    // single texels between) over pixels of any alpha, with no clear: the
    // uncovered keep their bytes, the covered come out opaque.
    {
        std::vector<uint8_t> mixed(64 * 4);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const size_t run = i / 8 % 4;
            mixed[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint8_t>(i * 37 % 5 == 0 ? 0 : i * 89);
        }
        for (const uint8_t alpha : {255, 200, 1})
            for (const int x : {0, 3, -5}) {
                CanvasPair pair(kW, kH);
                for (SoftCanvas* c : {&pair.a, &pair.b})
                    c->BlendMask(x, 2, 64 - (x > 0 ? 7 : 0), 4, {mixed.data(), 1, 64}, {30, 160, 250, alpha});
                EXPECT_TRUE(pair.fast == pair.plain) << "alpha " << int{alpha} << " at " << x;  // every byte
            }
    }
    // A small opaque picture stretched over most of the canvas, its rows
    // repeated, cut by the clip and the edges.
    std::vector<uint32_t> picture(5 * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A1B2C);
    for (const IntRect clip : {IntRect{0, 0, kW, kH}, IntRect{3, 4, 50, 37}}) {
        std::vector<uint32_t> fast(kW * kH, 7), plain(kW * kH, 7);
        SoftCanvas a, b;
        a.Bind(fast.data(), kW, kH, kW);
        b.Bind(plain.data(), kW, kH, kW);
        b.SetPlain(true);
        for (SoftCanvas* c : {&a, &b}) {
            // It leaves the clear only the rows below it (or none).
            c->SetClip(clip);
            c->Clear({10, 20, 30, 255});
            c->BlitImage(picture.data(), 5, 0, 0, 5, 4, -6, -3, 70, 47, {255, 255, 255, 255}, true);
            c->Finish();
        }
        EXPECT_EQ(Differing(fast, plain), 0u) << "picture, clip " << clip.x;
    }
}

TEST_F(GameSceneDamage, HomeToTheMapThroughTheFaderAndAScrolledListMatchAFullRedrawAndAnIdleMapDrawsNothing) {
    constexpr int kW = 360, kH = 640;
    TestDriver driver(scenes::RegisterAll, kW, kH);
    MemoryPlatform damagePixels(kW, kH), fullPixels(kW, kH);
    SoftRenderer damaged(damagePixels), full(fullPixels);
    full.SetReference(true);
    Tee both(damaged, full);
    driver.engine().SetRenderer(&both);
    driver.Boot(scenes::kHome);
    auto frames = [&](int n, const char* when) {
        for (int f = 0; f < n; ++f) {
            driver.Frame();
            ASSERT_EQ(Differing(damagePixels.pixels, fullPixels.pixels), 0u) << when << ", frame " << f;
        }
    };
    frames(10, "home");
    ASSERT_TRUE(driver.Click("PlayButton"));
    frames(60, "fading to the map");
    ASSERT_EQ(driver.engine().activeSceneIndex(), scenes::kMap);
    driver.Press({kW / 2.f, kH * 0.6f});
    for (int i = 1; i <= 8; ++i) {
        driver.MoveTo({kW / 2.f, kH * 0.6f - 20.f * static_cast<float>(i)});
        ASSERT_EQ(Differing(damagePixels.pixels, fullPixels.pixels), 0u) << "scrolling, step " << i;
    }
    driver.Release();
    frames(90, "after the scroll");
    driver.Frame(240);
    const int presents = damagePixels.presents;
    driver.Frame(30);
    EXPECT_EQ(damagePixels.presents, presents) << "an idle map presents nothing";
    driver.engine().SetRenderer(nullptr);
}

// A first frame's drawing kept in a file: the next start that draws the
// same frame rasterises nothing and shows the same pixels; a file cut,
// changed, lengthened or made under another key is not taken, the frame
// is rasterised as before and the file written anew.
TEST(KeptFirstFrame, ASecondStartTakesItsDrawingFromTheFileAndADamagedOrForeignFileIsNotTrusted) {
    constexpr int kW = 200, kH = 160;
    std::mt19937 rng(11);
    std::vector<Item> items;
    for (uint64_t k = 1; k <= 60; ++k) items.push_back(RandomItem(rng, k, kW, kH));
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kept-first-frame";
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / "first-frame.bin";
    struct Start {
        MemoryPlatform platform{kW, kH};
        SoftRenderer renderer{platform};
    };
    auto start = [&](const std::string& key, const std::string& dots = "dots, first drawn") {
        auto s = std::make_unique<Start>();
        s->platform.dotsStamp = dots;
        s->renderer.KeepFirstFrameIn(file, key);
        Issue(s->renderer, items, kW, kH, {0.1f, 0.2f, 0.3f, 1});
        return s;
    };
    const auto cold = start("maker 1");
    ASSERT_GT(cold->platform.textsMade, 0);
    ASSERT_GT(cold->platform.picturesLoaded, 0);
    ASSERT_TRUE(cold->renderer.firstFrame().written);

    const auto warm = start("maker 1");
    EXPECT_EQ(warm->platform.textsMade, 0);
    EXPECT_EQ(warm->platform.picturesLoaded, 0);
    EXPECT_EQ(warm->renderer.firstFrame().made, 0);
    EXPECT_GT(warm->renderer.firstFrame().kept, 0);
    EXPECT_FALSE(warm->renderer.firstFrame().written);
    EXPECT_TRUE(warm->platform.pixels == cold->platform.pixels);

    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::string bytes;
        std::string key = "maker 1";
    };
    std::string flipped = good, header = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    header[9] = static_cast<char>(header[9] ^ 1);
    const Damage damages[] = {{"cut", good.substr(0, good.size() - 1)},
                              {"one bit changed", flipped},
                              {"a byte more", good + "x"},
                              {"its key changed", header},
                              {"empty", ""},
                              {"of another maker", good, "maker 2"}};
    for (const Damage& d : damages) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.bytes;
        KeptDrawing read;
        EXPECT_FALSE(read.Read(file, d.key)) << d.what;
        EXPECT_TRUE(read.empty()) << d.what;
        const auto again = start(d.key);
        EXPECT_EQ(again->platform.textsMade, cold->platform.textsMade) << d.what;
        EXPECT_TRUE(again->platform.pixels == cold->platform.pixels) << d.what;
        EXPECT_TRUE(again->renderer.firstFrame().written) << d.what;
        KeptDrawing rewritten;
        EXPECT_TRUE(rewritten.Read(file, d.key)) << d.what;
        EXPECT_FALSE(rewritten.empty()) << d.what;
    }
    // A picture whose file changed is loaded again; the rest is still taken.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    const auto changed = start("maker 1", "dots, drawn again");
    EXPECT_GT(changed->platform.picturesLoaded, 0);
    EXPECT_EQ(changed->platform.textsMade, 0);
    EXPECT_TRUE(changed->platform.pixels == cold->platform.pixels);
    std::filesystem::remove_all(dir);
}
