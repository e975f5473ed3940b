// The crossword board: construction and layout, answer checking, hints, the
// pick box and saved level progress, on a board built by the game scene's
// board view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameRun.h"
#include "game/flow/GameState.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraWord.h"
#include "game/rewards/LocalData.h"
#include "game/wheel/Compliment.h"
#include "game/wheel/TextPreview.h"
#include "kit/Toast.h"
#include "scenes/BoardView.h"
#include "scenes/DialogTemplates.h"
#include "scenes/WheelView.h"
#include "ui/DialogController.h"

using namespace engine;

namespace {

// The starting state of a Board; tests name only the fields they change. The default has level and
// unlocked equal, which matters for saving: on a level below the unlocked one the board neither
// reads nor writes the stored progress.
struct Setup {
    int32_t level = 3;
    int32_t unlocked = 3;
    bool rtl = false;
    int32_t bulbs = 2;  // tokens at the start of the scene
    int32_t hands = 2;
    int32_t coins = 10;
};

// Background colours of the word preview, told apart by their red part.
const Color kDefault{0, 0, 0}, kAnswer{0.25f, 0, 0}, kExist{0.5f, 0, 0}, kWrong{0.75f, 0, 0};

// The board part of a game scene with the word preview, the compliment and
// the sound players it calls, and recorders on its hooks.
struct Board {
    // First member, so the fresh state exists before the driver is built and goes away after it.
    GameRun run;  // each board from a fresh state, also within a test
    TestDriver driver;
    GameObject* canvas = nullptr;
    MainController* controller = nullptr;
    WordRegion* region = nullptr;
    Toast* toast = nullptr;
    TextPreview* preview = nullptr;
    Image* previewBackground = nullptr;
    Animator* compliment = nullptr;
    ExtraWord* extraWord = nullptr;  // records the extra words (it has no effects to play)
    // How often the shop was asked for (its counter rises even unshown).
    int ShopOpens() const { return Preferences().GetInt("Shop", 0); }

    // Settings, preferences and balance are stored before any object is created, so the components
    // find them from the start. Calls made after construction, such as SetLevelProgress, still
    // come in time for Load, which is where the lines are built.
    explicit Board(const Setup& s = {}) {
        GameConfig config;
        config.isRightToLeftLanguage = s.rtl;
        ConfigController::Install(config);
        Prefs::SetCurrentLevel(s.level);
        Prefs::SetUnlockedLevel(s.unlocked);
        Preferences().SetInt("onetime", 1);
        Preferences().SetInt("localBulbs", s.bulbs);
        Preferences().SetInt("localHands", s.hands);
        CurrencyController::SetBalance(s.coins);

        Engine& engine = driver.engine();
        {
            // The whole scene is put together inside one scope, which closes before
            // WordRegion::instance is read and the first frame runs.
            ConstructionScope scope;
            canvas = &engine.CreateObject("Canvas");
            canvas->transform.EnableRect();
            canvas->transform.SetSize({720, 1280});
            // World positions are a hundredth of the local ones under this canvas: the step of
            // 118.8 between two cells becomes 1.188 in the layout test.
            canvas->transform.SetLocalScale(0.01f);
            auto& templates = engine.CreateObject("Templates").AddComponent<ObjectTemplates>();
            // The controller's own start-up is not under test: its object stays inactive.
            auto& controllerObject = engine.CreateObject("Controller");
            controllerObject.SetActive(false);
            controller = &controllerObject.AddComponent<MainController>();
            GameObject& dialogRoot = engine.CreateObject("DialogRoot");
            dialogRoot.SetTag(DialogController::kDialogRootTag);
            dialogRoot.AddComponent<DialogController>().baseDialogs = scenes::GameDialogs();
            auto& toastObject = engine.CreateObject("Toast");
            toast = &toastObject.AddComponent<Toast>();
            toast->messageTransform = &toastObject.CreateChild("Message");
            toast->messageTransform->AddComponent<Text>();
            BuildPreview(engine);
            BuildCompliment(engine);
            BuildSceneAudio(engine);
            extraWord = &engine.CreateObject("ExtraWord").AddComponent<ExtraWord>();
            GameSceneContext ctx{engine, *canvas, *controller, templates};
            // Builds the region itself and the buttons that the tests press by name; the preview,
            // compliment, sounds and extra-word handler it calls are in place by then.
            BuildBoardView(ctx);
        }
        region = WordRegion::instance;
        driver.Frame();
    }

    // Gives each outcome a colour of its own, so a test can tell how a word was judged by reading
    // the background back.
    void BuildPreview(Engine& engine) {
        auto& o = engine.CreateObject("Preview");
        preview = &o.AddComponent<TextPreview>();
        preview->backgroundRT = &o.CreateChild("Background");
        previewBackground = &preview->backgroundRT->AddComponent<Image>();
        previewBackground->color = kDefault;
        preview->defaultColor = kDefault;
        preview->answerColor = kAnswer;
        preview->existColor = kExist;
        preview->wrongColor = kWrong;
    }
    // One idle state without transitions is enough: nothing in this animator uses up the "show"
    // trigger, so a test can still find it after the compliment was asked for.
    void BuildCompliment(Engine& engine) {
        auto& o = engine.CreateObject("Compliment");
        auto controller = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        AnimatorState idle;
        idle.name = Compliment::kIdleState;
        layer.states.push_back(idle);
        controller->layers.push_back(layer);
        compliment = &o.AddComponent<Animator>();
        compliment->SetController(controller);
        auto& praise = o.AddComponent<Compliment>();
        praise.anim = compliment;
        praise.sprites = {"great"};
    }

    // Answers and valid words are each given as one text with '|' between the words. The first
    // field of the record is left empty, as the board tests don't need it.
    void Load(const std::string& answers, const std::string& validWords = "") {
        region->Load({"", answers, validWords});
    }
    // at() throws on a wrong index, so a board with fewer lines or cells than expected fails the
    // test instead of reading past the end.
    LineWord& Line(size_t k) { return *region->lines.at(k); }
    Cell& At(size_t line, size_t i) { return *Line(line).cells.at(i); }
    // '1' per revealed cell of each line, as the progress is stored.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const LineWord* line : region->lines) {
            std::string entry;
            for (const Cell* c : line->cells) entry += c->IsShown() ? '1' : '0';
            out.push_back(entry);
        }
        return out;
    }
    std::string ToastText() const { return toast->messageTransform->GetComponent<Text>()->text; }
    int32_t Bulbs() const { return LocalData::instance->totalLocalBulbs; }
    int32_t Hands() const { return LocalData::instance->totalLocalHands; }
    bool Click(const char* button) { return driver.Click(button); }
    // The cast is there because audio() is reached through a non-const driver; the count is only
    // read.
    int Played(const char* clip) const { return const_cast<TestDriver&>(driver).audio().CountOf(clip); }
    // Checks for a running tween on the preview's object, which is how the tests see that a word
    // check has begun to fade the preview out.
    bool PreviewFading() const { return Tween::IsTweening(preview->gameObject()); }
};

using Entries = std::vector<std::string>;

// Asks for more than IsShown(): the letter object and all its parents must be active, and the text
// must be the cell's own letter. The hidden twin of a crossing cell therefore doesn't pass.
bool LetterVisible(const Cell& cell) {
    return cell.letterText->activeInHierarchy() &&
           cell.letterText->GetComponentInChildren<Text>(true)->text == cell.letter;
}

}  // namespace

// ---- Construction and layout -------------------------------------------------

TEST(BoardLayout, LoneThreeLetterWordKeepsItsSizeInTheSmallestPanel) {
    // Cells are 110 wide and 118.8 apart, so three letters take 2 * 118.8 + 110 = 347.6. That is
    // less than the space on offer, and the scale stays at 1 instead of growing to fill it.
    Board b;
    b.Load("CAT");
    ASSERT_EQ(b.region->lines.size(), 1u);
    LineWord& line = b.Line(0);
    EXPECT_EQ(line.gameObject().name(), "LineWord (CAT)");
    EXPECT_EQ(line.numLetters, 3);
    const float expectedX[] = {0, 118.8f, 237.6f};
    for (size_t i = 0; i < 3; ++i) {
        const Cell& cell = b.At(0, i);
        EXPECT_EQ(cell.letter, std::string(1, "CAT"[i]));
        EXPECT_EQ(cell.position, (Position{static_cast<int32_t>(i), 0}));
        EXPECT_NEAR(cell.transform().localPosition().x, expectedX[i], 1e-3);
        EXPECT_EQ(cell.transform().size(), (Vec2{110, 110}));
        EXPECT_NEAR(cell.letterText->GetChild(0)->transform.localScale().x, 1.1f, 1e-6);
        // The letter object starts switched off; revealing the cell is what turns it on.
        EXPECT_FALSE(cell.letterText->activeSelf());
    }
    EXPECT_FLOAT_EQ(b.region->lineWordsTr->transform.localScale().x, 1.0f);
    EXPECT_EQ(b.region->parentTr->transform.size(), (Vec2{600, 450}));
    // Centred on the panel: the middle letter sits on the board centre.
    const Vec3 middle = b.At(0, 1).transform().position();
    const Vec3 centre = b.region->lineWordsTr->transform.position();
    EXPECT_NEAR(middle.x, centre.x, 1e-4);
    EXPECT_NEAR(middle.y, centre.y, 1e-4);
    EXPECT_NEAR(b.At(0, 2).transform().position().x - centre.x, 1.188f, 1e-4);
}

TEST(BoardLayout, FitsTheAvailableBoxWithoutEnlarging) {
    struct Case { const char* word; bool horizontal, rtl; float scale; Vec2 panel; };
    // A seven-letter word is longer than either side allows. Across, it shrinks to 656 / 822.8,
    // about 0.797, and the panel takes the full 720; down, to 600 / 822.8, about 0.729, with a
    // panel 680 high. The other side of the panel stays at 600 or 450, as for the short word.
    const float tall = 6 * 118.8f + 110;  // seven cells: 822.8
    const Case cases[] = {
        {"CAT", true, false, 1, {600, 450}},
        {"LETTERS", true, false, 656 / tall, {720, 450}},  // bounded by the width: 720 - 64
        {"LETTERS", false, false, 600 / tall, {600, 680}},  // bounded by the height of 600
        {"LETTERS", false, true, 600 / tall, {600, 680}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.word) + (c.horizontal ? " across" : " down") + (c.rtl ? " rtl" : "");
        Board b({.rtl = c.rtl});
        // The line is made by hand from the template rather than through Load, so that the case
        // itself can choose the direction of a single word.
        auto& object = Engine::Current().Instantiate(ObjectTemplates::instance->lineWord, b.region->lineWordsTr);
        LineWord& line = *object.GetComponent<LineWord>();
        line.answer = c.word;
        line.crossedWord = {{0, 0}, c.word, c.horizontal};
        line.Build(c.rtl);
        // The line has to be in the region's list before SetLinesPosition, which scales and
        // centres what the list holds.
        b.region->lines.push_back(&line);
        b.region->SetLinesPosition();

        EXPECT_NEAR(b.region->lineWordsTr->transform.localScale().x, c.scale, 1e-5) << name;
        const Vec2 panel = b.region->parentTr->transform.size();
        EXPECT_NEAR(panel.x, c.panel.x, 1e-3) << name;
        EXPECT_NEAR(panel.y, c.panel.y, 1e-3) << name;

        // Letter i steps right, down, or (right-to-left) up.
        const size_t last = line.cells.size() - 1;
        const int32_t n = static_cast<int32_t>(last);
        // For seven letters the last cell is number 6: at (6, 0) across, (0, -6) down, and (0, 6)
        // down in a right-to-left language.
        const Position lastPos = c.horizontal ? Position{n, 0} : Position{0, c.rtl ? n : -n};
        EXPECT_EQ(line.cells[last]->position, lastPos) << name;
        const Vec3 lastLocal = line.cells[last]->transform().localPosition();
        EXPECT_NEAR(lastLocal.x, lastPos.x * 118.8f, 1e-3) << name;
        EXPECT_NEAR(lastLocal.y, lastPos.y * 118.8f, 1e-3) << name;
        // Centred: the first and last letters lie symmetric about the board centre.
        const Vec3 centre = b.region->lineWordsTr->transform.position();
        const Vec3 first = line.cells[0]->transform().position(), end = line.cells[last]->transform().position();
        // The middle of the two end cells must be the board's centre. This works for any length
        // and direction, where checking a middle letter needs an odd count.
        EXPECT_NEAR((first.x + end.x) / 2, centre.x, 1e-4) << name;
        EXPECT_NEAR((first.y + end.y) / 2, centre.y, 1e-4) << name;
    }
}

TEST(BoardLayout, CrossingCellsShareOneState) {
    Board b;
    b.Load("CAT|ACT");  // ACT runs down from CAT's A
    ASSERT_EQ(b.region->lines.size(), 2u);
    // Both lines have a cell object for the shared A. The one of the line built first is
    // registered in mainCells and stays active; the other is switched off, so the letter isn't
    // drawn twice.
    Cell& mainA = b.At(0, 1);
    Cell& hiddenA = b.At(1, 0);
    EXPECT_EQ(hiddenA.position, mainA.position);
    EXPECT_EQ(GameState::Current().mainCells.at(mainA.position), &mainA);
    EXPECT_TRUE(mainA.gameObject().activeSelf());
    EXPECT_FALSE(hiddenA.gameObject().activeSelf());

    // Revealing has to work from either side. Clearing the flag on the main cell alone resets
    // both, so the second pass starts from a hidden letter again.
    for (Cell* revealed : {&hiddenA, &mainA}) {
        mainA._isShown = false;
        revealed->ShowAnswer();
        EXPECT_TRUE(mainA.IsShown());
        EXPECT_TRUE(hiddenA.IsShown());
        EXPECT_TRUE(mainA.letterText->activeInHierarchy());
    }
}

TEST(BoardLayout, AccentedAnswerHasOneCellPerLetter) {
    Board b;
    // The words are given in lower case and stored in upper case. In UTF-8 the first one takes 5
    // bytes for 3 letters, so counting bytes would build too many cells and shift the crossing.
    b.Load("\xC3\xA9t\xC3\xA9|t\xC3\xA9s");  // été, tés
    ASSERT_EQ(b.region->lines.size(), 2u);
    EXPECT_EQ(b.Line(0).answer, "\xC3\x89T\xC3\x89");
    EXPECT_EQ(b.Line(0).numLetters, 3);
    ASSERT_EQ(b.Line(0).cells.size(), 3u);
    const char* letters[] = {"\xC3\x89", "T", "\xC3\x89"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b.At(0, i).letter, letters[i]);
    EXPECT_EQ(b.At(1, 0).position, b.At(0, 1).position);  // TÉS crosses at the T
    b.At(0, 0).ShowAnswer();
    // The cell was revealed directly and not through an answer or a hint, so the check is run by
    // hand; afterwards the stored progress shows the one letter as "100".
    b.region->CheckGameComplete();
    EXPECT_TRUE(LetterVisible(b.At(0, 0)));
    EXPECT_EQ(b.At(0, 0).letterText->GetComponentInChildren<Text>(true)->text, "\xC3\x89");
    EXPECT_EQ(Prefs::LevelProgress(), (Entries{"100", "000"}));
}

TEST(BoardLayout, RevealedLetterGrowsFromNothingToFullSize) {
    Board b;
    b.Load("CAT|ACT");
    Cell& cell = b.At(0, 0);
    cell.ShowAnswer();
    // The size is read before any time has passed: the letter is switched on at scale 0, and the
    // animation has to bring it to 1 within the 0.6 s that follow.
    EXPECT_EQ(cell.letterText->transform.localScale().x, 0.0f);
    b.driver.Advance(0.1f);
    const float midway = cell.letterText->transform.localScale().x;
    EXPECT_GT(midway, 0.0f);
    b.driver.Advance(0.5f);
    EXPECT_FLOAT_EQ(cell.letterText->transform.localScale().x, 1.0f);
    EXPECT_TRUE(LetterVisible(cell));
}

// ---- Answer check -------------------------------------------------------------

TEST(AnswerCheck, OutcomeByWord) {
    // CAT and ACT cross at the A, so solving ACT also reveals the middle of CAT, giving "010" and
    // "111". Solving CAT likewise gives "111" and "100".
    struct Case {
        const char* name;
        const char* answers;
        const char* validWords;
        const char* formed;
        bool preShowFirstLine;
        Entries shown;       // board afterwards
        Color preview;       // background of the word preview
        int matchSounds;
        Entries extraWords;  // handed to the extra-words handler
    };
    // An answer on the board wins first, then the valid words. Those are compared in lower case:
    // "CATS" matches a listed "cats" but not a listed "CATS". DOG shares no letter with CAT, so it
    // gets no line and counts only if it is listed as a valid word.
    const Case cases[] = {
        {"new answer", "CAT|ACT", "", "ACT", false, {"010", "111"}, kAnswer, 1, {}},
        {"new answer, any case", "CAT|ACT", "", "act", false, {"010", "111"}, kAnswer, 1, {}},
        {"already shown", "CAT|ACT", "", "CAT", true, {"111", "100"}, kExist, 0, {}},
        {"valid extra word", "CAT|ACT", "cats|tac", "CATS", false, {"000", "000"}, kDefault, 0, {"CATS"}},
        {"listed upper case only", "CAT|ACT", "CATS", "CATS", false, {"000", "000"}, kWrong, 0, {}},
        {"wrong word", "CAT|ACT", "cats", "TAC", false, {"000", "000"}, kWrong, 0, {}},
        {"empty text", "CAT|ACT", "cats", "", false, {"000", "000"}, kWrong, 0, {}},
        {"answer left off the board, listed", "CAT|DOG", "dog", "DOG", false, {"000"}, kDefault, 0, {"DOG"}},
        {"answer left off the board, unlisted", "CAT|DOG", "", "DOG", false, {"000"}, kWrong, 0, {}},
        // été and tés (TÉS runs down from ÉTÉ's T); letters are code points.
        {"accented answer", "\xC3\xA9t\xC3\xA9|t\xC3\xA9s", "", "\xC3\x89T\xC3\x89", false, {"111", "100"},
         kAnswer, 1, {}},
        {"accented answer, formed in lower case", "\xC3\xA9t\xC3\xA9|t\xC3\xA9s", "", "t\xC3\xA9s", false,
         {"010", "111"}, kAnswer, 1, {}},
        {"accented extra word", "\xC3\xA9t\xC3\xA9|t\xC3\xA9s", "s\xC3\xA9t", "S\xC3\x89T", false,
         {"000", "000"}, kDefault, 0, {"S\xC3\x89T"}},
        {"letters sharing a first byte differ", "\xC3\xA9t\xC3\xA9|t\xC3\xA9s", "", "\xC3\x8AT\xC3\x8A", false,
         {"000", "000"}, kWrong, 0, {}},
    };
    for (const auto& c : cases) {
        Board b;
        b.Load(c.answers, c.validWords);
        if (c.preShowFirstLine) {
            // Solving the line once and waiting half a second ends its animation. A second reveal
            // would then show as a scale below 1.
            b.region->CheckAnswer(b.Line(0).answer);
            b.driver.Advance(0.5f);
        }
        // The line solved in advance has played the sound already, so only the difference belongs
        // to the word under test.
        const int soundsBefore = b.Played("found_word");
        // Solving in advance also coloured the preview. Without this reset, the colour read below
        // could be left over from that word.
        b.previewBackground->color = kDefault;
        b.region->CheckAnswer(c.formed);
        EXPECT_EQ(b.Shown(), c.shown) << c.name;
        // The stored progress must equal the board after every outcome, including wrong words,
        // where all entries are zeros.
        EXPECT_EQ(Prefs::LevelProgress(), c.shown) << c.name;
        EXPECT_EQ(b.previewBackground->color, c.preview) << c.name;
        EXPECT_TRUE(b.PreviewFading()) << c.name;
        EXPECT_EQ(b.Played("found_word") - soundsBefore, c.matchSounds) << c.name;
        EXPECT_EQ(b.extraWord->extraWords, c.extraWords) << c.name;
        // An answer already shown is not revealed again.
        if (c.preShowFirstLine) {
            // Read without advancing time, as a letter revealed again would stand at 0 here.
            EXPECT_FLOAT_EQ(b.At(0, 0).letterText->transform.localScale().x, 1.0f) << c.name;
        }
    }
}

TEST(AnswerCheck, TutorialAcceptsTheThenHeOnly) {
    // Level 0 enforces an order: HE is ignored until THE has been found. The ignored word changes
    // neither the board nor the preview colour and plays no sound, but the preview still fades.
    Board b({.level = 0, .unlocked = 0});
    b.Load("THE|HE");
    ASSERT_EQ(b.region->lines.size(), 2u);
    // The order in which the board places its lines isn't assumed; the index of each word is
    // looked up.
    const size_t he = b.Line(0).answer == "HE" ? 0 : 1;
    const size_t the = 1 - he;

    b.region->CheckAnswer("HE");
    EXPECT_FALSE(b.Line(he).IsShown());
    EXPECT_FALSE(b.region->isFirstWordCompleted);
    EXPECT_EQ(b.previewBackground->color, kDefault);  // ignored: no colour
    EXPECT_EQ(b.Played("found_word"), 0);
    EXPECT_TRUE(b.PreviewFading());

    b.region->CheckAnswer("THE");
    EXPECT_TRUE(b.Line(the).IsShown());
    EXPECT_TRUE(b.region->isFirstWordCompleted);
    // THE reveals at most the letter it shares with HE, so the second word is still open and the
    // level isn't complete yet.
    EXPECT_FALSE(b.Line(he).IsShown());
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 0);

    b.region->CheckAnswer("HE");
    EXPECT_TRUE(b.Line(he).IsShown());
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 1);
}

// ---- Completion ---------------------------------------------------------------

TEST(Completion, LastRevealStoresCompleteAndKeepsTheSolvedBoard) {
    Board b;
    b.Load("CAT|ACT");
    // The first answer stores progress but leaves two letters of ACT hidden, so nothing is
    // complete. Only the second one may set the flag.
    b.region->CheckAnswer("CAT");
    EXPECT_TRUE(CPrefStore::HasKey("level_progress"));
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 0);
    EXPECT_FALSE(b.controller->isGameComplete);

    b.region->CheckAnswer("ACT");
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 1);
    // Completion itself doesn't clear the entries, so loading the level again at this point would
    // find a solved board.
    EXPECT_EQ(Prefs::LevelProgress(), (Entries{"111", "111"}));  // dropped by the unlock
    EXPECT_TRUE(b.controller->isGameComplete);
}

TEST(Completion, ComplimentOnlyForBoardsOfMoreThanFiveLines) {
    // The two boards differ by one word, RATE, and so sit on both sides of the limit: five lines
    // give no compliment, six do.
    struct Case { const char* answers; size_t lines; bool compliment; };
    const Case cases[] = {
        {"STAIR|TRAIN|SATIN|RAIN|TEAR", 5, false},
        {"STAIR|TRAIN|SATIN|RAIN|TEAR|RATE", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        Board b;
        b.Load(c.answers);
        // Words that find no crossing are left off the board, so the number of lines is checked
        // before it is relied on.
        ASSERT_EQ(b.region->lines.size(), c.lines);
        for (size_t k = 0; k < c.lines; ++k) {
            // Checked before each answer, the last included, so the trigger can only come from the
            // word that finishes the board.
            EXPECT_FALSE(b.compliment->HasTrigger("show")) << c.lines;
            b.region->CheckAnswer(b.Line(k).answer);
        }
        EXPECT_EQ(b.compliment->HasTrigger("show"), c.compliment) << c.lines;
        EXPECT_EQ(Preferences().GetInt("levelComplete"), 1) << c.lines;
    }
}

TEST(Completion, BoardOfAlreadyRevealedLinesCompletesWhenLoaded) {
    Board b;
    Prefs::SetLevelProgress(Entries{"111", "111"});
    // The words have to be stored along with the entries; entries without them are not restored,
    // and the board would load empty.
    Prefs::SetLevelProgressWords("CAT|ACT");
    b.Load("CAT|ACT");
    // No answer is given in this test: loading alone must notice that nothing is left to find.
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 1);
    EXPECT_TRUE(b.controller->isGameComplete);
}

TEST(Completion, ABoardSolvedBeforeAStopIsNotPraisedAgainWhenLoaded) {
    const char* answers = "STAIR|TRAIN|SATIN|RAIN|TEAR|RATE";
    Entries solved;
    std::string words;
    {
        // A first board only serves to learn how these words are laid out: one entry of ones per
        // line, as long as the line, and the words text that belongs to it. Both are copied out,
        // because the second Board starts from a fresh store.
        Board first;
        first.Load(answers);
        for (const LineWord* line : first.region->lines) solved.push_back(std::string(line->cells.size(), '1'));
        words = Prefs::LevelProgressWords();
    }
    Board b;
    Prefs::SetLevelProgress(solved);
    Prefs::SetLevelProgressWords(words);
    b.Load(answers);
    // Six lines would earn a compliment if solved by hand, so its absence below comes from the
    // board having been restored.
    ASSERT_EQ(b.region->lines.size(), 6u);
    EXPECT_TRUE(b.controller->isGameComplete);
    EXPECT_FALSE(b.compliment->HasTrigger("show"));
}

// ---- Hints --------------------------------------------------------------------

TEST(Hint, BulbsFirstThenTheShop) {
    Board b({.bulbs = 2, .coins = 0});
    b.Load("CAT|ACT");
    // The first press opens the C of CAT and the second the A, which ACT shares; two bulbs
    // therefore show three ones, "110" and "100".
    b.Click("HintButton");
    b.Click("HintButton");
    EXPECT_EQ(b.Shown(), (Entries{"110", "100"}));
    EXPECT_EQ(b.Bulbs(), 0);
    // The count is kept both in LocalData and in the store, and both must go down.
    EXPECT_EQ(Preferences().GetInt("localBulbs"), 0);
    EXPECT_EQ(Prefs::GetNumHint(3), 2);
    EXPECT_EQ(Prefs::LevelProgress(), (Entries{"110", "100"}));
    EXPECT_EQ(b.ShopOpens(), 0);

    // With neither bulbs nor coins the press opens the shop instead. Board, hint count and balance
    // stay as they were, yet the click is still heard.
    b.Click("HintButton");
    EXPECT_EQ(b.ShopOpens(), 1);
    EXPECT_EQ(b.Shown(), (Entries{"110", "100"}));
    EXPECT_EQ(b.Played("button_click"), 3);  // every press
    EXPECT_EQ(Prefs::GetNumHint(3), 2);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST(Hint, PaidWithCoinsWithoutBulbs) {
    // A hint costs 3 coins when there are no bulbs: 4 leaves 1, which is too little for the next
    // press.
    Board b({.bulbs = 0, .coins = 4});
    b.Load("CAT|ACT");
    auto* effect = LocalData::instance->deductionAnim;
    b.Click("HintButton");
    EXPECT_EQ(b.Shown(), (Entries{"100", "000"}));
    EXPECT_EQ(CurrencyController::GetBalance(), 1);
    EXPECT_EQ(LocalData::instance->txtDeduction->text, "-3");
    EXPECT_TRUE(effect->GetBool("deductBulb"));
    EXPECT_EQ(Prefs::GetNumHint(3), 1);

    b.Click("HintButton");  // 1 coin left: the shop
    EXPECT_EQ(b.ShopOpens(), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), 1);
}

TEST(Hint, SpendsNothingWhenEveryLineIsShown) {
    // Runs once with a bulb and once with coins only, so neither way of paying may charge for a
    // hint that has nothing left to open.
    for (int32_t bulbs : {1, 0}) {
        Board b({.bulbs = bulbs, .coins = 10});
        b.Load("CAT");
        b.region->CheckAnswer("CAT");
        b.Click("HintButton");
        EXPECT_EQ(b.Bulbs(), bulbs);
        EXPECT_EQ(CurrencyController::GetBalance(), 10);
        EXPECT_EQ(Prefs::GetNumHint(3), 0);
    }
}

TEST(Hint, SkipsCellsThatACrossingRevealed) {
    Board b;
    b.Load("CAT|ACT");
    // After CAT is revealed the next line in turn is ACT with its A showing. The hint passes over
    // that cell and opens the C, giving "110"; opening the A again would waste it.
    b.Line(0).ShowAnswer();  // also reveals ACT's first letter
    b.region->HintClick();
    EXPECT_EQ(b.Shown(), (Entries{"111", "110"}));
}

TEST(Hint, RevealsFromTheReadingStart) {
    struct Case { bool rtl; Entries first, second; };
    // Right-to-left words keep their cells in the same order, but hints start from the last one:
    // "001", then "011", against "100" and "110" otherwise.
    const Case cases[] = {{false, {"100"}, {"110"}}, {true, {"001"}, {"011"}}};
    for (const auto& c : cases) {
        Board b({.rtl = c.rtl});
        b.Load("CAT");
        b.region->HintClick();
        EXPECT_EQ(b.Shown(), c.first) << c.rtl;
        b.region->HintClick();
        EXPECT_EQ(b.Shown(), c.second) << c.rtl;
    }
}

// ---- Pick box -----------------------------------------------------------------

TEST(PickBox, SecondPressWhileArmed) {
    // Arming costs 5 coins when there are no hands, so 10 becomes 5. The level decides what a
    // second press does: on level 3 it shows the toast and charges nothing, on level 0 it charges
    // again and leaves 0.
    struct Case { int32_t level; int32_t coinsLeft; const char* toast; };
    const Case cases[] = {{3, 5, ToastText::kTapOnABox}, {0, 0, ""}};
    for (const auto& c : cases) {
        Board b({.level = c.level, .unlocked = c.level, .hands = 0, .coins = 10});
        b.Load("CAT|ACT");
        b.Click("PickBoxButton");
        EXPECT_TRUE(GameState::Current().enablePickBox) << c.level;
        EXPECT_EQ(CurrencyController::GetBalance(), 5) << c.level;
        EXPECT_EQ(LocalData::instance->txtDeductionBulb->text, "-5") << c.level;
        EXPECT_TRUE(LocalData::instance->deductionHands->GetBool("deductHand")) << c.level;

        b.Click("PickBoxButton");
        EXPECT_EQ(CurrencyController::GetBalance(), c.coinsLeft) << c.level;
        EXPECT_EQ(b.ToastText(), c.toast) << c.level;
        // The box stays armed through the second press on both levels, and neither press opens the
        // shop or plays the button sound.
        EXPECT_TRUE(GameState::Current().enablePickBox) << c.level;
        EXPECT_EQ(b.ShopOpens(), 0) << c.level;
        EXPECT_EQ(b.Played("button_click"), 0) << c.level;
    }
}

TEST(PickBox, HandsFirstThenCoinsThenTheShop) {
    // One hand and the price of one use in coins give three different presses: the hand goes first
    // with the 5 coins untouched, then the coins, then the shop opens and nothing is armed.
    Board b({.hands = 1, .coins = 5});
    b.Load("CAT|ACT");
    b.Click("PickBoxButton");
    EXPECT_EQ(b.Hands(), 0);
    EXPECT_EQ(Preferences().GetInt("localHands"), 0);
    EXPECT_EQ(CurrencyController::GetBalance(), 5);
    // Switched off by hand, because a press while armed takes a different path and would not reach
    // the payment.
    GameState::Current().enablePickBox = false;

    b.Click("PickBoxButton");
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    GameState::Current().enablePickBox = false;

    b.Click("PickBoxButton");
    EXPECT_EQ(b.ShopOpens(), 1);
    EXPECT_FALSE(GameState::Current().enablePickBox);
}

TEST(PickBox, TapOpensOnlyAHiddenCellWhileArmed) {
    Board b;
    b.Load("CAT|ACT");
    // Goes through the cell's own Button, as a player's tap would, and not through a method of the
    // region.
    auto tap = [&](size_t line, size_t i) { b.At(line, i).gameObject().GetComponent<Button>()->Click(); };

    tap(0, 0);  // not armed
    EXPECT_EQ(b.Shown(), (Entries{"000", "000"}));

    // Pays with one of the two hands that a Setup starts with.
    b.region->PickBoxClick();
    b.At(0, 2).ShowAnswer();
    // A tap on an open letter must not use up what was paid for, so the box has to remain armed
    // until a hidden cell is chosen.
    tap(0, 2);  // already revealed: still armed
    EXPECT_TRUE(GameState::Current().enablePickBox);
    EXPECT_EQ(b.Shown(), (Entries{"001", "000"}));

    // The T of ACT is hidden and lies on no crossing, so only its own entry changes. The same tap
    // disarms the box and saves the board.
    tap(1, 2);
    EXPECT_FALSE(GameState::Current().enablePickBox);
    EXPECT_EQ(b.Shown(), (Entries{"001", "001"}));
    EXPECT_EQ(Prefs::LevelProgress(), (Entries{"001", "001"}));
}

// ---- Saved progress -----------------------------------------------------------

TEST(LevelProgress, StoredInTheTextListFormat) {
    // The exact stored text is compared, so any change to the stored form shows up here. The
    // entries "111" and "100" stand run together after the bar.
    Board b;
    b.Load("CAT|ACT");
    b.region->CheckAnswer("CAT");
    EXPECT_EQ(Preferences().GetString("level_progress"), "AwMD|111100");
}

// Progress restores only on the words it was saved on: a level whose record
// changed between versions starts afresh even where its board keeps the shape.
TEST(LevelProgress, RestoresFittingEntriesAtOnceAndDropsOthers) {
    // Restoring is all or nothing. The number of entries must match the lines and each length its
    // line, and the words must be the same. With "111" and "10" even the good first entry is
    // dropped.
    struct Case { const char* name; Entries stored; const char* words; Entries shown; };
    // Only the character '1' reveals a cell; anything else counts as hidden but still takes a
    // place. The accented case has 4 bytes and 3 code points, so it fits a line of three cells.
    const Case cases[] = {
        {"fits", {"111", "100"}, "CAT|ACT", {"111", "100"}},
        {"other characters stay hidden", {"1x1", "000"}, "CAT|ACT", {"101", "000"}},
        {"a character is a code point", {"1\xC3\xA9" "1", "000"}, "CAT|ACT", {"101", "000"}},
        {"one entry too short", {"111", "10"}, "CAT|ACT", {"000", "000"}},
        {"too few entries", {"111"}, "CAT|ACT", {"000", "000"}},
        {"too many entries", {"111", "100", "1"}, "CAT|ACT", {"000", "000"}},
        {"saved on other words of the same shape", {"111", "100"}, "DOG|GOD", {"000", "000"}},
        {"saved without its words", {"111", "100"}, nullptr, {"000", "000"}},
    };
    for (const auto& c : cases) {
        Board b;
        Prefs::SetLevelProgress(c.stored);
        // A null pointer leaves the words unset, which is not the same as storing other words.
        if (c.words) Prefs::SetLevelProgressWords(c.words);
        b.Load("CAT|ACT");
        EXPECT_EQ(b.Shown(), c.shown) << c.name;
        // The board saves itself once loaded: a misfit is replaced.
        EXPECT_EQ(Prefs::LevelProgress(), c.shown) << c.name;
        // The words are written along with the entries, so a board that started afresh can be
        // restored next time.
        EXPECT_EQ(Prefs::LevelProgressWords(), "CAT|ACT") << c.name;
        for (size_t i = 0; i < 3; ++i) {
            const Cell& cell = b.At(0, i);
            // No time is advanced after Load, so restored letters must be visible and at full size
            // at once, without the growing that a newly found letter goes through.
            EXPECT_EQ(LetterVisible(cell), c.shown[0][i] == '1') << c.name << " " << i;
            if (cell.IsShown()) {
                EXPECT_FLOAT_EQ(cell.letterText->transform.localScale().x, 1.0f) << c.name;
            }
        }
    }
}

TEST(LevelProgress, UntouchedWhileReplayingAnEarlierLevel) {
    // Level 2 is below the unlocked 5, so the stored entries don't belong to this board. They
    // would fit its shape, yet none of them may show.
    Board b({.level = 2, .unlocked = 5});
    const Entries saved{"111", "100"};
    Prefs::SetLevelProgress(saved);
    b.Load("CAT|ACT");
    EXPECT_EQ(b.Shown(), (Entries{"000", "000"}));
    // A hint and both answers cover the ways this test changes the board. None may overwrite the
    // saved entries, even though solving the board still counts as completing the level.
    b.region->HintClick();
    b.region->CheckAnswer("CAT");
    b.region->CheckAnswer("ACT");
    EXPECT_EQ(Prefs::LevelProgress(), saved);
    EXPECT_EQ(Preferences().GetInt("levelComplete"), 1);
}

TEST(LevelProgress, MisfitOnAnEarlierLevelIsNotDeleted) {
    Board b({.level = 2, .unlocked = 5});
    // A single entry of one character can't fit two lines of three. On the newest level it would
    // be replaced on loading; here it has to survive.
    Prefs::SetLevelProgress(Entries{"1"});
    b.Load("CAT|ACT");
    EXPECT_EQ(Prefs::LevelProgress(), Entries{"1"});
}
