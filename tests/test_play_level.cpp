// Plays a real level of the game scene by dragging across the wheel, as a
// player would: every answer reveals its line and is saved, wrong and extra
// words leave the board alone, and completion runs once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "WheelSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "engine/headless/TestDriver.h"
#include "engine/Animator.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraWord.h"
#include "game/rewards/LocalData.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "kit/Toast.h"
#include "scenes/Scenes.h"
#include "game/flow/GameState.h"
#include "ui/DialogController.h"
#include "ui/KeyboardControls.h"

using namespace engine;

namespace {

class PlayLevel : public ::testing::Test {
protected:
    void Boot(int level) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver.Boot(scenes::kGame);
        driver.Frame(2);  // the wheel places its letters a frame after loading
    }

    // Drags across the places whose letters spell the word as the preview reads it.
    void Spell(const std::string& word) { testsupport::SpellOnWheel(driver, word); }

    std::vector<std::string> ShownLines() const {
        std::vector<std::string> shown;
        for (const LineWord* line : WordRegion::instance->lines)
            if (line->IsShown()) shown.push_back(line->answer);
        return shown;
    }

    TestDriver driver{scenes::RegisterAll};
};

}  // namespace

TEST_F(PlayLevel, DraggingEveryAnswerCompletesTheLevelOnce) {
    Boot(6);  // THIS, HIS, SIT; extra words hit, hits, its
    auto& lines = WordRegion::instance->lines;
    ASSERT_EQ(lines.size(), 3u);

    Spell("TSI");  // not a word
    EXPECT_TRUE(ShownLines().empty());
    Spell("HIT");  // an extra word
    EXPECT_TRUE(ShownLines().empty());
    EXPECT_EQ(ExtraWord::instance->extraWords, std::vector<std::string>{"HIT"});
    EXPECT_EQ(Prefs::GetExtraWords(6), std::vector<std::string>{"HIT"});

    size_t revealed = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string answer = lines[k]->answer;
        Spell(answer);
        const auto shown = ShownLines();
        EXPECT_NE(std::find(shown.begin(), shown.end(), answer), shown.end()) << answer;
        revealed = shown.size();
        if (revealed < lines.size()) {
            // The saved progress follows: one entry per line, '1' per revealed cell.
            const auto progress = Prefs::LevelProgress();
            ASSERT_EQ(progress.size(), lines.size());
            EXPECT_EQ(progress[k], std::string(answer.size(), '1'));
        }
    }
    EXPECT_EQ(revealed, lines.size());
    EXPECT_EQ(Preferences().GetInt("levelComplete", 0), 1);
    // Until the next level unlocks, the solved board stays saved.
    EXPECT_EQ(Prefs::LevelProgress(), (std::vector<std::string>{"1111", "111", "111"}));

    Spell(lines[0]->answer);  // again, after completion
    driver.Advance(1.5f);
    EXPECT_TRUE(MainController::instance->newWinScreen->activeSelf());
    EXPECT_EQ(driver.audio().CountOf("level_win"), 1);
    EXPECT_EQ(Prefs::UnlockedLevel(), 7);
    EXPECT_FALSE(Preferences().HasKey("level_progress"));
}

// Stopped during the second between the last answer and the level-complete
// screen: the next start shows the solved board and completes it again.
TEST_F(PlayLevel, StoppedBeforeTheUnlockTheSolvedLevelIsRecovered) {
    Boot(6);
    const auto answers = [] {
        std::vector<std::string> all;
        for (const LineWord* line : WordRegion::instance->lines) all.push_back(line->answer);
        return all;
    }();
    for (const auto& answer : answers) Spell(answer);
    driver.Advance(0.5f);
    ASSERT_FALSE(MainController::instance->newWinScreen->activeSelf());
    EXPECT_EQ(Prefs::UnlockedLevel(), 6);

    driver.Boot(scenes::kGame);  // the restart
    driver.Frame(2);
    EXPECT_EQ(ShownLines(), answers);
    driver.Advance(1.5f);
    EXPECT_TRUE(MainController::instance->newWinScreen->activeSelf());
    EXPECT_EQ(Prefs::UnlockedLevel(), 7);
    EXPECT_FALSE(Preferences().HasKey("level_progress"));
}

// Whatever lies on top takes the press: the hint button, a dialog-like
// overlay, an open dialog and the level-complete screen keep it from the
// wheel and from the answer check.
TEST_F(PlayLevel, APressOnWhatLiesOverTheWheelReachesNeitherTheWheelNorTheAnswerCheck) {
    Boot(30);
    LineDrawer& drawer = *LineDrawer::instance;
    std::vector<std::string> checked;
    drawer.checkAnswer = [&](const std::string& w) { checked.push_back(w); };
    const Vec2 hint = driver.ToScreen(driver.Find("HintButton")->transform.position());
    const int32_t bulbs = LocalData::instance->totalLocalBulbs;
    driver.Tap(hint);
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, bulbs - 1);  // the hint ran
    EXPECT_FALSE(drawer.isDragging);
    EXPECT_TRUE(checked.empty());  // and no empty word was checked

    GameObject& overlay = driver.Find("Canvas")->CreateChild("Overlay");
    overlay.transform.EnableRect();
    overlay.transform.anchorMin = {0, 0};
    overlay.transform.anchorMax = {1, 1};
    overlay.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    overlay.AddComponent<ModalLayer>();
    const std::string answer = WordRegion::instance->lines[0]->answer;
    Spell(answer);
    driver.Tap(hint);
    EXPECT_TRUE(checked.empty());
    EXPECT_TRUE(drawer.currentIndexes.empty());
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, bulbs - 1);
    driver.engine().Destroy(overlay);

    // An open dialog: its overlay takes the presses; one opening mid-drag
    // ends the drag unsubmitted.
    const auto& places = Pan::instance->PlacePositions();
    driver.PressWorld(places[0]);
    driver.MoveToWorld(places[1]);
    ASSERT_EQ(drawer.currentIndexes.size(), 2u);
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Frame();
    EXPECT_TRUE(drawer.currentIndexes.empty());
    driver.Release();
    Spell(answer);
    driver.Tap(hint);
    EXPECT_TRUE(checked.empty());
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, bulbs - 1);
    DialogController::instance->CloseCurrentDialog();
    driver.Advance(0.5f);
    ASSERT_FALSE(DialogController::AnyShowing());

    Spell(answer);
    EXPECT_EQ(checked, std::vector<std::string>{answer});

    // The level-complete screen: a drag held when it appears ends unsubmitted,
    // and the wheel under it takes no new one.
    drawer.checkAnswer = nullptr;
    for (const LineWord* line : WordRegion::instance->lines) Spell(line->answer);
    ASSERT_EQ(ShownLines().size(), WordRegion::instance->lines.size());
    drawer.checkAnswer = [&](const std::string& w) { checked.push_back(w); };
    checked.clear();
    driver.PressWorld(places[0]);
    driver.MoveToWorld(places[1]);
    ASSERT_EQ(drawer.currentIndexes.size(), 2u);
    driver.Advance(1.5f);
    ASSERT_TRUE(MainController::instance->newWinScreen->activeSelf());
    EXPECT_TRUE(drawer.currentIndexes.empty());
    driver.Release();
    driver.DragWorld({places[0], places[1], places[2]});
    EXPECT_TRUE(drawer.currentIndexes.empty());
    EXPECT_TRUE(checked.empty());
}

TEST_F(PlayLevel, TutorialAcceptsTheThenHe) {
    Boot(0);
    // Drawing begins once the extra-words dialog has been closed with its button.
    ASSERT_TRUE(driver.Click("ExtraWordButton"));
    driver.Advance(0.3f);
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.3f);
    EXPECT_EQ(TextPreview::instance->word, "THE");
    Spell("HE");  // out of order: refused
    EXPECT_TRUE(ShownLines().empty());
    Spell("THE");
    Spell("HE");
    EXPECT_EQ(ShownLines().size(), 2u);
    EXPECT_EQ(Preferences().GetInt("levelComplete", 0), 1);
}

TEST_F(PlayLevel, ProgressSurvivesARestartOfTheScene) {
    Boot(6);
    const std::string first = WordRegion::instance->lines[0]->answer;
    Spell(first);
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    EXPECT_EQ(ShownLines(), std::vector<std::string>{first});
}

// A level of accented letters, from a data folder of its own: the wheel, the
// board and the preview take every letter as one code point, and the level
// plays to its end.
TEST_F(PlayLevel, AccentedLevelPlaysAndSolves) {
    const auto root = driver.dataDir() / "resources";
    std::filesystem::create_directories(root / "levels");
    std::filesystem::copy_file(driver.engine().resources().root() / "config.json", root / "config.json");
    {
        // "étés" with \u escapes in one field, raw UTF-8 in the others.
        std::ofstream record(root / "levels" / "Level_5.json");
        record << R"({"word": " \u00e9t\u00e9s ", "answers": "étés|été|tés", "validWords": "sét"})";
    }
    driver.engine().resources().SetRoot(root);
    Boot(5);

    EXPECT_EQ(Pan::instance->numLetters, 4);
    EXPECT_EQ(utf8::Decode(TextPreview::instance->word).size(), 4u);
    const auto& lines = WordRegion::instance->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->answer, "ÉTÉS");
    EXPECT_EQ(lines[0]->cells.size(), 4u);

    Spell("SÉT");  // an extra word, matched in lower case
    EXPECT_EQ(ExtraWord::instance->extraWords, std::vector<std::string>{"SÉT"});
    Spell("ÉÉT");  // not a word
    EXPECT_TRUE(ShownLines().empty());
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string answer = lines[k]->answer;
        Spell(answer);
        EXPECT_TRUE(lines[k]->IsShown()) << answer;
        if (k + 1 < lines.size()) {
            EXPECT_EQ(Prefs::LevelProgress().at(k), std::string(lines[k]->cells.size(), '1')) << answer;
        }
    }
    EXPECT_EQ(Preferences().GetInt("levelComplete", 0), 1);
    driver.Advance(1.5f);
    EXPECT_TRUE(MainController::instance->newWinScreen->activeSelf());
    EXPECT_EQ(Prefs::UnlockedLevel(), 6);
}

// Level records change between versions of the game while stored progress
// stays. Progress saved on the board of an earlier Level_30 (FACT, ACT, CAT:
// lines of 4, 3 and 3 letters) does not fit the level's new board (THING,
// NIGHT, THIN, HIT, GIN): the board starts afresh and stores entries that fit.
TEST_F(PlayLevel, ProgressOfAnOlderBoardOfTheLevelStartsItAfresh) {
    Prefs::SetLevelProgress(std::vector<std::string>{"1111", "111", "000"});
    Boot(30);
    auto& lines = WordRegion::instance->lines;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(ShownLines().empty());
    const auto progress = Prefs::LevelProgress();
    ASSERT_EQ(progress.size(), lines.size());
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(progress[k], std::string(lines[k]->answer.size(), '0'));

    // Entries that fit the new board are kept across a restart as before.
    Spell("THIN");
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"THIN"});
}

TEST_F(PlayLevel, AnArmedPickBoxOutlastsARestartAndItsTapCostsNothingMore) {
    // Paid with a hand, then with coins once the hands are spent.
    for (int hands : {1, 0}) {
        SCOPED_TRACE(hands);
        Preferences().ResetInMemory();  // the cases share the engine
        Preferences().SetInt("onetime", 1);
        Preferences().SetInt("localHands", hands);
        CurrencyController::SetBalance(10);
        Boot(6);
        driver.PressKey(Key::F3);
        ASSERT_TRUE(GameState::Current().enablePickBox);
        const int32_t coins = CurrencyController::GetBalance();
        EXPECT_EQ(coins, hands ? 10 : 5);

        GameState::Current() = {};  // a restart: the run's memory starts over
        Boot(6);
        ASSERT_NE(driver.Find("ArmedGlow"), nullptr) << "the box is lit";
        Cell* hidden = nullptr;
        int ringed = 0;
        for (const LineWord* line : WordRegion::instance->lines)
            for (Cell* cell : line->cells)
                if (!cell->IsShown() && &cell->MainCell() == cell) {
                    hidden = hidden ? hidden : cell;
                    ringed += cell->gameObject().FindChild("PickInvite")->activeSelf();
                }
        ASSERT_NE(hidden, nullptr);
        EXPECT_GT(ringed, 0);
        hidden->gameObject().GetComponent<Button>()->Click();
        EXPECT_TRUE(hidden->IsShown());
        EXPECT_EQ(CurrencyController::GetBalance(), coins);
        EXPECT_EQ(LocalData::instance->totalLocalHands, 0);

        GameState::Current() = {};
        Boot(6);
        EXPECT_FALSE(GameState::Current().enablePickBox) << "the tap spent it";
        EXPECT_EQ(driver.Find("ArmedGlow"), nullptr);
    }
}

// Taps alone play a word: each letter tapped in turn, then the last one
// again. The back key drops a tapped word before it pauses.
TEST_F(PlayLevel, TappingTheLettersPlaysAWord) {
    Boot(6);  // THIS, HIS, SIT
    const auto& positions = Pan::instance->PlacePositions();
    auto tapWord = [&](const std::string& word) {
        const auto places = testsupport::PlacesSpelling(TextPreview::instance->word, word);
        ASSERT_TRUE(places);
        for (size_t p : *places) driver.Tap(driver.ToScreen(positions[p]));
        EXPECT_EQ(TextPreview::instance->GetText(), word);
    };
    tapWord("SI");
    driver.PressKey(Key::Escape);
    EXPECT_FALSE(LineDrawer::instance->wordInProgress());
    EXPECT_FALSE(DialogController::AnyShowing());
    tapWord("HIS");
    EXPECT_TRUE(ShownLines().empty());
    driver.Tap(driver.ToScreen(positions[testsupport::PlacesSpelling(TextPreview::instance->word, "HIS")->back()]));
    driver.Frame();
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"HIS"});
}

// What a player with a screen reader must know is said: each word's
// outcome, the level's completion and a toast.
TEST_F(PlayLevel, WordsTheirOutcomeAndTheCompletionAreAnnounced) {
    Boot(6);  // THIS, HIS, SIT; extra words hit, hits, its
    std::vector<std::string>& said = driver.app().announcements;
    said.clear();
    for (const char* word : {"HIS", "HIS", "TSI", "HIT", "HIT"}) Spell(word);
    EXPECT_EQ(said, (std::vector<std::string>{"Found HIS.", "HIS is already found.", "TSI is not a word of this level.",
                                              "HIT is an extra word.", "HIT is already an extra word."}));
    said.clear();
    Spell("THIS");
    Spell("SIT");
    driver.Advance(MainController::kCompletionDelay + 0.5f);
    EXPECT_EQ(said, (std::vector<std::string>{"Found THIS.", "Found SIT.", "LEVEL COMPLETE LEVEL 7 Well played!"}));
    said.clear();
    Toast::instance->ShowMessage("A message", 1);
    EXPECT_EQ(said, std::vector<std::string>{"A message"});
}

// The keyboard alone: letters and Enter spell, Escape drops a word before it
// pauses, Space shuffles (not mid-word), F2 and F3 are the hint and the pick
// box, Tab and Enter work the pause dialog's buttons.
TEST_F(PlayLevel, TheKeyboardPlaysTheLevelAndWorksTheDialogs) {
    Boot(6);  // THIS, HIS, SIT
    driver.Type("hi");
    driver.PressKey(Key::Escape);
    EXPECT_FALSE(DialogController::AnyShowing());
    EXPECT_TRUE(LineDrawer::instance->currentIndexes.empty());
    driver.Type("his");
    driver.PressKey(Key::Return);
    driver.Frame();
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"HIS"});

    const std::string wheel = TextPreview::instance->word;
    driver.Type("s");
    driver.PressKey(Key::Space);  // mid-word: no shuffle
    EXPECT_EQ(TextPreview::instance->word, wheel);
    driver.PressKey(Key::Backspace);
    driver.PressKey(Key::Space);
    EXPECT_NE(TextPreview::instance->word, wheel);

    const int32_t bulbs = LocalData::instance->totalLocalBulbs;
    driver.PressKey(Key::F2);
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, bulbs - 1);
    driver.PressKey(Key::F3);
    EXPECT_TRUE(GameState::Current().enablePickBox);
    GameState::Current().enablePickBox = false;

    driver.PressKey(Key::Escape);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
    driver.Frame(30);  // the opening animation
    driver.Type("sit");  // under a dialog the wheel hears nothing
    EXPECT_TRUE(LineDrawer::instance->currentIndexes.empty());
    std::vector<std::string> focusOrder;
    for (int i = 0; i < 12; ++i) {
        driver.PressKey(Key::Tab);
        ASSERT_TRUE(KeyboardFocus::instance->focused());
        focusOrder.push_back(KeyboardFocus::instance->focused()->gameObject().name());
        ASSERT_TRUE(driver.Find("FocusRing"));
        if (focusOrder.back() == "ContinueButton" && focusOrder.size() > 1) break;
    }
    EXPECT_EQ(std::count(focusOrder.begin(), focusOrder.end(), "QuitButton"), 1);  // every button once, then around
    driver.PressKey(Key::Return);
    driver.Advance(1);
    EXPECT_FALSE(DialogController::AnyShowing());
    EXPECT_FALSE(driver.Find("FocusRing"));
}

// What the board says about a word, beyond the preview's colour: a new
// answer's letters flash as they appear, a word found again pulses its
// line, and an armed pick box lights its button and rings every hidden
// cell until a cell is opened.
TEST_F(PlayLevel, TheBoardShowsResultsAndAnArmedPickBoxByMotionAndShape) {
    Boot(6);  // THIS, HIS, SIT
    auto letterState = [](const LineWord& line, size_t k) {
        return line.cells[k]->MainCell().letterText->GetComponent<Animator>()->CurrentStateName();
    };
    const LineWord& his = **std::find_if(WordRegion::instance->lines.begin(), WordRegion::instance->lines.end(),
                                         [](const LineWord* l) { return l->answer == "HIS"; });
    Spell("HIS");
    driver.Advance(0.3f);
    EXPECT_EQ(letterState(his, 0), "Flash");
    driver.Advance(1);
    EXPECT_EQ(letterState(his, 0), "Idle");
    Spell("HIS");
    for (size_t k = 0; k < his.cells.size(); ++k) EXPECT_EQ(letterState(his, k), "Pulse") << k;

    auto invited = [] {
        size_t n = 0;
        for (const LineWord* line : WordRegion::instance->lines)
            for (Cell* cell : line->cells)
                if (GameObject* ring = cell->gameObject().FindChild("PickInvite"); ring && ring->activeSelf()) ++n;
        return n;
    };
    GameObject& glow = *driver.engine().FindIncludingInactive("ArmedGlow");
    EXPECT_FALSE(glow.activeSelf());
    ASSERT_TRUE(driver.Click("PickBoxButton"));
    driver.Frame();
    EXPECT_TRUE(glow.activeSelf());
    const size_t hidden = invited();
    EXPECT_GE(hidden, 3u);  // THIS and SIT beside HIS: at least T, T and one more
    driver.Advance(2);  // it stays lit while armed
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_EQ(invited(), hidden);

    Cell* closed = nullptr;
    for (const LineWord* line : WordRegion::instance->lines)
        for (Cell* cell : line->cells)
            if (!cell->IsShown()) closed = cell;
    ASSERT_TRUE(closed);
    closed->OnCellClick();
    driver.Frame();
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_EQ(invited(), 0u);
}
