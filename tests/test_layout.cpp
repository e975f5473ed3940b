// The game scene's layout for the window's shape: landscape windows put the
// board and the controls side by side, portrait ones keep the board above
// the preview and the wheel; a resize between the two switches at once, and
// a drag goes on across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TestSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/Prefs.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "scenes/GameLayout.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

struct Box {
    float left, top, right, bottom;  // screen pixels, y down
    float width() const { return right - left; }
    bool Inside(float w, float h) const { return left >= -0.5f && top >= -0.5f && right <= w + 0.5f && bottom <= h + 0.5f; }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences().ResetInMemory();
        CPrefStore::RestoreDefaults();
    }
    void TearDown() override {
        driver.reset();
        Preferences().ResetInMemory();
    }

    void Boot(int level, int width, int height) {
        driver.reset();
        Preferences().ResetInMemory();
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver = std::make_unique<TestDriver>(scenes::RegisterAll, width, height);
        driver->Boot(scenes::kGame);
        driver->Frame(2);
    }

    Box ScreenBox(const GameObject& o) const {
        const Rect r = o.transform.rect();
        const Vec2 a = driver->ToScreen(o.transform.TransformPoint({r.x, r.y, 0}));
        const Vec2 b = driver->ToScreen(o.transform.TransformPoint({r.xMax(), r.yMax(), 0}));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    Box Named(const char* name) const {
        const GameObject* o = driver->engine().FindIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return o ? ScreenBox(*o) : Box{};
    }
    float CellPixels() const { return ScreenBox(WordRegion::instance->lines[0]->cells[0]->gameObject()).width(); }
    scenes::GameLayout& layout() const { return *driver->Find("Canvas")->GetComponent<scenes::GameLayout>(); }

    std::unique_ptr<TestDriver> driver;
};

}  // namespace

// Big boards (levels 401 and 701) in landscape windows: the board, the
// wheel and its buttons lie inside the window and apart, and cells are at
// least as large as the portrait layout gives at the same window height.
TEST_F(Layout, LandscapeWindowsPutTheBoardBesideTheControls) {
    struct Case { int width, height; };
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}}) {
        for (int level : {400, 700}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(level + 1));
            Boot(level, c.height * 9 / 16, c.height);
            ASSERT_FALSE(layout().landscape());
            const float portraitCell = CellPixels();

            Boot(level, c.width, c.height);
            ASSERT_TRUE(layout().landscape());
            const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
            const Box board = Named("Board"), wheel = Named("WheelDisc"), preview = Named("WordPreview");
            const Box controls[] = {wheel, Named("HintButton"), Named("PickBoxButton"), Named("ExtraWords"), preview};
            EXPECT_TRUE(board.Inside(w, h));
            for (const Box& b : controls) {
                EXPECT_TRUE(b.Inside(w, h));
                EXPECT_FALSE(b.Overlaps(board));
            }
            EXPECT_LT(board.right, wheel.left);  // side by side
            EXPECT_FALSE(preview.Overlaps(wheel));
            EXPECT_GE(CellPixels(), portraitCell);
            EXPECT_GT(wheel.width(), 0.4f * h);  // the wheel uses the height
        }
    }
}

// Portrait windows, a phone's shape and the default window: the preview
// keeps clear of the board panel and of the wheel's top, and the wheel sits
// well above the bottom edge.
TEST_F(Layout, PortraitKeepsThePreviewClearOfTheBoardAndTheWheel) {
    struct Case { int width, height; };
    for (const Case c : {Case{450, 800}, Case{1080, 2400}}) {
        for (int level : {400, 700}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(level + 1));
            Boot(level, c.width, c.height);
            ASSERT_FALSE(layout().landscape());
            const Box board = Named("Board"), wheel = Named("WheelDisc"), preview = Named("WordPreview");
            EXPECT_FALSE(preview.Overlaps(board));
            EXPECT_FALSE(preview.Overlaps(wheel));
            EXPECT_LT(board.bottom, preview.top);
            EXPECT_TRUE(board.Inside(static_cast<float>(c.width), static_cast<float>(c.height)));
            const Box bar = Named("LevelTitle");
            EXPECT_LT(bar.bottom, board.top);
            // The wheel's lowest point, in design units above the canvas's bottom edge.
            const Box canvas = Named("Canvas");
            const float unitsPerPixel = 720.f / canvas.width();
            EXPECT_GE((canvas.bottom - wheel.bottom) * unitsPerPixel, 40.f);
        }
    }
}

// A resize from portrait to landscape and back in the middle of a drag: the
// layout switches at once, the selection stays, and the places the drag
// hit-tests follow the letters, so the word is finished where the letters
// are now.
TEST_F(Layout, AResizeMidDragSwitchesTheLayoutAndTheDragGoesOn) {
    Boot(6, 720, 1280);  // THIS, HIS, SIT
    auto placeOf = [](const std::string& word) {
        return *testsupport::PlacesSpelling(TextPreview::instance->word, word);
    };
    auto at = [](size_t place) { return Pan::instance->PlacePositions()[place]; };
    auto shown = [](const char* answer) {
        for (const LineWord* line : WordRegion::instance->lines)
            if (line->answer == answer) return line->IsShown();
        return false;
    };

    struct Case { const char* word; int width, height; bool landscape; };
    for (const Case c : {Case{"HIS", 1280, 720, true}, Case{"SIT", 720, 1280, false}}) {
        SCOPED_TRACE(c.word);
        const auto places = placeOf(c.word);
        const Vec3 letterBefore = at(places[2]);
        driver->PressWorld(at(places[0]));
        driver->MoveToWorld(at(places[1]));
        ASSERT_EQ(LineDrawer::instance->currentIndexes.size(), 2u);

        driver->engine().SetScreenSize(c.width, c.height);
        driver->Frame();
        EXPECT_EQ(layout().landscape(), c.landscape);
        EXPECT_EQ(LineDrawer::instance->currentIndexes.size(), 2u);
        const Vec3 letterAfter = at(places[2]);
        EXPECT_GT(Vec3::Distance(letterBefore, letterAfter), 0.3f);  // the letters moved
        // The place list is where the letter objects are drawn.
        const GameObject& letter = *Pan::instance->letterTexts[static_cast<size_t>(Pan::instance->indexes[places[2]])];
        EXPECT_LT(Vec3::Distance(letter.transform.position(), letterAfter), 1e-3f);

        driver->MoveToWorld(letterAfter);
        driver->Release();
        driver->Frame();
        EXPECT_TRUE(shown(c.word));
    }
}
