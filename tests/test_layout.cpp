// The scenes' layouts for the window's shape: landscape windows put the
// game's board and controls side by side, the home's title wheel beside its
// buttons, longer rows on the level map and the ad card's picture beside
// its text; portrait ones keep the board above the preview and the wheel; a
// resize between the two switches at once, a drag goes on across it and the
// map keeps the newest level in view; the meaning card makes room for long
// definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "TestSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "scenes/GameLayout.h"
#include "scenes/Scenes.h"
#include "services/AdmobAds.h"
#include "ui/DialogController.h"
#include "ui/MapController.h"
#include "ui/MeaningDialog.h"

using namespace engine;

namespace {

struct Box {
    float left, top, right, bottom;  // screen pixels, y down
    float width() const { return right - left; }
    bool Inside(float w, float h) const { return left >= -0.5f && top >= -0.5f && right <= w + 0.5f && bottom <= h + 0.5f; }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    // Overlaps by more than half a pixel (edges that meet do not count).
    bool Covers(const Box& o) const {
        return left + 0.5f < o.right && o.left + 0.5f < right && top + 0.5f < o.bottom && o.top + 0.5f < bottom;
    }
    bool Within(const Box& o) const {
        return left >= o.left - 0.5f && top >= o.top - 0.5f && right <= o.right + 0.5f && bottom <= o.bottom + 0.5f;
    }
};

class Layout : public ::testing::Test {
protected:
    // Each boot a run of its own, from a fresh store.
    void Boot(int level, int width, int height, int scene = scenes::kGame) {
        driver.reset();
        run.reset();
        run = std::make_unique<GameRun>();
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver = std::make_unique<TestDriver>(scenes::RegisterAll, width, height);
        driver->Boot(scene);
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

    std::unique_ptr<GameRun> run;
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

// The tutorial's hint guide points at the hint button with nothing between
// (the extra-words button stands above it): in landscape from under the
// wheel, straight below it, clear of the hint hand's cuff and inside the
// window however wide; in portrait from above the wheel, its pointer aimed
// past the extra-words button. A resize from the other shape leaves nothing
// of the other placement behind.
TEST_F(Layout, TheHintGuidePointsAtTheHintButton) {
    struct Case { int width, height; bool below, resized; };
    for (const Case c : {Case{1280, 720, true, false}, Case{1280, 800, true, false}, Case{1024, 768, true, false},
                         Case{2560, 1080, true, false}, Case{1280, 720, true, true}, Case{450, 800, false, false},
                         Case{1080, 2400, false, false}, Case{450, 800, false, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.resized ? " resized" : ""));
        if (c.resized) {
            Boot(0, c.height, c.width);
            driver->engine().SetScreenSize(c.width, c.height);
            driver->Frame();
        } else {
            Boot(0, c.width, c.height);
        }
        const GameObject* guide = driver->Find("HintGuide");
        ASSERT_NE(guide, nullptr);
        const GameObject& pointerObject = *guide->FindChild("Pointer");
        const Box card = ScreenBox(*guide), pointer = ScreenBox(pointerObject);
        const Box hint = Named("HintButton"), extra = Named("ExtraWords"), wheel = Named("WheelDisc");
        EXPECT_TRUE(card.Inside(static_cast<float>(c.width), static_cast<float>(c.height)));
        const float unit = hint.width() / 100;  // the hint button is 100 units wide
        // The pointer's tip: its corner furthest towards the hint button
        // (down in portrait, up in landscape), on screen.
        const Rect r = pointerObject.transform.rect();
        Vec2 tip{0, c.below ? 1e9f : -1e9f};
        for (const Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
            const Vec2 at = driver->ToScreen(pointerObject.transform.TransformPoint({corner.x, corner.y, 0}));
            if (c.below ? at.y < tip.y : at.y > tip.y) tip = at;
        }
        const Vec2 centre{(pointer.left + pointer.right) / 2, (pointer.top + pointer.bottom) / 2};
        if (!c.below) {
            EXPECT_LT(pointer.bottom, extra.top);
            // The line from the pointer's centre through its tip reaches the
            // hint button's centre row inside the button, and passes the
            // extra-words button clear.
            const Vec2 aim = tip - centre;
            auto atRow = [&](float y) { return centre.x + aim.x * (y - centre.y) / aim.y; };
            const float hintRow = (hint.top + hint.bottom) / 2;
            EXPECT_GT(atRow(hintRow), hint.left);
            EXPECT_LT(atRow(hintRow), hint.right);
            EXPECT_GT(atRow((extra.top + extra.bottom) / 2), extra.right + 5 * unit);
            continue;
        }
        // Straight up, under the hint button.
        EXPECT_NEAR(tip.x, centre.x, unit);
        EXPECT_GT(tip.x, hint.left);
        EXPECT_LT(tip.x, hint.right);
        EXPECT_GT(tip.y, hint.bottom - 0.5f);
        EXPECT_FALSE(card.Overlaps(extra));
        EXPECT_LT(wheel.bottom - card.top, 0.05f * wheel.width()) << "at most the wheel's rim is covered";
        // The hand on the hint button reaches at most the card's margin
        // above its text.
        EXPECT_LT(Named("HintHand").bottom - card.top, 15 * unit);
    }
}

// The tag on a solved level of the map reads at a phone's size: its letters
// at least 12 pixels tall on a 450-wide window, and inside the level's disc.
TEST_F(Layout, TheMapsSolvedTagReadsOnAPhone) {
    Boot(5, 450, 800, scenes::kMap);
    const GameObject* tag = driver->Find("Tick");
    ASSERT_NE(tag, nullptr);
    const float pixelsPerUnit = Named("Canvas").width() / 720.f;
    EXPECT_GE(tag->GetComponent<Text>()->fontSize * pixelsPerUnit, 12.f);
    const Box disc = ScreenBox(*tag->parent());
    const float width = tag->GetComponent<Text>()->preferredWidth() * pixelsPerUnit;
    EXPECT_LT(width, 0.85f * disc.width());
}

// A small board on a tall phone: the bulb and hand buttons (with their
// badges) keep clear of the screen's sides, and no wide gap is left between
// the board and the wheel, as on the design's own height.
TEST_F(Layout, OnATallPhoneTheButtonsKeepOffTheEdgesAndTheBoardNearTheWheel) {
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Boot(3, width, height);
        const Box canvas = Named("Canvas");
        const float unitsPerPixel = 720.f / canvas.width();
        for (const char* name : {"HintButton", "PickBoxButton"}) {
            const GameObject* button = driver->Find(name);
            ASSERT_NE(button, nullptr);
            const Box badge = ScreenBox(*button->FindChild("Badge")), body = ScreenBox(*button);
            EXPECT_GE((std::min(body.left, badge.left) - canvas.left) * unitsPerPixel, 30.f) << name;
            EXPECT_GE((canvas.right - std::max(body.right, badge.right)) * unitsPerPixel, 30.f) << name;
        }
        const float gap = (Named("WheelDisc").top - Named("Board").bottom) * unitsPerPixel;
        EXPECT_LT(gap, 230.f);
    }
}

// The wheel's disc is drawn over the bulb and hand buttons (solid with high
// contrast): their badges keep off it, in portrait and landscape.
TEST_F(Layout, TheBulbAndHandBadgesKeepOffTheWheel) {
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1080, 2400}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Boot(700, width, height);  // a big level: a wheel at its widest
        const Box disc = Named("WheelDisc");
        const float cx = (disc.left + disc.right) / 2, cy = (disc.top + disc.bottom) / 2, r = disc.width() / 2;
        for (const char* name : {"HintButton", "PickBoxButton"}) {
            const Box badge = ScreenBox(*driver->Find(name)->FindChild("Badge"));
            // The badge's nearest point to the disc's centre lies outside it.
            const float dx = std::max({badge.left - cx, 0.f, cx - badge.right});
            const float dy = std::max({badge.top - cy, 0.f, cy - badge.bottom});
            EXPECT_GT(std::hypot(dx, dy), r) << name;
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

// The home and the level map in landscape windows: their main parts lie
// inside the window and apart, the home's title wheel beside its buttons,
// the map's rows as long as the width allows.
TEST_F(Layout, HomeAndMapUseTheWidthOfALandscapeWindow) {
    struct Case { int width, height; };
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        auto insideAndApart = [&](const std::vector<const char*>& names) {
            std::vector<Box> boxes;
            for (const char* name : names) {
                boxes.push_back(Named(name));
                EXPECT_TRUE(boxes.back().Inside(w, h)) << name;
            }
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(boxes[i].Covers(boxes[j])) << names[i] << " and " << names[j];
        };

        Boot(40, c.width, c.height, scenes::kHome);
        insideAndApart({"Logo", "PlayButton", "HomeLevel", "DailyButton", "CalendarButton", "HowToPlayButton",
                        "SettingsButton", "GiftButton", "StatsButton", "Toast"});
        EXPECT_LT(Named("Logo").right, Named("HowToPlayButton").left);  // side by side
        EXPECT_GT(Named("Logo").width(), 0.6f * h);
        // The daily gift's card fits when it opens, its ribbon too.
        EXPECT_TRUE(Named("GiftCard").Inside(w, h));
        EXPECT_TRUE(Named("GiftRibbonTitle").Inside(w, h));

        Boot(360, c.width, c.height, scenes::kMap);
        insideAndApart({"BackButton", "MapTitle", "LevelScroll", "PlayButton"});
        const Box header = Named("Header"), list = Named("LevelScroll"), footer = Named("Footer");
        EXPECT_FALSE(header.Covers(list));
        EXPECT_FALSE(footer.Covers(list));
        // The toast (as wide as its longest message) shows inside, off the header and footer.
        const Box toast = Named("Toast");
        EXPECT_TRUE(toast.Inside(w, h));
        EXPECT_FALSE(toast.Covers(header));
        EXPECT_FALSE(toast.Covers(footer));
        EXPECT_NEAR(list.left, 0, 0.5f);
        EXPECT_NEAR(list.right, w, 0.5f);
        const MapController& map = *MapController::instance;
        EXPECT_GE(map.columns, 8);
        EXPECT_LE(map.columns, 10);
        // A row runs across the window, every entry of it inside.
        const GameObject& content = *map.levelContent;
        const int rowStart = 360 / map.columns * map.columns;
        const Box first = ScreenBox(*content.GetChild(rowStart)), last = ScreenBox(*content.GetChild(rowStart + map.columns - 1));
        EXPECT_NEAR(first.top, last.top, 0.5f);
        EXPECT_TRUE(first.Inside(w, h));
        EXPECT_TRUE(last.Inside(w, h));
        EXPECT_GT(last.right - first.left, 0.75f * w);
        EXPECT_TRUE(ScreenBox(*content.GetChild(360)).Within(list));  // the newest level is in view
    }
}

// Resizes between portrait and landscape on the map: the rows change length
// at once, the newest level stays in view while it was, else the level in
// the middle of the view stays there; and exactly the entries in view (with
// a row's slack at either side) are filled in.
TEST_F(Layout, AResizeOnTheMapKeepsItsPlace) {
    Boot(360, 450, 800, scenes::kMap);
    MapController& map = *MapController::instance;
    const GameObject& content = *map.levelContent;
    auto inView = [&](int level) { return ScreenBox(*content.GetChild(level)).Within(Named("LevelScroll")); };
    auto onlyWhatIsInViewIsFilled = [&] {
        const Box list = Named("LevelScroll");
        for (int i = 0; i < content.childCount(); ++i) {
            const GameObject& entry = *content.GetChild(i);
            if (ScreenBox(entry).Covers(list)) {
                EXPECT_TRUE(entry.activeSelf()) << "level " << i + 1 << " is in view but empty";
                EXPECT_GT(entry.childCount(), 0) << i + 1;
            }
            const bool kept = i >= map.firstVisible() && i <= map.lastVisible();
            EXPECT_EQ(entry.activeSelf(), kept) << i + 1;
        }
        EXPECT_LE(map.lastVisible() - map.firstVisible() + 1, 10 * map.columns);  // not the whole list
    };
    ASSERT_TRUE(inView(360));

    struct Step { int width, height, columns; };
    for (const Step s : {Step{1280, 720, 9}, Step{450, 800, 5}, Step{1920, 1080, 9}, Step{1720, 720, 10}, Step{720, 1280, 5}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        driver->engine().SetScreenSize(s.width, s.height);
        driver->Frame();
        EXPECT_EQ(map.columns, s.columns);
        EXPECT_TRUE(inView(360));
        onlyWhatIsInViewIsFilled();
    }

    // Scrolled to the top, away from the newest level: the level in the
    // middle of the view stays in view across the switch.
    map.levelContent->transform.anchoredPosition.y = 0;
    driver->Frame();
    ASSERT_FALSE(inView(360));
    ASSERT_TRUE(inView(22));
    driver->engine().SetScreenSize(1280, 720);
    driver->Frame();
    EXPECT_FALSE(inView(360));
    EXPECT_TRUE(inView(22));
    onlyWhatIsInViewIsFilled();
}

// The home switches live both ways, and back in portrait every part is
// where the portrait layout built it.
TEST_F(Layout, TheHomeSwitchesLiveAndComesBackToItsPortraitPlaces) {
    const char* const parts[] = {"Logo",       "PlayButton", "HomeLevel",  "DailyButton", "CalendarButton",
                                 "HowToPlayButton", "SettingsButton", "GiftButton", "GiftClock", "StatsButton",
                                 "StatsLabel", "GiftCard", "Toast"};
    Boot(40, 450, 800, scenes::kHome);
    std::vector<Box> portrait;
    for (const char* name : parts) portrait.push_back(Named(name));

    driver->engine().SetScreenSize(1280, 720);
    driver->Frame();
    EXPECT_LT(Named("Logo").right, Named("PlayButton").left);
    EXPECT_GT(Named("Logo").top, Named("PlayButton").top - 200);  // beside, not above

    driver->engine().SetScreenSize(450, 800);
    driver->Frame();
    for (size_t i = 0; i < portrait.size(); ++i) {
        const Box now = Named(parts[i]);
        EXPECT_NEAR(now.left, portrait[i].left, 1e-3f) << parts[i];
        EXPECT_NEAR(now.top, portrait[i].top, 1e-3f) << parts[i];
        EXPECT_NEAR(now.right, portrait[i].right, 1e-3f) << parts[i];
        EXPECT_NEAR(now.bottom, portrait[i].bottom, 1e-3f) << parts[i];
    }
}

// The house ad's full-screen card, rewarded and not, in portrait and
// landscape windows (a narrow one too, and windows turned while it shows):
// its parts lie inside the window and apart, its text beside or under the
// picture, and a tap on the close button (once the card may be closed)
// closes it.
TEST_F(Layout, TheAdCardFitsEveryWindowAndItsCloseButtonTakesATap) {
    struct Case { int width, height, openWidth = 0, openHeight = 0; };  // opened at another size, then turned
    const Case cases[] = {{450, 800}, {1080, 2400}, {1280, 720}, {800, 720}, {2560, 1080},
                          {1280, 720, 450, 800}, {450, 800, 1280, 720}};
    for (const Case c : cases)
        for (const bool rewarded : {true, false}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.openWidth ? " turned" : "") +
                         (rewarded ? " rewarded" : ""));
            const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
            Boot(3, c.openWidth ? c.openWidth : c.width, c.openWidth ? c.openHeight : c.height);
            platform::AdPresenter* presenter = AdmobAds::House().presenter();
            ASSERT_TRUE(presenter);
            int closed = 0;
            platform::AdPresenter::Showing showing;
            showing.creative = 1, showing.seconds = 0.5f, showing.rewarded = rewarded;
            showing.closed = [&] { ++closed; };
            presenter->Present(showing);
            driver->Advance(1);
            if (c.openWidth) {
                driver->engine().SetScreenSize(c.width, c.height);
                driver->Frame();
            }

            const char* const parts[] = {"AdTag", "AdCloseButton", "AdPanel", "AdProgress", "AdStatus"};
            for (size_t i = 0; i < std::size(parts); ++i) {
                EXPECT_TRUE(Named(parts[i]).Inside(w, h)) << parts[i];
                for (size_t j = i + 1; j < std::size(parts); ++j)
                    EXPECT_FALSE(Named(parts[i]).Covers(Named(parts[j]))) << parts[i] << " and " << parts[j];
            }
            const Box panel = Named("AdPanel");
            for (const char* text : {"AdHeadline", "AdBody", "AdBrand"}) {
                EXPECT_TRUE(Named(text).Within(panel)) << text;
                EXPECT_FALSE(Named(text).Covers(Named("AdArt"))) << text;
            }

            const Box close = Named("AdCloseButton");
            driver->Tap({(close.left + close.right) / 2, (close.top + close.bottom) / 2});
            driver->Frame();
            EXPECT_EQ(closed, 1);
            EXPECT_FALSE(driver->Find("AdCard"));
        }
}

// The meaning card with two words of long definitions in larger text, in
// both shapes: each text as drawn (its lines about its box's middle) keeps
// off the next, and all stay on the card above its close button.
TEST_F(Layout, TheMeaningCardKeepsTwoLongDefinitionsApartInLargerText) {
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Boot(3, width, height);
        Prefs::SetLargerText(true);
        driver->Frame();
        DialogRequests::ShowMeaning({"MISLED", "NUCLEI"});
        driver->Advance(1);
        ASSERT_TRUE(DialogController::instance && dynamic_cast<MeaningDialog*>(DialogController::instance->current));
        const GameObject* dialog = &DialogController::instance->current->gameObject();
        auto drawn = [&](const char* name) {
            const GameObject* o = dialog->FindChild(name);
            EXPECT_TRUE(o && o->activeInHierarchy()) << name;
            if (!o) return Box{};
            const Text& text = *o->GetComponent<Text>();
            const auto lines = static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n'));
            const float half = text.fontSize * (1 + 1.25f * lines) / 2 * o->transform.lossyScale().y *
                               (driver->ToScreen({0, 0, 0}).y - driver->ToScreen({0, 1, 0}).y);
            Box b = ScreenBox(*o);
            const float middle = (b.top + b.bottom) / 2;
            b.top = middle - half, b.bottom = middle + half;
            return b;
        };
        const Box card = ScreenBox(*dialog->FindChild("Card")), close = ScreenBox(*dialog->FindChild("CloseButton"));
        const char* const order[] = {"Word0", "Definition0", "Word1", "Definition1"};
        for (size_t i = 0; i < std::size(order); ++i) {
            const Box b = drawn(order[i]);
            EXPECT_TRUE(b.Within(card)) << order[i];
            EXPECT_LE(b.bottom, close.top) << order[i];
            if (i + 1 < std::size(order)) {
                EXPECT_LE(b.bottom, drawn(order[i + 1]).top) << order[i];
            }
        }
        EXPECT_TRUE(close.Within(card));
    }
}
