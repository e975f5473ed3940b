// The keyboard alone through the game: the focus that Tab and the arrows
// move over every screen's controls, Enter and Space pressing the focused
// one, the map's grid, the armed pick box's cell cursor, and how the keys
// that play a level share with the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

#include "engine/headless/TestDriver.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/rewards/LocalData.h"
#include "game/wheel/TextPreview.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"
#include "ui/ExtraWordDialog.h"
#include "ui/KeyboardControls.h"
#include "ui/LevelButton.h"
#include "ui/MapController.h"
#include "ui/WordChips.h"

using namespace engine;

namespace {

class Keyboard : public ::testing::Test {
protected:
    void Reach(int level) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
    }
    int scene() { return driver.engine().activeSceneIndex(); }
    Button* Focused() { return KeyboardFocus::instance ? KeyboardFocus::instance->focused() : nullptr; }
    std::string FocusedName() { return Focused() ? Focused()->gameObject().name() : ""; }
    int FocusedLevel() {
        const auto* entry = Focused() ? Focused()->gameObject().GetComponent<LevelButton>() : nullptr;
        return entry ? entry->level : -100;
    }
    Cell* FocusedCell() { return Focused() ? Focused()->gameObject().GetComponent<Cell>() : nullptr; }
    void ShiftTab() {
        Input::QueueKeyDown(Key::Shift);
        driver.PressKey(Key::Tab);
        Input::QueueKeyUp(Key::Shift);
    }
    void Keys(std::initializer_list<Key> keys) {
        for (Key k : keys) driver.PressKey(k);
    }
    // Whether the object's box lies inside the other's, on screen.
    static bool Inside(const GameObject& inner, const GameObject& outer) {
        auto box = [](const GameObject& o) {
            const Rect r = o.transform.rect();
            return std::pair{o.transform.TransformPoint(Vec3(Vec2{r.x, r.y})).xy(),
                             o.transform.TransformPoint(Vec3(Vec2{r.xMax(), r.yMax()})).xy()};
        };
        const auto [ilo, ihi] = box(inner);
        const auto [olo, ohi] = box(outer);
        return ilo.x >= olo.x && ilo.y >= olo.y && ihi.x <= ohi.x && ihi.y <= ohi.y;
    }

    TestDriver driver{scenes::RegisterAll};
};

}  // namespace

// Home, the map and a level by the keyboard alone. Nothing shows the focus
// until a key is used; the first Enter at home presses PLAY at once,
// showing the ring on it; the map comes up on the newest level; a word is
// typed and sent. Escape is still the back key, and its quit question
// starts on STAY.
TEST_F(Keyboard, HomeTheMapALevelAndAWordByTheKeysAlone) {
    Reach(6);  // THIS, HIS, SIT
    driver.Boot(scenes::kHome);
    driver.Frame();
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(driver.Find("FocusRing"));

    driver.PressKey(Key::Return);
    EXPECT_EQ(FocusedName(), "PlayButton");
    EXPECT_TRUE(driver.Find("FocusRing"));
    driver.Advance(1);
    ASSERT_EQ(scene(), scenes::kMap);
    EXPECT_EQ(FocusedLevel(), 6);

    driver.PressKey(Key::Escape);
    driver.Advance(1);
    ASSERT_EQ(scene(), scenes::kHome);
    EXPECT_EQ(FocusedName(), "PlayButton");
    driver.PressKey(Key::Escape);
    driver.Frame(20);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::QuitGame));
    EXPECT_EQ(FocusedName(), "NoButton");
    driver.PressKey(Key::Return);
    driver.Advance(0.5f);
    EXPECT_FALSE(DialogController::AnyShowing());
    EXPECT_FALSE(driver.engine().quitRequested());
    EXPECT_EQ(FocusedName(), "PlayButton");

    driver.PressKey(Key::Return);
    driver.Advance(1);
    ASSERT_EQ(scene(), scenes::kMap);
    EXPECT_EQ(FocusedLevel(), 6);

    driver.PressKey(Key::Return);
    driver.Advance(1);
    ASSERT_EQ(scene(), scenes::kGame);
    driver.Frame(2);
    EXPECT_EQ(Focused(), nullptr);  // a level starts with the keys on the wheel
    driver.Type("his");
    driver.PressKey(Key::Return);
    driver.Frame();
    const LineWord* his = nullptr;
    for (const LineWord* line : WordRegion::instance->lines)
        if (line->answer == "HIS") his = line;
    ASSERT_TRUE(his);
    EXPECT_TRUE(his->IsShown());
}

// A question whose yes changes something (replay the level, rate the game,
// quit) starts its focus on no: Enter at once, with the ring still put
// away, answers no and changes nothing.
TEST_F(Keyboard, AQuestionStartsOnNoSoEnterChangesNothing) {
    Reach(6);
    driver.Boot(scenes::kGame);
    driver.Frame(20);
    int answered = 0;
    DialogController::instance->ShowYesNoDialog("", "Replay this level?", [&answered] { ++answered; }, nullptr,
                                                DialogShow::REPLACE_CURRENT);
    driver.Frame(20);
    driver.PressKey(Key::Return);
    driver.Advance(0.5f);
    EXPECT_EQ(answered, 0);
    EXPECT_FALSE(DialogController::AnyShowing());
    for (const DialogType type : {DialogType::RateGame, DialogType::QuitGame}) {
        SCOPED_TRACE(std::string(type.id()));
        DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
        driver.Frame(20);
        EXPECT_EQ(FocusedName(), "NoButton");  // the keys were used last: the ring is on its start
        driver.PressKey(Key::Return);
        driver.Advance(0.5f);
        EXPECT_FALSE(DialogController::AnyShowing());
        EXPECT_FALSE(driver.engine().quitRequested());
    }
}

// On the map the arrows go through the grid of levels (row ends go on to
// the next level) and scroll it; Tab takes the grid as one stop, coming back
// to the level it left.
TEST_F(Keyboard, TheArrowsWalkTheMapsGridAndScrollItTabGoesRoundIt) {
    Reach(12);
    driver.Boot(scenes::kMap);
    driver.PressKey(Key::Tab);
    EXPECT_EQ(FocusedLevel(), 12);
    struct Step { Key key; int level; };
    const Step steps[] = {{Key::Down, 17}, {Key::Right, 18}, {Key::Up, 13}, {Key::Right, 14},
                          {Key::Right, 15}, {Key::Left, 14}, {Key::Left, 13}};
    for (const Step& s : steps) {
        driver.PressKey(s.key);
        EXPECT_EQ(FocusedLevel(), s.level);
    }
    // In reading order: the way back above the grid, PLAY below it.
    driver.PressKey(Key::Tab);
    EXPECT_EQ(FocusedName(), "PlayButton");
    driver.PressKey(Key::Tab);
    EXPECT_EQ(FocusedName(), "BackButton");
    driver.PressKey(Key::Tab);
    EXPECT_EQ(FocusedLevel(), 13);
    ShiftTab();
    EXPECT_EQ(FocusedName(), "BackButton");
    ShiftTab();
    ShiftTab();
    EXPECT_EQ(FocusedLevel(), 13);

    MapController& map = *MapController::instance;
    const float top = map.levelContent->transform.anchoredPosition.y;
    for (int i = 0; i < 20; ++i) driver.PressKey(Key::Down);
    driver.Frame();
    ASSERT_EQ(FocusedLevel(), 113);
    EXPECT_GT(map.levelContent->transform.anchoredPosition.y, top + 1000);
    EXPECT_TRUE(Inside(Focused()->gameObject(), map.scrollRect->gameObject()));
    for (int i = 0; i < 30; ++i) driver.PressKey(Key::Up);
    EXPECT_EQ(FocusedLevel(), 3);
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Up);  // off the top row, to the way home
    EXPECT_EQ(FocusedName(), "BackButton");
}

// Tab follows the screen's reading order, not the order the controls were
// made in: a list with its page buttons reads "<", the words, ">", then
// what lies below.
TEST_F(Keyboard, TabGoesInReadingOrderPastAListAndItsPageButtons) {
    Reach(10);
    driver.Boot(scenes::kGame);
    driver.Frame(20);
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    driver.Frame(20);
    auto* dialog = dynamic_cast<ExtraWordDialog*>(DialogController::instance->current);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> words;
    for (char c = 'A'; c <= 'Z'; ++c) words.push_back(std::string("WORD") + c);
    dialog->foundWords->Show(words);
    ASSERT_TRUE(driver.Click("FoundWordsNext"));  // the second page of several: both page buttons show
    driver.Frame();
    ASSERT_TRUE(driver.Find("FoundWordsPrevious"));
    ASSERT_TRUE(driver.Find("FoundWordsNext"));

    // The focus starts on the list (the first made); Tab goes on to ">",
    // then below; Shift+Tab comes back and goes on to "<".
    driver.PressKey(Key::Tab);
    const std::string word = FocusedName();
    EXPECT_EQ(word.rfind("Word_", 0), 0u) << word;
    struct Step {
        bool back;
        std::string name;
    };
    for (const Step& step : {Step{false, "FoundWordsNext"}, Step{false, "CloseButton"}, Step{true, "FoundWordsNext"},
                             Step{true, word}, Step{true, "FoundWordsPrevious"}}) {
        if (step.back) ShiftTab();
        else driver.PressKey(Key::Tab);
        EXPECT_EQ(FocusedName(), step.name);
    }
}

// With the pick box armed the board takes the keys: the arrows move a
// cursor over the cells it may open and Enter opens the one under it.
TEST_F(Keyboard, TheArmedPickBoxTakesACellByTheArrowsAndEnter) {
    Reach(6);
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    driver.PressKey(Key::F3);
    ASSERT_TRUE(GameState::Current().enablePickBox);
    driver.Frame();
    Cell* first = FocusedCell();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(driver.Find("FocusRing"));

    // The cursor starts on the top row's first hidden cell; Tab keeps it on the board.
    const Vec3 at = first->transform().position();
    for (const LineWord* line : WordRegion::instance->lines)
        for (const Cell* cell : line->cells) {
            if (cell->IsShown() || &cell->MainCell() != cell) continue;
            const Vec3 p = cell->transform().position();
            EXPECT_TRUE(p.y < at.y + 1e-3f && (p.y < at.y - 1e-3f || p.x >= at.x - 1e-3f)) << cell->letter;
        }
    driver.PressKey(Key::Tab);
    EXPECT_EQ(FocusedCell(), first);
    driver.PressKey(Key::Right);
    Cell* next = FocusedCell();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first);
    EXPECT_GT(next->transform().position().x, at.x);

    driver.PressKey(Key::Return);
    driver.Frame();
    EXPECT_TRUE(next->IsShown());
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(GameState::Current().enablePickBox);
    EXPECT_EQ(FocusedCell(), nullptr);
}

// In a level Space and Enter press the control that shows the focus; with
// none shown (at the start, or once letters are typed) Space shuffles and
// Enter sends the word. A dialog opened from a focused control starts
// focused, and closing it gives the focus back; the pointer hides it.
TEST_F(Keyboard, InALevelSpaceAndEnterPressTheFocusedControlElseTheyPlay) {
    Reach(6);
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    const std::string wheel = TextPreview::instance->word;
    driver.PressKey(Key::Space);
    EXPECT_NE(TextPreview::instance->word, wheel);
    EXPECT_EQ(Focused(), nullptr);

    for (int i = 0; i < 10 && FocusedName() != "HintButton"; ++i) driver.PressKey(Key::Tab);
    ASSERT_EQ(FocusedName(), "HintButton");
    const int32_t bulbs = LocalData::instance->totalLocalBulbs;
    const std::string shuffled = TextPreview::instance->word;
    driver.PressKey(Key::Space);
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, bulbs - 1);
    EXPECT_EQ(TextPreview::instance->word, shuffled);

    driver.Type("s");  // letters go to the wheel and put the focus away
    EXPECT_EQ(Focused(), nullptr);
    driver.PressKey(Key::Backspace);

    for (int i = 0; i < 10 && FocusedName() != "PauseButton"; ++i) driver.PressKey(Key::Tab);
    ASSERT_EQ(FocusedName(), "PauseButton");
    driver.PressKey(Key::Return);
    driver.Frame(20);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
    EXPECT_EQ(FocusedName(), "ContinueButton");
    driver.PressKey(Key::Down);
    EXPECT_EQ(FocusedName(), "HowToPlayButton");
    driver.PressKey(Key::Up);
    driver.PressKey(Key::Return);
    driver.Advance(0.5f);
    EXPECT_FALSE(DialogController::AnyShowing());
    EXPECT_EQ(FocusedName(), "PauseButton");

    driver.Tap({5, 640});
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(driver.Find("FocusRing"));
}
