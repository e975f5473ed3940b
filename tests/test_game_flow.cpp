// The game scene's start-up and completion sequence on the headless driver.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/MainController.h"
#include "game/flow/Prefs.h"
#include "game/flow/Seams.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {
struct GameScene {
    GameScene() {
        Preferences().ResetInMemory();
        CPrefStore::RestoreDefaults();
    }
    ~GameScene() {
        seams::isDialogShowing = nullptr;
        seams::showDialog = nullptr;
    }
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
    std::vector<std::string> opened;
    bool showing = true;
    seams::isDialogShowing = [&] { return showing; };
    seams::showDialog = [&](const std::string& d, int) { opened.push_back(d); };
    g.driver.PressKey(Key::Escape);
    EXPECT_TRUE(opened.empty());
    showing = false;
    g.driver.PressKey(Key::Escape);
    EXPECT_EQ(opened, std::vector<std::string>{"Pause"});
}

TEST(GameFlow, MissingLevelRecordShowsAMessageAndEndsTheRun) {
    GameScene g;
    Prefs::SetCurrentLevel(5000);
    g.driver.Boot(scenes::kGame);
    GameObject* message = g.driver.Find("ErrorText");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetComponent<Text>()->text, "Level 5001 could not be loaded.");
    EXPECT_FALSE(g.driver.engine().quitRequested());
    g.driver.Advance(3.1f);
    EXPECT_TRUE(g.driver.engine().quitRequested());
    EXPECT_NE(g.driver.engine().exitCode, 0);
}
