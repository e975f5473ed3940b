// The game as a player goes through it, headless: home, the level map, the
// game scene through the screen fader, the level-complete screen and on;
// the pause dialog back home; and the end of the last level.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WheelSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CUtils.h"
#include "game/flow/LaterLevels.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "kit/Toast.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"
#include "ui/LevelButton.h"
#include "ui/MapController.h"
#include "ui/NewWinScreen.h"
#include "ui/ScreenFader.h"

using namespace engine;

namespace {

class Navigation : public ::testing::Test {
protected:
    int scene() { return driver.engine().activeSceneIndex(); }

    // Presses the button on the object and lets the fader run: the load must
    // come 0.37 s after the press, not before.
    void PressAndFade(GameObject* object, int expectedScene) {
        ASSERT_NE(object, nullptr);
        const int before = scene();
        Button* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << object->name();
        button->Click();
        driver.Advance(ScreenFader::DURATION - 0.03f);
        EXPECT_EQ(scene(), before) << "loaded before the fade-out ended";
        driver.Advance(0.05f);
        EXPECT_EQ(scene(), expectedScene);
        driver.Advance(ScreenFader::DURATION + 0.05f);  // the fade-in
        EXPECT_FALSE(ScreenFader::instance->busy());
    }
    GameObject* Entry(int level) {
        GameObject* entry = driver.engine().FindIncludingInactive("Level_" + std::to_string(level + 1));
        return entry && entry->childCount() ? entry->GetChild(0) : nullptr;
    }
    void Spell(const std::string& word) { testsupport::SpellOnWheel(driver, word); }
    void SolveLevel() {
        driver.Frame(2);
        if (MainController::instance->level == 0) {
            // The tutorial lets the wheel be drawn on once the extra-words
            // dialog has been opened and closed with its close button.
            ASSERT_TRUE(driver.Click("ExtraWordButton"));
            driver.Advance(0.3f);
            ASSERT_TRUE(driver.Click("CloseButton"));
            driver.Advance(0.3f);
        }
        for (LineWord* line : WordRegion::instance->lines)
            if (!line->IsShown()) Spell(line->answer);
    }

    TestDriver driver{scenes::RegisterAll};
};

}  // namespace

// The one table of scenes: each registered, and loaded, under its name.
TEST_F(Navigation, EverySceneOfTheTableLoadsUnderItsName) {
    for (const SceneIndex::Entry& entry : SceneIndex::kScenes) {
        driver.Boot(entry.index);
        EXPECT_EQ(scene(), entry.index);
        EXPECT_EQ(driver.engine().activeSceneName(), entry.name);
        EXPECT_EQ(SceneIndex::Startable(entry.name), entry.startable ? std::optional(entry.index) : std::nullopt);
    }
}

TEST_F(Navigation, TheWholeLoopFromHomeThroughTwoLevelsAndBackHome) {
    driver.Boot(scenes::kHome);
    ASSERT_EQ(scene(), scenes::kHome);
    PressAndFade(driver.Find("PlayButton"), scenes::kMap);
    ASSERT_NE(Entry(0), nullptr);
    EXPECT_EQ(Entry(0)->GetComponent<LevelButton>()->state(), LevelButton::State::Newest);
    PressAndFade(Entry(0), scenes::kGame);
    EXPECT_EQ(MainController::instance->level, 0);

    SolveLevel();
    driver.Advance(MainController::kCompletionDelay + 0.1f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    EXPECT_EQ(Prefs::UnlockedLevel(), 1);
    // The wheel takes no drag under the level-complete screen.
    const auto& positions = Pan::instance->PlacePositions();
    driver.PressWorld(positions[0]);
    driver.MoveToWorld(positions[1]);
    EXPECT_TRUE(LineDrawer::instance->currentIndexes.empty());
    driver.Release();

    PressAndFade(driver.Find("NextButton"), scenes::kGame);
    EXPECT_EQ(Prefs::CurrentLevel(), 1);
    EXPECT_EQ(Prefs::UnlockedLevel(), 1);
    EXPECT_EQ(MainController::instance->level, 1);
    EXPECT_FALSE(NewWinScreen::IsUp());

    driver.PressKey(Key::Escape);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
    driver.Advance(0.3f);
    PressAndFade(driver.Find("MenuButton"), scenes::kHome);
    EXPECT_EQ(Prefs::CurrentLevel(), 1);
    EXPECT_EQ(Preferences().GetInt("numof_enter_scene_game", 0), 2);
}

TEST_F(Navigation, ReplayingAnOlderLevelKeepsTheUnlockedLevelAndWherePlayContinues) {
    Prefs::SetUnlockedLevel(6);
    Prefs::SetCurrentLevel(6);
    driver.Boot(scenes::kMap);
    driver.Frame();  // the entries built at start take their first frame
    EXPECT_EQ(Entry(3)->GetComponent<LevelButton>()->state(), LevelButton::State::Solved);
    PressAndFade(Entry(3), scenes::kGame);
    EXPECT_EQ(Prefs::CurrentLevel(), 3);
    SolveLevel();
    driver.Advance(MainController::kCompletionDelay + 0.1f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    EXPECT_EQ(Prefs::UnlockedLevel(), 6);

    // Leaving the replay (or quitting in it): home and the map's play button
    // continue on the newest level reached.
    driver.Boot(scenes::kHome);
    driver.Frame();
    EXPECT_EQ(driver.Find("HomeLevel")->GetComponent<Text>()->text, "LEVEL 7");
    PressAndFade(driver.Find("PlayButton"), scenes::kMap);
    driver.Frame();
    EXPECT_EQ(driver.Find("PlayButton")->GetComponentInChildren<Text>()->text, "LEVEL 7");
    PressAndFade(driver.Find("PlayButton"), scenes::kGame);
    EXPECT_EQ(MainController::instance->level, 6);
}

TEST_F(Navigation, ALockedLevelSaysSoAndStays) {
    Prefs::SetUnlockedLevel(2);
    driver.Boot(scenes::kMap);
    driver.Frame();  // the entries built at start take their first frame
    ASSERT_NE(Entry(3), nullptr);
    EXPECT_EQ(Entry(3)->GetComponent<LevelButton>()->state(), LevelButton::State::Locked);
    Entry(3)->GetComponent<Button>()->Click();
    driver.Advance(1);
    EXPECT_EQ(scene(), scenes::kMap);
    EXPECT_EQ(driver.Find("ToastMessage")->GetComponent<Text>()->text, "Solve the levels before 4 to open it");
}

// Past the last shipped level play goes on with levels made as they are
// reached, kept as they were made and listed on the map.
TEST_F(Navigation, AfterTheLastShippedLevelNewLevelsKeepComingAndStayAsTheyWereMade) {
    Prefs::SetCurrentLevel(720);
    Prefs::SetUnlockedLevel(720);
    driver.Boot(scenes::kGame);
    SolveLevel();
    driver.Advance(MainController::kCompletionDelay + 0.1f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    PressAndFade(driver.Find("NextButton"), scenes::kGame);
    ASSERT_EQ(MainController::instance->level, 721);
    EXPECT_EQ(Prefs::UnlockedLevel(), 721);
    EXPECT_EQ(driver.Find("ToastMessage")->GetComponent<Text>()->text, ToastText::kNewLevelsComing);
    const GameLevel made = MainController::instance->gameLevel;
    EXPECT_EQ(made.word.size(), 7u);
    EXPECT_TRUE(Preferences().HasKey(LaterLevels::StoreKey(721)));

    // Played to its end it leads on to the next one.
    SolveLevel();
    driver.Advance(MainController::kCompletionDelay + 0.1f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    PressAndFade(driver.Find("NextButton"), scenes::kGame);
    EXPECT_EQ(MainController::instance->level, 722);
    EXPECT_EQ(Prefs::UnlockedLevel(), 722);
    EXPECT_NE(MainController::instance->gameLevel.word, made.word);

    // The map lists both, the first solved; played again it is the level it was.
    driver.Boot(scenes::kHome);
    EXPECT_TRUE(driver.Find("AllSolvedText"));
    driver.Boot(scenes::kMap);
    driver.Frame(2);
    EXPECT_EQ(driver.Find("Progress")->GetComponent<Text>()->text, "722 SOLVED");
    EXPECT_EQ(driver.Find("PlayButton")->GetChild(0)->GetComponent<Text>()->text, "LEVEL 723");
    ASSERT_NE(Entry(722), nullptr);
    EXPECT_EQ(Entry(722)->GetComponent<LevelButton>()->state(), LevelButton::State::Newest);
    EXPECT_EQ(driver.engine().FindIncludingInactive("Level_724"), nullptr);
    ASSERT_NE(Entry(721), nullptr);
    EXPECT_EQ(Entry(721)->GetComponent<LevelButton>()->state(), LevelButton::State::Solved);
    PressAndFade(Entry(721), scenes::kGame);
    EXPECT_EQ(MainController::instance->level, 721);
    EXPECT_EQ(MainController::instance->gameLevel.word, made.word);
    EXPECT_EQ(MainController::instance->gameLevel.answers, made.answers);
    EXPECT_EQ(MainController::instance->gameLevel.validWords, made.validWords);
}

TEST_F(Navigation, AStoredLevelPastTheLevelsMadeResumesOnTheNewestReached) {
    Prefs::SetCurrentLevel(5000);
    Prefs::SetUnlockedLevel(5000);
    driver.Boot(scenes::kGame);
    EXPECT_EQ(driver.Find("ErrorText"), nullptr);
    EXPECT_EQ(MainController::instance->level, 721);
    EXPECT_EQ(Prefs::UnlockedLevel(), 721);
    EXPECT_FALSE(Preferences().HasKey(LaterLevels::StoreKey(722)));
}

TEST_F(Navigation, StoredLevelsOutOfRangeAreRepairedBeforeHomeAndTheMapShowThem) {
    Prefs::SetCurrentLevel(-5);
    Prefs::SetUnlockedLevel(99999);
    driver.Boot(scenes::kHome);
    EXPECT_EQ(driver.Find("HomeLevel"), nullptr);  // every level reached: the all-solved line instead
    EXPECT_NE(driver.Find("AllSolvedText"), nullptr);
    Prefs::SetCurrentLevel(-5);
    Prefs::SetUnlockedLevel(3);
    driver.Boot(scenes::kMap);
    driver.Frame();
    EXPECT_EQ(Prefs::CurrentLevel(), 3);
    EXPECT_EQ(driver.Find("PlayButton")->GetChild(0)->GetComponent<Text>()->text, "LEVEL 4");
}

TEST_F(Navigation, TheMapBringsTheNewestLevelIntoViewAndBuildsOnlyWhatIsVisible) {
    Prefs::SetUnlockedLevel(400);
    driver.Boot(scenes::kMap);
    driver.Frame();  // the entries built at start take their first frame
    MapController& map = *MapController::instance;
    EXPECT_LE(map.firstVisible(), 400);
    EXPECT_GE(map.lastVisible(), 400);
    EXPECT_LT(map.lastVisible() - map.firstVisible(), 60);
    int built = 0;
    for (const auto& child : map.levelContent->children()) built += child->childCount();
    EXPECT_EQ(built, map.lastVisible() - map.firstVisible() + 1);
    // A drag on the list scrolls it and fills in the entries coming into view.
    const float before = map.levelContent->transform.anchoredPosition.y;
    const int firstBefore = map.firstVisible();
    driver.Press({360, 700});
    for (int i = 1; i <= 10; ++i) driver.MoveTo({360, 700.f - 40 * i});
    driver.Release();
    driver.Advance(0.5f);  // inertia carries it on a little
    EXPECT_GT(map.levelContent->transform.anchoredPosition.y, before + 300);
    EXPECT_GT(map.firstVisible(), firstBefore);
    // Scrolled to the end, the last entries are there.
    map.scrollRect->SetNormalizedPosition({0, 0});
    driver.Frame();
    EXPECT_EQ(map.lastVisible(), 720);
    ASSERT_NE(Entry(720), nullptr);
    EXPECT_EQ(Entry(720)->GetComponent<LevelButton>()->LevelNo->text, "721");
}

// Once their entrances are over, the home, the map and the game scene ask
// for no frame until something is due: on the home screen that is the daily
// gift's clock, once a second, and its frame shows the next second.
TEST_F(Navigation, EveryScreenSettlesStillAndTheHomeClockWakesItOnceASecond) {
    // The wall clock moves on with the game's, as in a window.
    WallClock::SetOverride(1.7e9 + 0.25);
    Prefs::SetCurrentLevel(20);
    Prefs::SetUnlockedLevel(20);
    for (const int index : {scenes::kHome, scenes::kMap, scenes::kGame}) {
        driver.Boot(index);
        driver.Advance(8);
        EXPECT_GT(driver.engine().TimeToNextFrame(), 0) << "scene " << index;
    }
    driver.Boot(scenes::kHome);
    driver.Advance(1);
    WallClock::Advance(1);
    Engine& e = driver.engine();
    const Text* clock = driver.Find("GiftClock")->GetComponent<Text>();
    for (int tick = 0; tick < 3; ++tick) {
        const double wait = e.TimeToNextFrame();
        ASSERT_GT(wait, 0);
        ASSERT_LE(wait, 1.02);
        const std::string before = clock->text;
        WallClock::Advance(wait);
        e.Step(static_cast<float>(wait));
        e.Draw();
        EXPECT_NE(clock->text, before) << "tick " << tick;
        WallClock::Advance(TestDriver::kFrame);
        driver.Frame();  // nothing else changed
    }
    WallClock::SetOverride(std::nullopt);
}

TEST(ShowChildInScrollView, ClampsTheIndexAndTheOffset) {
    TestDriver driver;
    Engine& e = driver.engine();
    GameObject& view = e.CreateObject("View");
    view.transform.EnableRect();
    view.transform.SetSize({100, 400});
    auto& scroll = view.AddComponent<ScrollView>();
    GameObject& content = view.CreateChild("Content");
    content.transform.EnableRect();
    content.transform.SetSize({100, 2000});
    scroll.content = &content;
    CUtils::ShowChildInScrollView(scroll, 3, nullptr, 0);  // no children: nothing
    EXPECT_EQ(content.transform.anchoredPosition.y, 0);
    for (int i = 0; i < 10; ++i) content.CreateChild("Item").transform.anchoredPosition = {0, -100.f - 200 * i};
    struct Case {
        int index, direction;
        float offset;
    };
    // Entries running down (negative): centred, clamped to 0 .. C - V.
    // Direction 1 (entries towards positive positions) clamps to -(C - V) .. 0.
    for (const Case c : {Case{0, 0, 0}, Case{5, 0, 900}, Case{9, 0, 1600}, Case{50, 0, 1600}, Case{-4, 0, 0},
                         Case{5, 1, 0}}) {
        CUtils::ShowChildInScrollView(scroll, c.index, &content, c.direction);
        EXPECT_FLOAT_EQ(content.transform.anchoredPosition.y, c.offset) << c.index << " " << c.direction;
    }
    for (int i = 0; i < 10; ++i) content.GetChild(i)->transform.anchoredPosition = {0, 100.f + 200 * i};
    CUtils::ShowChildInScrollView(scroll, 5, &content, 1);
    EXPECT_FLOAT_EQ(content.transform.anchoredPosition.y, -900);
    CUtils::ShowChildInScrollView(scroll, 12, &content, 1);
    EXPECT_FLOAT_EQ(content.transform.anchoredPosition.y, -1600);
}
