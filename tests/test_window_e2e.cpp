// The game in windows of every shape. The built program plays a level to the
// end in an offscreen window and writes screenshots that are read back; the
// game scene, headless, refits to windows of other aspects and still takes
// the finger where its letters are drawn.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/Prefs.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "presentation/CCamera.h"
#include "scenes/Scenes.h"

#ifdef WORDGAME_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>

#include "engine/sdl/SdlBackend.h"
#endif

namespace fs = std::filesystem;
using namespace engine;

#ifdef WORDGAME_HAVE_SDL
namespace {

using testsupport::Result;
using testsupport::RunProgram;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // RGBA
};

bool ReadPng(const fs::path& file, Picture& picture) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return true;
}

size_t DistinctColours(const Picture& picture) {
    return std::unordered_set<uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

}  // namespace

TEST(WindowPlay, ALevelPlayedToTheEndLeavesItsProgressAndTwoScreenshots) {
    const fs::path dir = fs::temp_directory_path() / ("wordgame-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path half = dir / "half.png", end = dir / "end.png", script = dir / "play.txt";
    // Level 7: THIS, HIS, SIT. One answer by drag, then the rest.
    std::ofstream(script) << "wait 0.5\nspell HIS\nwait 0.5\nscreenshot " << half.string() << "\nsolve\nwait 2\n"
                          << "screenshot " << end.string() << "\nquit\n";
    const std::string dataDir = "--data-dir " + (dir / "data").string();
    const Result play = RunProgram("--video-driver offscreen --size 450x800 --quiet --level 6 --script " +
                                   script.string() + " " + dataDir);
    ASSERT_EQ(play.status, 0) << play.out;

    const Result prefs = RunProgram("prefs " + dataDir);
    EXPECT_NE(prefs.out.find("levelComplete\tint\t1\n"), std::string::npos) << prefs.out;
    EXPECT_EQ(prefs.out.find("level_progress"), std::string::npos) << prefs.out;

    Picture halfShot, endShot;
    ASSERT_TRUE(ReadPng(half, halfShot)) << IMG_GetError();
    ASSERT_TRUE(ReadPng(end, endShot)) << IMG_GetError();
    for (const Picture* shot : {&halfShot, &endShot}) {
        EXPECT_EQ(shot->width, 450);
        EXPECT_EQ(shot->height, 800);
        // Anti-aliased shapes and text give hundreds; a blank or one-colour
        // frame gives a handful.
        EXPECT_GT(DistinctColours(*shot), 64u);
    }
    EXPECT_NE(halfShot.pixels, endShot.pixels);  // the level-complete card came up
    fs::remove_all(dir);
}

// The window opens as it was left: a size asked for once is the size of the
// next run that asks for none, kept in the progress file; a display scale of
// 2 doubles the pixels of the same window, drawn at that resolution.
TEST(WindowPlay, TheWindowOpensWithTheSizeItWasLeftAtAndDrawsAtFullResolution) {
    const fs::path dir = fs::temp_directory_path() / ("wordgame-place-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string dataDir = " --data-dir " + (dir / "data").string();
    const std::string run = "--video-driver offscreen --frames 3 --scene home";
    Result r = RunProgram(run + " --size 640x360" + dataDir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Window 640x360 pixels"), std::string::npos) << r.out;
    const Result prefs = RunProgram("prefs" + dataDir);
    EXPECT_NE(prefs.out.find("window_width\tint\t640\n"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.out.find("window_maximized\tint\t0\n"), std::string::npos) << prefs.out;

    r = RunProgram(run + dataDir);
    EXPECT_NE(r.out.find("Window 640x360 pixels"), std::string::npos) << r.out;
    r = RunProgram("--size 300x200" + std::string(" ") + run + dataDir);  // asked for: this size
    EXPECT_NE(r.out.find("Window 300x200 pixels"), std::string::npos) << r.out;

    const fs::path shot = dir / "scaled.png";
    ::setenv("WORDGAME_DISPLAY_SCALE", "2", 1);
    r = RunProgram(run + " --size 300x400 --screenshot " + shot.string() + dataDir);
    ::unsetenv("WORDGAME_DISPLAY_SCALE");
    EXPECT_NE(r.out.find("Window 600x800 pixels (display scale 2"), std::string::npos) << r.out;
    Picture scaled;
    ASSERT_TRUE(ReadPng(shot, scaled)) << IMG_GetError();
    EXPECT_EQ(scaled.width, 600);
    EXPECT_EQ(scaled.height, 800);
    // Still remembered in points.
    EXPECT_NE(RunProgram("prefs" + dataDir).out.find("window_width\tint\t300\n"), std::string::npos);
    fs::remove_all(dir);
}

TEST(WindowPlace, DisplayScaleAndWhereARememberedWindowMayGo) {
    struct Scale { const char* forced; const char* gdk; float dpi; float scale; };
    for (const Scale c : {Scale{nullptr, nullptr, 0, 1}, Scale{nullptr, nullptr, 96, 1}, Scale{nullptr, nullptr, 192, 2},
                          Scale{nullptr, nullptr, 144, 1.5f}, Scale{nullptr, "2", 96, 2}, Scale{"1.5", "2", 96, 1.5f},
                          Scale{"9", nullptr, 96, 1}, Scale{"x", nullptr, 50, 1}})
        EXPECT_FLOAT_EQ(engine::DisplayScale(c.forced, c.gdk, c.dpi), c.scale) << c.dpi;
    const std::vector<std::array<int, 4>> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(engine::PlaceIsVisible(100, 100, 450, 800, displays));
    EXPECT_TRUE(engine::PlaceIsVisible(2000, 500, 450, 800, displays));   // on the second display
    EXPECT_FALSE(engine::PlaceIsVisible(3300, 100, 450, 800, displays));  // a display that has gone
    EXPECT_FALSE(engine::PlaceIsVisible(-420, 100, 450, 800, displays));  // 30 points showing
    EXPECT_FALSE(engine::PlaceIsVisible(0, 0, 450, 800, {}));
}
#else
TEST(WindowPlay, ALevelPlayedToTheEndLeavesItsProgressAndTwoScreenshots) {
    GTEST_SKIP() << "this build has no window backend";
}
#endif

namespace {

class GameSceneFit : public ::testing::Test {
protected:
    void Boot(int level) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver.Boot(scenes::kGame);
        driver.Frame(2);  // the wheel places its letters a frame after loading
    }
    void Resize(int width, int height) {
        driver.engine().SetScreenSize(width, height);
        driver.Frame();
    }

    // Where the letter of each wheel place is drawn.
    static std::vector<Vec3> DrawnPlaces() {
        std::vector<Vec3> out;
        const Pan& pan = *Pan::instance;
        for (int32_t letter : pan.indexes) out.push_back(pan.letterTexts[static_cast<size_t>(letter)]->transform.position());
        return out;
    }
    static void ExpectPlacesOnTheLetters(const std::string& window) {
        const std::vector<Vec3> drawn = DrawnPlaces();
        const std::vector<Vec3>& places = Pan::instance->PlacePositions();
        ASSERT_EQ(places.size(), drawn.size()) << window;
        for (size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_NEAR(places[k].x, drawn[k].x, 1e-4) << window << " place " << k;
            EXPECT_NEAR(places[k].y, drawn[k].y, 1e-4) << window << " place " << k;
        }
    }
    Vec2 CanvasSize() const { return driver.Find("Canvas")->transform.size(); }
    bool BarShown(std::string_view name) const { return driver.Find(name) != nullptr; }
    // The bar's inner edge (world units) and how far it reaches from there.
    std::pair<Vec3, Vec2> Bar(std::string_view name) const {
        const GameObject& bar = *driver.Find(name);
        return {bar.transform.position(), bar.transform.size() * 0.01f};
    }

    // Drags through the drawn letters that spell the word.
    void SpellOnTheLetters(const std::string& word) {
        const std::vector<Vec3> drawn = DrawnPlaces();
        const auto places = testsupport::PlacesSpelling(TextPreview::instance->word, word);
        ASSERT_TRUE(places) << "wheel " << TextPreview::instance->word << " cannot spell " << word;
        std::vector<Vec3> path;
        for (size_t p : *places) path.push_back(drawn[p]);
        driver.DragWorld(path, 3);
        driver.Frame();
    }
    static bool Shown(const std::string& answer) {
        for (const LineWord* line : WordRegion::instance->lines)
            if (line->answer == answer) return line->IsShown();
        return false;
    }

    TestDriver driver{scenes::RegisterAll, 600, 800};
};

}  // namespace

TEST_F(GameSceneFit, TheSceneRefitsToEachWindowAndTheWheelTakesTheFingerWhereItsLettersAre) {
    Boot(700);  // IAUGNRG: seven letters, twelve answers

    // 3:4 is wider than the design: the design area, with bars at its sides.
    EXPECT_FLOAT_EQ(CanvasSize().x, 720);
    EXPECT_FLOAT_EQ(CanvasSize().y, 1280);
    ASSERT_TRUE(BarShown("CoverLeft") && BarShown("CoverRight"));
    // Each side bar covers from the design edge (x = 3.6) to the window edge (4.8).
    const auto [left, leftReach] = Bar("CoverLeft");
    const auto [right, rightReach] = Bar("CoverRight");
    EXPECT_NEAR(left.x, -3.6f, 1e-4);
    EXPECT_NEAR(right.x, 3.6f, 1e-4);
    EXPECT_GE(leftReach.x, 1.2f - 1e-4);
    EXPECT_GE(rightReach.x, 1.2f - 1e-4);
    EXPECT_FALSE(BarShown("CoverAbove") || BarShown("CoverBelow"));
    ExpectPlacesOnTheLetters("600x800");
    const float wheelY = Pan::instance->centerPoint->transform.position().y;

    // The banner strip (1.12 units) lies under the design area: the fitted
    // area is that much taller and the screen root ends above it.
    // 9:19.5: no bars; the screen root is 1560 - 112 tall. Its bottom edge
    // went from -5.84 to -6.68, and the controls rise by half the 1.68 units
    // of extra height, so the wheel stays where it was.
    Resize(450, 975);
    EXPECT_FLOAT_EQ(CanvasSize().y, 1448);
    EXPECT_FALSE(BarShown("CoverLeft") || BarShown("CoverAbove"));
    EXPECT_NEAR(Pan::instance->centerPoint->transform.position().y, wheelY, 1e-4);
    ExpectPlacesOnTheLetters("450x975");
    SpellOnTheLetters("GANG");
    EXPECT_TRUE(Shown("GANG"));

    // Taller than the tallest design with its strip (1672): bars above the
    // screen root and below it; the window shows 17.28 units of height.
    Resize(1000, 2400);
    EXPECT_FLOAT_EQ(CanvasSize().y, 1560);
    ASSERT_TRUE(BarShown("CoverAbove") && BarShown("CoverBelow"));
    const auto [above, aboveReach] = Bar("CoverAbove");
    const auto [below, belowReach] = Bar("CoverBelow");
    EXPECT_NEAR(above.y, 8.36f, 1e-4);
    EXPECT_NEAR(below.y, -7.24f, 1e-4);
    EXPECT_GE(aboveReach.y, 0.28f - 1e-4);
    EXPECT_GE(belowReach.y, 0.28f - 1e-4);
    ExpectPlacesOnTheLetters("1000x2400");
    SpellOnTheLetters("RAIN");
    EXPECT_TRUE(Shown("RAIN"));
}
