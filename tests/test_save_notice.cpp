// The lasting on-screen notice while progress cannot be saved: it shows
// what is wrong, stays through scene changes and goes once a save works.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "FullDiskShim.h"
#include "game/flow/GameRun.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "scenes/Scenes.h"
#include "ui/SaveNotice.h"

using namespace engine;

namespace {

std::string TextOf(TestDriver& driver, const char* name) {
    GameObject* o = driver.engine().FindIncludingInactive(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "(none)";
}

// Every line of a label's text fits inside the label's rectangle.
bool FitsItsLabel(TestDriver& driver, const char* name) {
    GameObject* o = driver.engine().FindIncludingInactive(name);
    const Text* text = o ? o->GetComponent<Text>() : nullptr;
    if (!text) return false;
    std::string line;
    for (std::istringstream lines(text->text); std::getline(lines, line);)
        if (driver.engine().fontMetrics().TextWidth(line, text->fontSize, text->bold) > o->transform.size().x)
            return false;
    return true;
}

bool NoticeShown(TestDriver& driver) {
    GameObject* panel = driver.engine().FindIncludingInactive("SaveNoticePanel");
    return panel && panel->activeInHierarchy();
}

// A rectangle on screen, in pixels (y down).
struct ScreenRect {
    float left, top, right, bottom;
    bool Inside(float w, float h) const { return left >= -0.5f && top >= -0.5f && right <= w + 0.5f && bottom <= h + 0.5f; }
    bool Covers(const ScreenRect& o) const {
        return left + 0.5f < o.right && o.left + 0.5f < right && top + 0.5f < o.bottom && o.top + 0.5f < bottom;
    }
};

ScreenRect OnScreen(TestDriver& driver, const char* name) {
    const GameObject* o = driver.engine().FindIncludingInactive(name);
    EXPECT_TRUE(o) << name;
    if (!o) return {};
    const Rect r = o->transform.rect();
    const Vec2 a = driver.ToScreen(o->transform.TransformPoint({r.x, r.y, 0}));
    const Vec2 b = driver.ToScreen(o->transform.TransformPoint({r.xMax(), r.yMax(), 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// The notice shows inside the window in either shape, and on the home it
// leaves the daily gift, its clock and the buttons free to use.
TEST(SaveNotice, StaysOnScreenAndClearOfTheHomesButtons) {
    struct Case { int width, height; };
    for (const Case c : {Case{450, 800}, Case{1280, 720}, Case{760, 720}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameRun run;  // each size from a fresh store
        LogCapture log;
        TestDriver driver(scenes::RegisterAll, c.width, c.height);
        const auto blocked = driver.dataDir() / "in-the-way";
        std::ofstream(blocked) << "a file where the data folder should be";
        EXPECT_FALSE(Preferences().Open(blocked / "data" / "prefs.sqlite"));
        const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);

        driver.Boot(scenes::kHome);
        driver.Frame(2);
        ASSERT_TRUE(NoticeShown(driver));
        const ScreenRect notice = OnScreen(driver, "SaveNoticePanel");
        EXPECT_TRUE(notice.Inside(w, h));
        for (const char* part : {"GiftButton", "GiftClock", "PlayButton", "HomeLevel", "HowToPlayButton", "SettingsButton"})
            EXPECT_FALSE(notice.Covers(OnScreen(driver, part))) << part;

        driver.engine().LoadScene(scenes::kGame);
        driver.Frame(2);
        ASSERT_TRUE(NoticeShown(driver));
        EXPECT_TRUE(OnScreen(driver, "SaveNoticePanel").Inside(w, h));
        std::filesystem::remove(blocked);
    }
}

TEST(SaveNotice, ShowsWhileTheStoreCannotBeWrittenAndThroughSceneChanges) {
    LogCapture log;
    TestDriver driver(scenes::RegisterAll);
    const auto blocked = driver.dataDir() / "in-the-way";
    std::ofstream(blocked) << "a file where the data folder should be";
    EXPECT_FALSE(Preferences().Open(blocked / "data" / "prefs.sqlite"));
    Prefs::SetCurrentLevel(5);
    Prefs::SetUnlockedLevel(5);

    driver.Boot(scenes::kGame);
    driver.Frame(2);
    EXPECT_TRUE(NoticeShown(driver));
    EXPECT_EQ(TextOf(driver, "SaveNoticeHeadline"), "PROGRESS CANNOT BE SAVED");
    EXPECT_EQ(TextOf(driver, "SaveNoticeReason"),
              "A file is in the way of the folder. Play goes on;\nsaving is retried.");
    // Nothing of the notice is cut off at the screen's edges.
    for (const char* label : {"SaveNoticeHeadline", "SaveNoticeReason", "SaveNoticePlace"})
        EXPECT_TRUE(FitsItsLabel(driver, label)) << label << ": " << TextOf(driver, label);
    EXPECT_EQ(TextOf(driver, "SaveNoticePlace"), SaveNotice::PlaceText((blocked / "data").string()));
    EXPECT_EQ(Prefs::CurrentLevel(), 5);  // play goes on in memory

    driver.engine().LoadScene(scenes::kMap);
    driver.Frame(2);
    EXPECT_TRUE(NoticeShown(driver));

    std::filesystem::remove(blocked);
    EXPECT_TRUE(Preferences().Save());  // the retry, without waiting for its interval
    driver.Frame();
    EXPECT_FALSE(NoticeShown(driver));
    EXPECT_TRUE(log.Contains("saving works again"));
}

// While the stored progress cannot be read (the disk is full), the notice
// says that nothing is being saved; once it can be read, the scene in play
// starts again from it and the notice goes.
TEST(SaveNotice, AStoreThatCannotBeReadIsToldAndPlayGoesOnFromItOnceRead) {
    LogCapture log;
    TestDriver driver(scenes::RegisterAll);
    const auto file = driver.dataDir() / "full" / "prefs.sqlite";
    {
        PreferenceStore stored;
        ASSERT_TRUE(stored.Open(file));
        stored.SetInt("current_level", 14);
        stored.SetInt("unlocked_level", 14);
        ASSERT_TRUE(stored.Save());
    }
    FullDisk disk;
    FullDisk::full = true;
    EXPECT_FALSE(Preferences().Open(file));
    Prefs::SetCurrentLevel(2);  // as --level 2 does
    Prefs::SetUnlockedLevel(2);

    driver.Boot(scenes::kGame);
    driver.Frame(2);
    ASSERT_TRUE(NoticeShown(driver));
    EXPECT_EQ(TextOf(driver, "SaveNoticeHeadline"), "PROGRESS IS NOT BEING SAVED");
    EXPECT_EQ(TextOf(driver, "SaveNoticeReason").find("The saved progress cannot be read: "), 0u)
        << TextOf(driver, "SaveNoticeReason");
    for (const char* label : {"SaveNoticeHeadline", "SaveNoticeReason", "SaveNoticePlace"})
        EXPECT_TRUE(FitsItsLabel(driver, label)) << label << ": " << TextOf(driver, label);
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->level, 2);

    FullDisk::full = false;
    EXPECT_FALSE(Preferences().Save());  // the retry, without waiting for its interval: read, not written
    driver.Frame(2);                     // the frame's end builds the scene again from what was read
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->level, 14);
    EXPECT_FALSE(NoticeShown(driver));
    EXPECT_TRUE(log.Contains("scene game starts again from them"));
}

TEST(SaveNotice, ADamagedStoreSetAsideIsToldForAWhile) {
    LogCapture log;
    TestDriver driver(scenes::RegisterAll);
    const auto file = driver.dataDir() / "damaged" / "prefs.sqlite";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a database, the player's progress was here";
    ASSERT_TRUE(Preferences().Open(file));
    ASSERT_TRUE(Preferences().setAside());

    driver.Boot(scenes::kHome);
    driver.Frame(2);
    EXPECT_TRUE(NoticeShown(driver));
    EXPECT_EQ(TextOf(driver, "SaveNoticeHeadline"), "SAVED PROGRESS COULD NOT BE READ");
    EXPECT_NE(TextOf(driver, "SaveNoticeReason").find("afresh at level 1"), std::string::npos);
    EXPECT_EQ(TextOf(driver, "SaveNoticePlace"), SaveNotice::PlaceText(Preferences().setAside()->string()));
    EXPECT_NE(TextOf(driver, "SaveNoticePlace").find("broken-"), std::string::npos);
    for (const char* label : {"SaveNoticeHeadline", "SaveNoticeReason", "SaveNoticePlace"})
        EXPECT_TRUE(FitsItsLabel(driver, label)) << label << ": " << TextOf(driver, label);

    driver.engine().LoadScene(scenes::kMap);  // it stays through a scene change
    driver.Frame(2);
    EXPECT_TRUE(NoticeShown(driver));
    driver.Advance(SaveNotice::kSetAsideSeconds + 0.5f);
    EXPECT_FALSE(NoticeShown(driver));
    EXPECT_FALSE(Preferences().setAside());
    driver.engine().LoadScene(scenes::kHome);  // and is not told again
    driver.Frame(2);
    EXPECT_FALSE(NoticeShown(driver));
}

TEST(SaveNotice, LongPlacesAreShortenedFromTheLeftOnWholeCharacters) {
    EXPECT_EQ(SaveNotice::PlaceText("/short/path"), "/short/path");
    EXPECT_EQ(SaveNotice::PlaceText("/a/very/long/folder/name", 12), "...lder/name");
    // A cut inside a two-byte letter moves past it.
    EXPECT_EQ(SaveNotice::PlaceText("/d\xC3\xA9j\xC3\xA0/x", 7), "...\xC3\xA0/x");
    EXPECT_EQ(SaveNotice::PlaceText("/d\xC3\xA9j\xC3\xA0/x", 6), ".../x");
}
