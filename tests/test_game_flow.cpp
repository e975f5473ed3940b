// The game scene's start-up and completion sequence on the headless driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/GameRun.h"
#include "game/flow/Const.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"

using namespace engine;

namespace {
struct GameScene {
    TestDriver driver{scenes::RegisterAll};
};
}  // namespace

TEST(GameFlow, EveryEntryIsCountedAndTheStoreSaved) {
    GameScene g;
    for (int i = 0; i < 3; ++i) g.driver.Boot(scenes::kGame);
    EXPECT_EQ(CPrefStore::GetInt("numof_enter_scene_game"), 3);
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->level, 0);  // a fresh install starts on the tutorial
}

TEST(GameFlow, CompletionStepRunsOnceAfterOneSecond) {
    GameScene g;
    Prefs::SetCurrentLevel(3);
    Prefs::SetUnlockedLevel(3);
    g.driver.Boot(scenes::kGame);
    MainController& mc = *MainController::instance;
    GameObject* win = mc.newWinScreen;
    ASSERT_NE(win, nullptr);
    mc.OnComplete();
    g.driver.Advance(0.5f);
    mc.OnComplete();
    EXPECT_FALSE(win->activeSelf());
    g.driver.Advance(0.6f);
    EXPECT_TRUE(win->activeSelf());
    mc.OnComplete();
    g.driver.Advance(2);
    EXPECT_EQ(g.driver.audio().CountOf("level_win"), 1);
    EXPECT_EQ(Prefs::UnlockedLevel(), 4);
}

TEST(GameFlow, BackKeyOpensPauseOnlyWithoutADialog) {
    GameScene g;
    g.driver.Boot(scenes::kGame);
    DialogController& dialogs = *DialogController::instance;
    dialogs.ShowDialog(DialogType::Settings);
    g.driver.PressKey(Key::Escape);  // closes the settings; no pause under it
    EXPECT_FALSE(dialogs.IsDialogShowing(DialogType::Pause));
    g.driver.Advance(0.5f);
    g.driver.PressKey(Key::Escape);
    EXPECT_TRUE(dialogs.IsDialogShowing(DialogType::Pause));
}

TEST(GameFlow, MissingOrUnplayableLevelRecordShowsAMessageAndReturnsToTheMap) {
    // A data folder with the shipped configuration, a record that could
    // never be finished as Level_5 and no Level_6 at all; the record as a
    // file, in a pack, or as the page has it, a line of the level pack in a
    // pack.
    const auto shipped = ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR");
    enum How { kFile, kPacked, kLevelPack };
    struct Case { int level; const char* record; How packed; };
    const Case cases[] = {
        {5, R"({"word":"TEH","answers":"","validWords":""})", kFile},
        {5, R"({"word":"TEH","answers":"THE|DOG","validWords":""})", kFile},
        {5, R"({"word":"TEH","answers":"THE|DOG","validWords":""})", kPacked},
        {5, R"({"word":"TEH",)", kPacked},
        {5, "TEH\tTHE|DOG\t", kLevelPack},
        {5, "TEH\tTHE\t3", kLevelPack},
        {6, nullptr, kFile},
        {6, nullptr, kPacked},
        {6, nullptr, kLevelPack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Level_" << c.level << ": " << (c.record ? c.record : "missing")
                                          << (c.packed == kPacked ? " (packed)" : c.packed ? " (level pack)" : ""));
        GameScene g;
        const auto root = g.driver.dataDir() / "game-data";
        std::filesystem::create_directories(root / "levels");
        std::filesystem::copy_file(shipped / "config.json", root / "config.json");
        const std::string record = c.record ? c.record : "";
        if (c.record && c.packed == kFile) std::ofstream(root / "levels" / "Level_5.json") << record;
        g.driver.engine().resources().SetRoot(root);
        if (c.packed == kPacked) {
            std::string pack = "levels/Level_4.json 2\n{}";
            if (c.record) pack += "levels/Level_5.json " + std::to_string(record.size()) + "\n" + record;
            std::string error;
            ASSERT_TRUE(g.driver.engine().resources().SetPackText(pack, error)) << error;
        }
        if (c.packed == kLevelPack) {
            std::string levels = "#wordgame-levels 1\n1\n0he\n";
            for (int n = 0; n < 5; ++n) levels += "TEH\tTHE\t\n";
            if (c.record) levels += record + "\n";
            const std::string pack = "levels.pack " + std::to_string(levels.size()) + "\n" + levels;
            std::string error;
            ASSERT_TRUE(g.driver.engine().resources().SetPackText(pack, error)) << error;
        }
        Prefs::SetCurrentLevel(c.level);
        Prefs::SetUnlockedLevel(c.level);
        g.driver.Boot(scenes::kGame);
        GameObject* message = g.driver.Find("ErrorText");
        ASSERT_NE(message, nullptr) << (c.record ? c.record : "missing");
        std::string shown = message->GetComponent<Text>()->text;  // in lines that fit the board
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_EQ(shown, "Level " + std::to_string(c.level + 1) + " could not be loaded.");
        g.driver.Advance(1.0f);
        EXPECT_EQ(g.driver.engine().activeSceneIndex(), scenes::kMap);
        EXPECT_FALSE(g.driver.engine().quitRequested());
        GameObject* toast = g.driver.Find("ToastMessage");
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->GetComponent<Text>()->text, "Level " + std::to_string(c.level + 1) + " could not be loaded.");
    }
}

TEST(GameFlow, StoredLevelsOutOfOrderAreRepairedBeforeALevelLoads) {
    struct Case { int32_t current, unlocked; int32_t played, unlockedAfter; };
    const Case cases[] = {
        {5, 3, 5, 5},                    // unlocked below current: the level in play was reached
        {99999, 7, 7, 7},                // current beyond the levels: resume on the newest reached
        {-4, 2, 2, 2},
        {3, INT32_MAX, 3, 721},          // unlocked held at "every level solved"
        {3, -1, 3, 3},
        {INT32_MIN, INT32_MIN, 0, 0},
        // (721/721, every level solved, hands over to the map: see the navigation tests)
        {720, 721, 720, 721},            // in order: nothing changes
    };
    for (const auto& c : cases) {
        GameScene g;
        Prefs::SetCurrentLevel(c.current);
        Prefs::SetUnlockedLevel(c.unlocked);
        g.driver.Boot(scenes::kGame);
        const std::string label = std::to_string(c.current) + "/" + std::to_string(c.unlocked);
        ASSERT_NE(MainController::instance, nullptr) << label;
        EXPECT_EQ(MainController::instance->level, c.played) << label;
        EXPECT_EQ(Prefs::CurrentLevel(), c.played) << label;
        EXPECT_EQ(Prefs::UnlockedLevel(), c.unlockedAfter) << label;
        EXPECT_FALSE(g.driver.Find("ErrorText")) << label;  // the record loaded
    }
    // A level row stored as text is left out, told, and replaced by the repair.
    struct TextCase { const char* key; int32_t current, unlocked; int32_t played, unlockedAfter; };
    const TextCase textCases[] = {
        {"current_level", 0, 7, 7, 7},  // resumes on the newest level reached
        {"unlocked_level", 3, 0, 3, 3},
    };
    for (const auto& c : textCases) {
        GameScene g;
        Prefs::SetCurrentLevel(c.current);
        Prefs::SetUnlockedLevel(c.unlocked);
        Preferences().SetString(c.key, "15");
        engine::LogCapture log;
        g.driver.Boot(scenes::kGame);
        EXPECT_EQ(MainController::instance->level, c.played) << c.key;
        EXPECT_EQ(Prefs::UnlockedLevel(), c.unlockedAfter) << c.key;
        EXPECT_EQ(Preferences().Find(c.key)->type, engine::PreferenceStore::ValueType::Int) << c.key;
        EXPECT_TRUE(log.Contains(std::string("Stored ") + c.key + " holds the text \"15\", not a level number; repaired to " +
                                 std::to_string(c.key == std::string("current_level") ? c.played : c.unlockedAfter)))
            << c.key;
    }
}

TEST(GameFlow, CountersAndTheLevelStepStopAtTheInt32Limit) {
    GameScene g;
    CPrefStore::SetInt("numof_enter_scene_game", INT32_MAX);
    Preferences().SetInt("numhint_used_3", INT32_MAX);
    g.driver.Boot(scenes::kGame);
    EXPECT_EQ(CPrefStore::GetInt("numof_enter_scene_game"), INT32_MAX);
    EXPECT_EQ(MainController::instance->numofEnterScene, INT32_MAX);
    Prefs::AddToNumHint(3);
    EXPECT_EQ(Prefs::GetNumHint(3), INT32_MAX);
}

TEST(Progression, CompletingUnlocksOnlyFromTheNewestLevelAndPlayGoesOnPastTheShippedLevels) {
    struct Case {
        int32_t current, unlocked;
        int32_t unlockedAfter;  // after CompleteLevel
        bool progressKept;      // the saved board survives the completion
        int nextScene;          // MoveToNextLevel's scene
        bool allSolved;         // every shipped level
    };
    const Case cases[] = {
        {4, 4, 5, false, SceneIndex::Game, false},      // the newest level: the next unlocks
        {2, 4, 4, true, SceneIndex::Game, false},       // an older level again: nothing changes
        {719, 719, 720, false, SceneIndex::Game, false},
        {720, 720, 721, false, SceneIndex::Game, true},  // the last shipped level: made ones follow
        {Const::MAX_LEVELS - 1, Const::MAX_LEVELS - 1, Const::MAX_LEVELS, false, SceneIndex::Map, true},
        {INT_MAX, INT_MAX, INT_MAX, false, SceneIndex::Map, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.current << " of " << c.unlocked);
        GameRun run;  // each case from a fresh store
        Prefs::SetCurrentLevel(c.current);
        Prefs::SetUnlockedLevel(c.unlocked);
        Prefs::SetLevelProgress(std::vector<std::string>{"101"});
        Progression::CompleteLevel();
        EXPECT_EQ(Prefs::UnlockedLevel(), c.unlockedAfter);
        EXPECT_EQ(!Prefs::LevelProgress().empty(), c.progressKept);
        EXPECT_EQ(Progression::MoveToNextLevel(), c.nextScene);
        EXPECT_EQ(Prefs::CurrentLevel(), c.current == INT_MAX ? INT_MAX : c.current + 1);
        EXPECT_EQ(Progression::AllSolved(), c.allSolved);
    }
    GameRun rest;  // the rest from a fresh store
    Prefs::SetUnlockedLevel(3);
    for (const int32_t level : {-1, 4, 721}) EXPECT_FALSE(Progression::Play(level)) << level;
    EXPECT_EQ(Prefs::CurrentLevel(), 0);
    EXPECT_TRUE(Progression::Play(3));
    EXPECT_EQ(Prefs::CurrentLevel(), 3);
}

TEST(Progression, StartingOnANewerLevelDropsTheSavedBoardOfTheOldOne) {
    struct Case {
        int32_t level;
        int32_t unlockedAfter;
        bool progressKept;
    };
    // Level 5 is the newest reached, with a board in progress.
    const Case cases[] = {
        {6, 6, false},  // a newer level: the saved board is level 5's, not its own
        {5, 5, true},   // the newest level itself: its board goes on
        {2, 5, true},   // an older level replays and leaves the newest level's board alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start at " << c.level);
        GameRun run;  // each case from a fresh store
        Prefs::SetCurrentLevel(5);
        Prefs::SetUnlockedLevel(5);
        Prefs::SetLevelProgress(std::vector<std::string>{"101"});
        Progression::StartAt(c.level);
        EXPECT_EQ(Prefs::CurrentLevel(), c.level);
        EXPECT_EQ(Prefs::UnlockedLevel(), c.unlockedAfter);
        EXPECT_EQ(!Prefs::LevelProgress().empty(), c.progressKept);
    }
}
