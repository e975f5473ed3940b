// Every text and every glyph of every screen stands out from what lies
// under it: a contrast ratio of at least 4.5 : 1 (the WCAG formula) in
// portrait and landscape. Each screen's drawing is recorded, replayed
// through the software renderer without its texts, and read back under
// each text and each part of an icon (or the keyboard's focus ring) at the
// place it is drawn; what a later layer covers (a dialog's shade over the
// scene) is not read. The worst pair of each screen is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "WheelSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "engine/soft/SoftRenderer.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameRun.h"
#include "game/rewards/DailyStreak.h"
#include "game/flow/Prefs.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"
#include "ui/ExtraWordDialog.h"
#include "ui/WordChips.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

constexpr double kMinimumRatio = 4.5;

// ---- the WCAG contrast ratio ----

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(uint32_t rgb) {
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Ratio(uint32_t x, uint32_t y) {
    const double a = Luminance(x), b = Luminance(y);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
// The colour over an opaque pixel.
uint32_t Over(Color c, uint32_t under) {
    auto mix = [&](float top, int shift) {
        const float below = static_cast<float>((under >> shift) & 0xFF) / 255.f;
        return static_cast<uint32_t>(std::lround((top * c.a + below * (1 - c.a)) * 255.f)) << shift;
    };
    return mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}
// Whether x is a blend of the two colours (an edge pixel between them).
bool Between(uint32_t from, uint32_t to, uint32_t x) {
    double t = -1, spread = 0;
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
        if (std::abs(b - a) > spread) spread = std::abs(b - a), t = (static_cast<int>((x >> shift) & 0xFF) - a) / double(b - a);
    }
    if (spread == 0) return x == from;
    if (t < -0.02 || t > 1.02) return false;
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
        if (std::abs(a + t * (b - a) - static_cast<int>((x >> shift) & 0xFF)) > 3) return false;
    }
    return true;
}
std::string Hex(uint32_t rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06X", rgb & 0xFFFFFF);
    return s;
}

// ---- a frame's drawing, in order ----

struct Command {
    enum Kind { Shape, Text, Line } kind = Shape;
    uint64_t key = 0;
    ShapeDraw shape;
    TextDraw text;
    std::vector<Vec2> points;
    float width = 0;
    Color color;
};

class Recorder final : public Renderer {
public:
    void BeginFrame(int w, int h, Color c) override {
        width = w, height = h, clear = c;
        commands.clear();
    }
    void SetDrawKey(uint64_t k) override { key = k; }
    void DrawShape(const ShapeDraw& s) override { commands.push_back({Command::Shape, key, s, {}, {}, 0, {}}); }
    void DrawText(const TextDraw& t) override { commands.push_back({Command::Text, key, {}, t, {}, 0, {}}); }
    void DrawPolyline(const std::vector<Vec2>& p, float w, Color c) override {
        commands.push_back({Command::Line, key, {}, {}, p, w, c});
    }
    void EndFrame() override {}
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

    int width = 0, height = 0;
    Color clear;
    uint64_t key = 0;
    std::vector<Command> commands;
};

// Pixels of its own and the game's pictures; no text (texts are left out).
class Canvas final : public SoftPlatform {
public:
    Canvas(int w, int h) : pixels_(static_cast<size_t>(w) * static_cast<size_t>(h)), w_(w), h_(h) {}
    Buffer Acquire() override { return {pixels_.data(), w_, h_, w_, std::exchange(fresh_, false)}; }
    void Present(const std::vector<IntRect>&) override {}
    bool RenderText(const std::string&, int, bool, TextAlign, AlphaImage&) override { return false; }
    FaceMetrics Metrics(int px, bool) override { return {px, px, px * 7 / 10}; }
    bool LoadPicture(const std::string& name, ArgbImage& out) override {
        const auto file = ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR").parent_path() / "assets" / "sprites" /
                          (name + ".png");
        int w = 0, h = 0, channels = 0;
        unsigned char* rgba = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!rgba) return false;
        out.w = w, out.h = h;
        out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < out.pixels.size(); ++i) {
            const unsigned char* p = rgba + i * 4;
            out.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        stbi_image_free(rgba);
        return true;
    }
    bool WritePng(const std::filesystem::path&, const uint32_t*, int, int, int) override { return false; }

private:
    std::vector<uint32_t> pixels_;
    int w_, h_;
    bool fresh_ = true;
};

// ---- what is checked ----

struct Point {
    int x, y;
    int side = 0;  // of a band: top, bottom, left, right
};

// A text, or one part of an icon, with the pixels it is read at.
struct Item {
    std::string what;
    size_t at = 0;        // the command
    size_t before = 0;    // what lies under it: the drawing up to here
    size_t after = 0;     // and what it looks like drawn: up to here
    size_t first = 0;     // an icon's first part
    Color color;
    std::vector<Point> points;
};

struct Pair {
    double ratio = 1e9;
    std::string what;
    uint32_t fg = 0, bg = 0;
};

// The object the command was drawn for.
const GameObject* ObjectOf(const std::map<uint64_t, const GameObject*>& owners, uint64_t key) {
    const auto it = owners.find(key);
    return it == owners.end() ? nullptr : it->second;
}

// An icon is built under an object named "Icon"; its parts are its glyph.
// The keyboard's focus ring is one too: two lines, a light one outside a
// dark one, so that one of them stands out from any face; it counts by the
// better of the two.
constexpr const char* kFocusRing = "FocusRing";
const GameObject* IconOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "Icon" || o->name() == kFocusRing) return o;
    return nullptr;
}

void AddPoint(std::vector<Point>& points, Vec2 centre, float dx, float dy, float degrees, int w, int h, int side = 0) {
    const float r = degrees * 3.1415927f / 180.f, cs = std::cos(r), sn = std::sin(r);
    // Turned counter-clockwise on the screen (y down).
    const float x = centre.x + dx * cs + dy * sn, y = centre.y - dx * sn + dy * cs;
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (px >= 0 && py >= 0 && px < w && py < h) points.push_back({px, py, side});
}

// The ink of a text: each line's middle, the width its letters take, the
// height of its capitals; read a little inside both.
std::vector<Point> TextPoints(const TextDraw& t, int w, int h) {
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = t.text.find('\n', start);
        lines.push_back(t.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const float px = t.fontSize, skip = 1.25f * px, cap = 0.7f * px;
    const float step = std::max(1.f, px / 10);
    std::vector<Point> points;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = 0.56f * px * static_cast<float>(utf8::Length(lines[i]));
        if (width <= 0) continue;
        float middle = 0;  // from the box centre
        if (t.boxSize.x > 0 && t.align == TextAlign::Left) middle = -t.boxSize.x / 2 + width / 2;
        if (t.boxSize.x > 0 && t.align == TextAlign::Right) middle = t.boxSize.x / 2 - width / 2;
        const float dy = (static_cast<float>(i) - static_cast<float>(lines.size() - 1) / 2) * skip;
        for (float y = -0.3f * cap; y <= 0.3f * cap; y += step)
            for (float x = -0.4f * width; x <= 0.4f * width; x += step)
                AddPoint(points, t.center, middle + x, dy + y, t.rotation, w, h);
    }
    return points;
}

// Inside a shape: around its middle, or along the middle of its band for a
// ring or an outline.
std::vector<Point> ShapePoints(const ShapeDraw& s, int w, int h) {
    std::vector<Point> points;
    const float hx = s.size.x / 2, hy = s.size.y / 2;
    const bool band = s.shape == Shape::Ring || s.outline;
    if (!band) {
        for (float fx : {-0.3f, 0.f, 0.3f})
            for (float fy : {-0.3f, 0.f, 0.3f}) AddPoint(points, s.center, fx * hx, fy * hy, s.rotation, w, h);
        return points;
    }
    const float t = s.outline && s.outlineWidth > 0 ? s.outlineWidth
                    : s.cornerRadius > 0                ? s.cornerRadius
                                                        : std::min(hx, hy) / 10;
    AddPoint(points, s.center, 0, -(hy - t / 2), s.rotation, w, h, 0);
    AddPoint(points, s.center, 0, hy - t / 2, s.rotation, w, h, 1);
    AddPoint(points, s.center, -(hx - t / 2), 0, s.rotation, w, h, 2);
    AddPoint(points, s.center, hx - t / 2, 0, s.rotation, w, h, 3);
    return points;
}

std::string Describe(const GameObject* o, const std::string& text) {
    std::string name = o ? o->name() : "?";
    if (o && o->parent() && (name == "Text" || name == "Part" || name == "Icon")) name = o->parent()->name() + "/" + name;
    return text.empty() ? name : "\"" + text.substr(0, 24) + "\" (" + name + ")";
}

std::string Line(const Pair& p) {
    char line[160];
    std::snprintf(line, sizeof line, "%5.2f  %s on %s  %s", p.ratio, Hex(p.fg).c_str(), Hex(p.bg).c_str(), p.what.c_str());
    return line;
}

// The worst text or glyph of the screen the driver shows now, and every one
// under the line.
Pair WorstOnScreen(TestDriver& driver, std::vector<Pair>& below) {
    Engine& engine = driver.engine();
    Recorder recorder;
    engine.SetRenderer(&recorder);
    engine.Draw();
    engine.SetRenderer(&driver.renderer());

    std::vector<DrawItem> drawn;
    CollectDrawItems(engine, drawn);
    std::map<uint64_t, const GameObject*> owners;
    for (const DrawItem& d : drawn) owners[d.key] = &d.component->gameObject();

    const int w = recorder.width, h = recorder.height;
    const std::vector<Command>& commands = recorder.commands;
    std::vector<Item> items;
    // An icon's part is read against the part of another colour it lies on,
    // or else against what lies under the whole icon.
    std::map<const GameObject*, std::pair<size_t, size_t>> icons;  // first and last command
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].kind == Command::Shape)
            if (const GameObject* icon = IconOf(ObjectOf(owners, commands[i].key))) {
                auto [it, first] = icons.try_emplace(icon, i, i);
                it->second.second = i;
            }
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        const GameObject* owner = ObjectOf(owners, c.key);
        if (c.kind == Command::Text) {
            if (c.text.text.empty() || c.text.color.a < 0.05f) continue;
            items.push_back({Describe(owner, c.text.text), i, i, i, i, c.text.color, TextPoints(c.text, w, h)});
        } else if (c.kind == Command::Shape) {
            const GameObject* icon = IconOf(owner);
            if (!icon || c.shape.color.a < 0.05f) continue;
            const auto [first, last] = icons[icon];
            items.push_back({Describe(icon, ""), i, i, last + 1, first, c.shape.color,
                             ShapePoints(c.shape, w, h)});
        }
    }

    // The drawing without its texts, replayed up to each place that is read
    // (only what changed is drawn again).
    std::vector<size_t> stops;
    for (const Item& item : items) stops.insert(stops.end(), {item.first, item.before});
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    std::map<size_t, std::map<std::pair<int, int>, uint32_t>> seen;  // stop -> pixel -> colour
    for (const Item& item : items)
        for (const Point& p : item.points) {
            seen[item.first][{p.x, p.y}] = 0;
            seen[item.before][{p.x, p.y}] = 0;
        }
    Canvas pixels(w, h);
    SoftRenderer soft(pixels);
    auto replay = [&](size_t stop, bool ids) {
        soft.BeginFrame(w, h, ids ? Color{0, 0, 0, 1} : recorder.clear);
        uint64_t key = ~uint64_t{0};
        for (size_t i = 0; i < stop; ++i) {
            const Command& c = commands[i];
            if (c.kind == Command::Text) continue;
            if (c.key != key) soft.SetDrawKey(key = c.key);
            // Drawn in its number, opaque: the top command at each pixel.
            const uint32_t id = static_cast<uint32_t>(i + 1);
            const Color idColor{((id >> 16) & 0xFF) / 255.f, ((id >> 8) & 0xFF) / 255.f, (id & 0xFF) / 255.f, 1};
            if (c.kind == Command::Shape) {
                ShapeDraw s = c.shape;
                if (ids) {
                    if (s.color.a < 0.3f) continue;  // a tint, not a cover
                    s.color = idColor;
                    s.sprite.clear();
                }
                soft.DrawShape(s);
            } else {
                if (ids && c.color.a < 0.3f) continue;
                soft.DrawPolyline(c.points, c.width, ids ? idColor : c.color);
            }
        }
        soft.EndFrame();
    };
    for (size_t stop : stops) {
        replay(stop, false);
        for (auto& [p, colour] : seen[stop]) colour = soft.canvas().row(p.second)[p.first] & 0xFFFFFF;
    }
    replay(commands.size(), true);
    auto topAt = [&](const Point& p) -> size_t { return soft.canvas().row(p.y)[p.x] & 0xFFFFFF; };

    Pair worst;
    // The focus ring: on each side the better of its two lines counts.
    std::vector<Pair> ringSides(4, Pair{0, kFocusRing, 0, 0});
    for (const Item& item : items) {
        Pair pair;
        const bool ring = item.what == kFocusRing;
        for (const Point& p : item.points) {
            Pair here;
            const std::pair<int, int> at{p.x, p.y};
            // Something drawn later lies over it here.
            if (topAt(p) <= item.after) {
                // An icon's part over an earlier part of the same colour (its
                // edge too) is read against what lies under the icon.
                const uint32_t under = seen[item.first][at];
                uint32_t bg = seen[item.before][at];
                if (Between(under, Over(item.color, under), bg)) bg = under;
                const uint32_t fg = Over(item.color, bg);
                here = {Ratio(fg, bg), item.what, fg, bg};
            }
            if (ring) {
                Pair& best = ringSides[static_cast<size_t>(p.side)];
                if (here.ratio < 1e9 && here.ratio > best.ratio) best = here;
            } else if (here.ratio < pair.ratio) {
                pair = here;
            }
        }
        if (ring) continue;
        if (pair.ratio < kMinimumRatio) below.push_back(pair);
        if (pair.ratio < worst.ratio) worst = pair;
    }
    Pair ring;
    for (const Pair& side : ringSides)
        if (side.ratio > 0 && side.ratio < ring.ratio) ring = side;
    if (ring.ratio < kMinimumRatio) below.push_back(ring);
    if (ring.ratio < worst.ratio) worst = ring;
    return worst;
}

// ---- the screens ----

struct Screen {
    std::string name;
    std::function<void(TestDriver&)> show;
};

void Game(TestDriver& d, int level) {
    Prefs::SetCurrentLevel(level);
    Prefs::SetUnlockedLevel(level);
    d.Boot(scenes::kGame);
    d.Advance(2.5f);
}

void OpenDialog(TestDriver& d, const char* name, float wait = 1) {
    ASSERT_NE(DialogController::instance, nullptr);
    const DialogRegistry::Entry* entry = DialogController::instance->baseDialogs.Find(name);
    ASSERT_NE(entry, nullptr) << name;
    DialogController::instance->ShowDialog(entry->type, DialogShow::REPLACE_CURRENT);
    d.Advance(wait);
}

// A word of the board, spelled on the wheel (or one that is no word).
std::string Answer(int line = 0) { return WordRegion::instance->lines[static_cast<size_t>(line)]->answer; }

// Drags across the word's places and lets go; the preview shows the result.
void Spell(TestDriver& d, const std::string& word) {
    const auto places = testsupport::PlacesSpelling(TextPreview::instance->word, word);
    ASSERT_TRUE(places) << word;
    std::vector<Vec3> path;
    for (size_t p : *places) path.push_back(Pan::instance->PlacePositions()[p]);
    d.DragWorld(path, 3);
}

void Click(TestDriver& d, const char* name, float wait) {
    ASSERT_TRUE(d.Click(name)) << name;
    d.Advance(wait);
}

std::vector<Screen> Screens() {
    std::vector<Screen> screens = {
        {"home", [](TestDriver& d) { d.Boot(scenes::kHome), d.Advance(1); }},
        {"home all solved", [](TestDriver& d) {
             Prefs::SetCurrentLevel(721), Prefs::SetUnlockedLevel(721);
             d.Boot(scenes::kHome), d.Advance(1);
         }},
        {"map", [](TestDriver& d) {
             Prefs::SetCurrentLevel(3), Prefs::SetUnlockedLevel(3);
             d.Boot(scenes::kMap), d.Advance(1);
         }},
        {"map all solved", [](TestDriver& d) {
             Prefs::SetCurrentLevel(721), Prefs::SetUnlockedLevel(721);
             d.Boot(scenes::kMap), d.Advance(1);
         }},
        {"map locked toast", [](TestDriver& d) {
             Prefs::SetCurrentLevel(3), Prefs::SetUnlockedLevel(3);
             d.Boot(scenes::kMap), d.Advance(1);
             GameObject* entry = d.Find("Level_6");
             ASSERT_TRUE(entry && entry->childCount() == 1);
             entry->GetChild(0)->GetComponent<Button>()->Click();
             d.Advance(0.5f);
         }},
        {"game tutorial", [](TestDriver& d) { Game(d, 0); }},
        {"game", [](TestDriver& d) { Game(d, 3); }},
        {"game word held", [](TestDriver& d) {
             Game(d, 3);
             const auto& places = Pan::instance->PlacePositions();
             d.PressWorld(places[0]), d.MoveToWorld(places[1]), d.Frame(2);
         }},
        {"game answer", [](TestDriver& d) { Game(d, 3), Spell(d, Answer()); }},
        {"game found again", [](TestDriver& d) {
             Game(d, 3), Spell(d, Answer()), d.Advance(1), Spell(d, Answer());
         }},
        {"game wrong word", [](TestDriver& d) {
             Game(d, 3);
             std::string word = TextPreview::instance->word.substr(0, 2);
             Spell(d, word);
         }},
        {"game hint and pick box", [](TestDriver& d) {
             Game(d, 3), Click(d, "HintButton", 0.1f), Click(d, "PickBoxButton", 1);
         }},
        {"game bar full", [](TestDriver& d) {
             Prefs::SetExtraProgress(5);
             Game(d, 3);
         }},
        {"level complete", [](TestDriver& d) {
             Game(d, 3);
             for (const LineWord* line : WordRegion::instance->lines) Spell(d, line->answer), d.Advance(0.5f);
             d.Advance(3);
         }},
        {"level complete 5th", [](TestDriver& d) {
             Game(d, 4);
             for (const LineWord* line : WordRegion::instance->lines) Spell(d, line->answer), d.Advance(0.5f);
             d.Advance(3);
         }},
        {"daily gift", [](TestDriver& d) {
             d.Boot(scenes::kHome);
             Preferences().SetInt("isTimeRunning", 1);
             d.Advance(0.5f);
             Click(d, "GiftButton", 1.5f);
         }},
        {"daily gift claimed", [](TestDriver& d) {
             d.Boot(scenes::kHome);
             Preferences().SetInt("isTimeRunning", 1);
             d.Advance(0.5f);
             Click(d, "GiftButton", 1.5f), Click(d, "r2", 1), Click(d, "ClaimButton", 1);
         }},
        {"rewarded ad", [](TestDriver& d) {
             Game(d, 3), OpenDialog(d, "Shop");
             Click(d, "FreeCoinsTab", 0), Click(d, "WatchButton", 2);
         }},
        {"rewarded ad paid", [](TestDriver& d) {
             Game(d, 3), OpenDialog(d, "Shop");
             Click(d, "FreeCoinsTab", 0), Click(d, "WatchButton", 11), Click(d, "AdCloseButton", 1);
         }},
        {"focus in dialog", [](TestDriver& d) {
             Game(d, 3), OpenDialog(d, "Pause");
             d.PressKey(Key::Tab), d.PressKey(Key::Tab), d.Frame();
         }},
        {"focus in game", [](TestDriver& d) { Game(d, 3), d.PressKey(Key::Tab), d.Frame(); }},
        {"focus on map", [](TestDriver& d) {
             d.Boot(scenes::kMap);
             d.PressKey(Key::Tab), d.PressKey(Key::Down), d.Frame();
         }},
        {"focus on a cell", [](TestDriver& d) { Game(d, 3), d.PressKey(Key::F3), d.Frame(2); }},
        {"save notice", [](TestDriver& d) {
             const auto blocked = d.dataDir() / "in-the-way";
             std::ofstream(blocked) << "a file where the data folder should be";
             EXPECT_FALSE(Preferences().Open(blocked / "data" / "prefs.sqlite"));
             Game(d, 3);
         }},
        {"in use", [](TestDriver& d) { d.Boot(scenes::kInUse), d.Advance(0.5f); }},
        {"home daily solved", [](TestDriver& d) {
             DailyStreak::RecordSolved(DailyPlay::TodayNumber());
             d.Boot(scenes::kHome), d.Advance(1);
         }},
        {"daily level", [](TestDriver& d) { DailyPlay::Choose(), d.Boot(scenes::kGame), d.Advance(2.5f); }},
        {"daily complete", [](TestDriver& d) {
             DailyPlay::Choose(), d.Boot(scenes::kGame), d.Advance(2.5f);
             for (const LineWord* line : WordRegion::instance->lines) Spell(d, line->answer), d.Advance(0.5f);
             d.Advance(3);
         }},
        {"calendar marked", [](TestDriver& d) {
             for (int64_t back : {0, 1, 3}) DailyStreak::RecordSolved(DailyPlay::TodayNumber() - back);
             d.Boot(scenes::kHome), d.Advance(0.5f), Click(d, "CalendarButton", 1);
         }},
        {"calendar month buttons", [](TestDriver& d) {
             // Today and a day two months back: the month between shows both buttons.
             for (int64_t back : {0, 62}) DailyStreak::RecordSolved(DailyPlay::TodayNumber() - back);
             d.Boot(scenes::kHome), d.Advance(0.5f), Click(d, "CalendarButton", 1), Click(d, "PreviousMonth", 0.5f);
         }},
        {"daily cannot be made", [](TestDriver& d) {
             // The settings without the word table.
             const auto data = d.dataDir() / "no-words";
             std::filesystem::create_directories(data);
             std::filesystem::copy(d.engine().resources().root() / "config.json", data / "config.json");
             d.engine().resources().SetRoot(data);
             DailyPlay::Choose(), d.Boot(scenes::kGame), d.Advance(1);
         }},
        {"focus on the daily", [](TestDriver& d) {
             d.Boot(scenes::kHome), d.Advance(1), d.PressKey(Key::Down), d.PressKey(Key::Down), d.Frame();
         }},
        {"extra words list", [](TestDriver& d) {
             Game(d, 10), Spell(d, "POT"), d.Advance(1), Spell(d, "TOPS"), d.Advance(1), OpenDialog(d, "ExtraWord");
         }},
        {"extra words pages", [](TestDriver& d) {
             Game(d, 10), OpenDialog(d, "ExtraWord");
             auto* dialog = dynamic_cast<ExtraWordDialog*>(DialogController::instance->current);
             ASSERT_NE(dialog, nullptr);
             std::vector<std::string> words;
             for (const char* w : {"POT", "OPTS", "TOPS", "SPOT", "POTS", "STOP", "OPT", "SOP", "TOP", "SOT"}) words.push_back(w);
             dialog->foundWords->Show(words);
             Click(d, "FoundWordsNext", 0.5f);
         }},
        {"meaning of a word", [](TestDriver& d) {
             Game(d, 10), Spell(d, "POT"), d.Advance(1), OpenDialog(d, "ExtraWord"), Click(d, "Word_POT", 1);
         }},
    };
    // Every dialog the game has, a new one too.
    for (const std::string& name : scenes::GameDialogs().Names())
        screens.push_back({name, [name](TestDriver& d) {
                               Game(d, 3);
                               OpenDialog(d, name.c_str());
                           }});
    screens.push_back({"ExtraWord tutorial", [](TestDriver& d) { Game(d, 0), OpenDialog(d, "ExtraWord"); }});
    screens.push_back({"Shop free coins", [](TestDriver& d) {
                           Game(d, 3), OpenDialog(d, "Shop"), Click(d, "FreeCoinsTab", 0.5f);
                       }});
    return screens;
}

struct Size {
    int width, height;
};

// The plain look and each setting for sight, in portrait and in landscape:
// one test each, so that they run side by side.
struct Case {
    const char* name;     // the test's own
    const char* setting;  // as the table prints it
    scenes::Look look;
    Size size;
};
const Case kCases[] = {
    {"Plain_Portrait", "", {}, {450, 800}},
    {"Plain_Landscape", "", {}, {1280, 720}},
    {"LargerText_Portrait", "larger text", {true, false, false}, {450, 800}},
    {"LargerText_Landscape", "larger text", {true, false, false}, {1280, 720}},
    {"HighContrast_Portrait", "high contrast", {false, true, false}, {450, 800}},
    {"HighContrast_Landscape", "high contrast", {false, true, false}, {1280, 720}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Contrast : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Contrast, EveryTextAndGlyphOfEveryScreenStandsOut) {
    const Case& c = GetParam();
    std::string table;
    for (const Screen& screen : Screens()) {
        GameRun run;  // each screen from a fresh state
        scenes::Look::Store(c.look);
        TestDriver driver(scenes::RegisterAll, c.size.width, c.size.height);
        screen.show(driver);
        std::vector<Pair> below;
        const Pair worst = WorstOnScreen(driver, below);
        char head[96];
        std::snprintf(head, sizeof head, "%4dx%-4d %-13s %-22s ", c.size.width, c.size.height, c.setting,
                      screen.name.c_str());
        table += head + Line(worst) + "\n";
        std::string all;
        for (const Pair& p : below) all += "\n    " + Line(p);
        EXPECT_TRUE(below.empty()) << head << all;
    }
    std::printf("Worst text or glyph of each screen:\n%s", table.c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, Contrast, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
