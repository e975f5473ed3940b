// The letter wheel, the drag input with its line, and the word preview, on
// a headless scene built the way the game builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "game/wheel/Tutorail.h"
#include "scenes/WheelView.h"

using namespace engine;

namespace {

using Order = std::vector<int32_t>;
constexpr int kScene = 2;
constexpr float kPixelsPerUnit = 100;  // 1280 pixels show 12.8 world units
const Vec2 kScreenCentre{360, 640};    // world origin

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class WheelTest : public ::testing::Test {
protected:
    void TearDown() override { driver.reset(); }

    // Boots a scene with the wheel and loads a level of these letters; a
    // given order is stored first.
    void Load(const std::string& word, int32_t level = 5, const Order& stored = {}) {
        Prefs::SetCurrentLevel(level);
        if (!stored.empty()) Prefs::SetPanWordIndexes(level, stored);
        driver.reset();  // one engine at a time
        driver = std::make_unique<TestDriver>([](Engine& e) {
            e.RegisterScene(kScene, "Game", [](Engine& e) {
                e.CreateObject("Main Camera").AddComponent<Camera>();
                GameObject& canvas = e.CreateObject("Canvas");
                canvas.transform.EnableRect();
                canvas.transform.SetSize({720, 1280});
                canvas.transform.SetLocalScale(0.01f);
                BuildWheelView(canvas, e.CreateObject("Templates").AddComponent<ObjectTemplates>());
            });
        });
        driver->Boot(kScene);
        drawer().checkAnswer = [this](const std::string& w) { submitted.push_back(w); };
        pan().Load(GameLevel{word, "", ""});
        driver->Frame();  // the letters take their places
    }

    Pan& pan() { return *Pan::instance; }
    LineDrawer& drawer() { return *LineDrawer::instance; }
    TextPreview& preview() { return *TextPreview::instance; }
    Vec3 Place(int k) { return pan().PlacePositions()[static_cast<size_t>(k)]; }
    void Press(int place) { driver->PressWorld(Place(place)); }
    void Move(int place) { driver->MoveToWorld(Place(place)); }
    float PreviewAlpha() { return preview().content->GetComponent<CanvasGroup>()->alpha; }
    Color PreviewColour() { return preview().backgroundRT->GetComponent<Image>()->color; }
    const std::vector<Vec3>& Line() { return drawer().lineRenderer->positions; }

    std::unique_ptr<TestDriver> driver;
    std::vector<std::string> submitted;
};

TEST_F(WheelTest, DragSelectsPlacesAndTakesBackOnlyTheLastOne) {
    struct Case { Order path; Order selection; const char* word; };
    const Case cases[] = {
        {{0, 1, 2, 1}, {0, 1}, "AB"},      // back to the next-to-last letter
        {{0, 1, 2, 0}, {0, 1, 2}, "ABC"},  // an older letter changes nothing
        {{0, 1, 0, 1}, {0, 1}, "AB"},      // taken back, then taken again
        {{0, 0, 3}, {0, 3}, "AD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Load("ABCD", 5, {0, 1, 2, 3});
        Press(c.path[0]);
        for (size_t i = 1; i < c.path.size(); ++i) Move(c.path[i]);
        EXPECT_EQ(drawer().currentIndexes, c.selection) << c.word;
        EXPECT_EQ(preview().GetText(), c.word);
        driver->Release();
        EXPECT_EQ(submitted, std::vector<std::string>{c.word});
        EXPECT_TRUE(drawer().currentIndexes.empty());
        EXPECT_EQ(drawer().lineRenderer->positionCount(), 0);
        submitted.clear();
    }
}

TEST_F(WheelTest, HitRadiusIsStrictlyLessThanPointThreeFive) {
    struct Case { float distance; bool selected; };
    for (const Case c : {Case{0.35f, false}, Case{0.3499f, true}}) {
        Load("ABCD");
        // One place on the wheel's disc, on a whole pixel straight above the centre.
        const Vec2 onDisc{kScreenCentre.x, std::round(driver->ToScreen(Place(0)).y)};
        const Vec3 place = Camera::main()->ScreenToWorldPoint(onDisc);
        drawer().letterPositions = std::make_shared<std::vector<Vec3>>(std::vector<Vec3>{place});
        driver->Press({onDisc.x + c.distance * kPixelsPerUnit, onDisc.y});
        EXPECT_EQ(drawer().currentIndexes.size(), c.selected ? 1u : 0u) << c.distance;
        driver->Release();
    }
}

TEST(LineDrawerNearest, LowestIndexWinsTies) {
    struct Case { std::vector<Vec3> letters; Vec3 point; int32_t nearest; };
    const Case cases[] = {
        {{}, {0, 0}, -1},
        {{{1, 0}, {-1, 0}}, {0, 0}, 0},
        {{{3, 0}, {0, 1}, {1, 0}, {0, -1}}, {0, 0}, 1},
        {{{0, 2}, {0, 1}}, {0, 0}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(LineDrawer::GetNearestPosition(c.point, c.letters), c.nearest);
}

TEST_F(WheelTest, LineRunsToTheFingerOnlyWhenItIsLoose) {
    Load("ABCD");
    const Vec3 nearFirst = Place(0) + Vec3(0.2f, 0, 0);
    Press(0);
    driver->MoveToWorld(nearFirst);
    ASSERT_EQ(Line().size(), 32u);  // (2 + 2) * 8
    ExpectNear(Line().back(), nearFirst);

    Move(1);
    driver->MoveToWorld(Place(1) + Vec3(0.1f, 0, 0));
    ASSERT_EQ(Line().size(), 32u);
    ExpectNear(Line().back(), Place(1));

    const Vec3 loose = Place(1) + Vec3(0.5f, 0, 0);
    driver->MoveToWorld(loose);
    ASSERT_EQ(Line().size(), 40u);
    ExpectNear(Line().back(), loose);
}

// Typing spells through the drag's own steps: the same selection, preview,
// line and submission; a letter that is twice on the wheel takes its
// copies in place order.
TEST_F(WheelTest, TypingSpellsOnTheWheelAsADragDoes) {
    Load("TOOL", 5, {0, 1, 2, 3});  // places T, O, O, L
    driver->Type("lo");
    EXPECT_TRUE(drawer().isDragging);
    EXPECT_EQ(drawer().currentIndexes, (Order{3, 1}));
    EXPECT_EQ(preview().GetText(), "LO");
    EXPECT_TRUE(preview().content->activeSelf());
    EXPECT_EQ(PreviewColour(), preview().defaultColor);
    ASSERT_FALSE(Line().empty());
    ExpectNear(Line().back(), Place(1));  // the line ends at the last letter

    driver->Type("O");  // the second O, upper case as well
    driver->Type("ox");  // a third O and a letter not on the wheel change nothing
    EXPECT_EQ(drawer().currentIndexes, (Order{3, 1, 2}));
    driver->PressKey(Key::Backspace);
    EXPECT_EQ(preview().GetText(), "LO");
    driver->Type("ot");
    EXPECT_EQ(preview().GetText(), "LOOT");
    EXPECT_TRUE(submitted.empty());
    driver->PressKey(Key::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"LOOT"});
    EXPECT_FALSE(drawer().isDragging);
    EXPECT_TRUE(drawer().currentIndexes.empty());
    EXPECT_EQ(drawer().lineRenderer->positionCount(), 0);

    // Enter with nothing typed, and after Backspace took every letter back,
    // submits nothing; the emptied word has gone quietly.
    submitted.clear();
    driver->PressKey(Key::Return);
    driver->Type("t");
    driver->PressKey(Key::Backspace);
    EXPECT_FALSE(drawer().isDragging);
    driver->PressKey(Key::Return);
    EXPECT_TRUE(submitted.empty());

    // A press goes on with a typed word, and the release submits it.
    driver->Type("LO");
    Press(1);
    EXPECT_EQ(preview().GetText(), "LO");
    Move(0);
    driver->Release();
    EXPECT_EQ(submitted, std::vector<std::string>{"LOT"});

    // Dropped (the back key): nothing is submitted and the preview fades.
    driver->Type("TO");
    EXPECT_TRUE(drawer().CancelWord());
    EXPECT_FALSE(drawer().CancelWord());
    driver->Advance(0.5f);
    EXPECT_FLOAT_EQ(PreviewAlpha(), 0);
    EXPECT_EQ(submitted, std::vector<std::string>{"LOT"});
}

// Taps spell without dragging: a tapped letter joins the word, which waits
// with its line ending at the last letter; the last letter tapped again
// submits, an earlier one takes the word back to it.
TEST_F(WheelTest, TappedLettersMakeAWordThatTheLastOneSubmits) {
    struct Case { Order taps; Order waiting; const char* submitted; };
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 2}, nullptr},
        {{0, 1, 2, 2}, {}, "ABC"},
        {{0, 1, 2, 0}, {0}, nullptr},  // back to an older letter
        {{0, 1, 2, 1}, {0, 1}, nullptr},
        {{3, 3}, {}, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps));
        Load("ABCD", 5, {0, 1, 2, 3});
        submitted.clear();
        for (int32_t place : c.taps) {
            Press(place);
            driver->Release();
        }
        EXPECT_EQ(drawer().currentIndexes, c.waiting);
        EXPECT_EQ(drawer().wordInProgress(), !c.waiting.empty());
        EXPECT_EQ(submitted, c.submitted ? std::vector<std::string>{c.submitted} : std::vector<std::string>{});
        if (c.waiting.empty()) continue;
        EXPECT_EQ(preview().GetText(), std::string("ABCD").substr(0, c.waiting.size()));
        EXPECT_TRUE(preview().content->activeSelf());
        driver->Frame();
        ASSERT_FALSE(Line().empty());
        ExpectNear(Line().back(), Place(c.waiting.back()));
    }
}

// A drag goes on with a tapped word; a press beside the letters or off the
// wheel drops it unsubmitted.
TEST_F(WheelTest, ADragFinishesATappedWordAndAPressElsewhereDropsIt) {
    Load("ABCD", 5, {0, 1, 2, 3});
    Press(0);
    driver->Release();
    Press(1);
    driver->Release();
    Press(1);
    EXPECT_EQ(preview().GetText(), "AB");
    Move(2);
    Move(3);
    driver->Release();
    EXPECT_EQ(submitted, std::vector<std::string>{"ABCD"});

    const Vec3 besideTheLetters = (Place(0) + Place(1)) * 0.5f;  // on the disc, clear of letters and centre
    for (Vec2 screen : {driver->ToScreen(besideTheLetters), Vec2{5, 5}}) {
        Press(2);
        driver->Release();
        ASSERT_EQ(drawer().currentIndexes, (Order{2}));
        driver->Press(screen);
        driver->Release();
        EXPECT_TRUE(drawer().currentIndexes.empty());
        EXPECT_FALSE(drawer().wordInProgress());
        driver->Advance(0.5f);
        EXPECT_FLOAT_EQ(PreviewAlpha(), 0);
    }
    EXPECT_EQ(submitted, std::vector<std::string>{"ABCD"});
}

TEST_F(WheelTest, TypingTakesAccentedLettersAndWaitsWhileTheFingerIsDown) {
    Load("ÉTÉ", 5, {0, 1, 2});
    driver->Type("été");
    EXPECT_EQ(preview().GetText(), "ÉTÉ");
    driver->PressKey(Key::Return);
    Press(1);
    driver->Type("É");  // the finger spells, the keyboard waits
    driver->Release();
    Press(1);  // a tap on the last letter again submits
    driver->Release();
    EXPECT_EQ(submitted, (std::vector<std::string>{"ÉTÉ", "T"}));
}

TEST_F(WheelTest, SevenLettersAndTheFingerGiveEightyLinePoints) {
    Load("ABCDEFG");
    Press(0);
    for (int k = 1; k < 7; ++k) Move(k);
    const Vec3 centre = pan().centerPoint->transform.position();
    driver->MoveToWorld(centre);
    EXPECT_EQ(drawer().currentIndexes.size(), 7u);
    ASSERT_EQ(Line().size(), 80u);
    ExpectNear(Line().back(), centre);
}

TEST_F(WheelTest, WhatLiesOverTheWheelTakesThePressAndAModalLayerEndsADragUnderIt) {
    Load("ABCD", 5, {0, 1, 2, 3});
    // A dialog-like layer over the whole screen, built after the wheel.
    GameObject& overlay = driver->Find("Canvas")->CreateChild("Overlay");
    overlay.transform.EnableRect();
    overlay.transform.anchorMin = {0, 0};
    overlay.transform.anchorMax = {1, 1};
    overlay.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    overlay.AddComponent<ModalLayer>();

    // Open: the wheel hears nothing of a drag over its letters.
    Press(0);
    Move(1);
    EXPECT_FALSE(drawer().isDragging);
    EXPECT_TRUE(drawer().currentIndexes.empty());
    driver->Release();
    EXPECT_TRUE(submitted.empty());

    // Opening over a drag in progress drops the drag: no release, no word.
    overlay.SetActive(false);
    Press(0);
    Move(1);
    ASSERT_EQ(drawer().currentIndexes, (Order{0, 1}));
    overlay.SetActive(true);
    driver->Frame();
    EXPECT_TRUE(drawer().currentIndexes.empty());
    EXPECT_EQ(drawer().lineRenderer->positionCount(), 0);
    Move(2);
    driver->Release();
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(drawer().currentIndexes.empty());

    // Closed again: the next press starts afresh.
    overlay.SetActive(false);
    Press(1);
    Move(2);
    driver->Release();
    EXPECT_EQ(submitted, std::vector<std::string>{"BC"});
}

TEST_F(WheelTest, PreviewReadsPlacesInOrderOrRightToLeft) {
    for (const bool rtl : {false, true}) {
        GameConfig config;
        config.isRightToLeftLanguage = rtl;
        ConfigController::Install(config);
        Load("CAT", 5, {0, 1, 2});
        EXPECT_EQ(preview().word, "CAT");
        preview().SetIndexes({2, 0});
        EXPECT_EQ(preview().GetText(), rtl ? "CT" : "TC");
        EXPECT_FLOAT_EQ(preview().backgroundRT->transform.size().x, preview().text->preferredWidth() + 50);
    }
}

TEST_F(WheelTest, AccentedLettersAreOneLetterEachOnTheWheelAndInThePreview) {
    for (const bool rtl : {false, true}) {
        GameConfig config;
        config.isRightToLeftLanguage = rtl;
        ConfigController::Install(config);
        // été + s, with a no-break space and a blank around it.
        Load("\xC2\xA0\xC3\xA9t\xC3\xA9s ", 5, {0, 1, 2, 3});
        ASSERT_EQ(pan().numLetters, 4);
        const char* labels[] = {"\xC3\x89", "T", "\xC3\x89", "S"};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pan().letterTexts[i]->GetComponentInChildren<Text>()->text, labels[i]);
        EXPECT_EQ(preview().word, "\xC3\x89T\xC3\x89S");
        preview().SetIndexes({3, 0, 1});
        EXPECT_EQ(preview().GetText(), rtl ? "T\xC3\x89S" : "S\xC3\x89T");
        // Dragging over the places submits the letters as the preview reads them.
        submitted.clear();
        Press(3);
        Move(0);
        Move(1);
        driver->Release();
        EXPECT_EQ(submitted, std::vector<std::string>{rtl ? "T\xC3\x89S" : "S\xC3\x89T"});
    }
}

TEST_F(WheelTest, EmptySelectionIsFiftyWideAndStaysHidden) {
    Load("CAT");
    preview().SetIndexes({});
    EXPECT_EQ(preview().GetText(), "");
    EXPECT_FLOAT_EQ(preview().backgroundRT->transform.size().x, 50);
    preview().SetActive(true);
    EXPECT_FALSE(preview().content->activeSelf());
}

TEST_F(WheelTest, PressDuringFadeOutRestoresFullAlphaAndDefaultColour) {
    Load("ABCD");
    drawer().checkAnswer = [this](const std::string&) {
        preview().SetWrongColor();
        preview().FadeOut();
    };
    Press(0);
    Move(1);
    EXPECT_TRUE(preview().content->activeSelf());
    driver->Release();
    driver->Advance(0.2f);
    EXPECT_GT(PreviewAlpha(), 0.f);
    EXPECT_LT(PreviewAlpha(), 1.f);
    EXPECT_EQ(PreviewColour(), preview().wrongColor);

    Press(2);
    EXPECT_EQ(PreviewAlpha(), 1.f);
    EXPECT_EQ(PreviewColour(), preview().defaultColor);
    driver->Advance(0.5f);  // the fade is gone, not paused
    EXPECT_EQ(PreviewAlpha(), 1.f);
}

// A wrong word is told by motion as well as colour: the preview swings
// side to side, dying away, and the next press stops the swing at once.
TEST_F(WheelTest, AWrongWordShakesThePreview) {
    Load("ABCD");
    drawer().checkAnswer = [this](const std::string&) {
        preview().SetWrongColor();
        preview().FadeOut();
    };
    auto offset = [this] { return preview().content->transform.anchoredPosition.x; };
    float widest = 0;
    Press(0);
    Move(1);
    driver->Release();
    for (int f = 0; f < 30; ++f) {
        driver->Frame();
        widest = std::max(widest, std::abs(offset()));
    }
    EXPECT_GT(widest, 10.f);
    EXPECT_LE(widest, preview().shakeDistance);
    EXPECT_NEAR(offset(), 0, 1e-3f);  // at rest where it started

    Press(0);
    Move(1);
    driver->Release();
    driver->Frame(3);
    EXPECT_GT(std::abs(offset()), 1.f);
    Press(2);
    EXPECT_EQ(offset(), 0);
    driver->Release();
}

TEST_F(WheelTest, PlacesRunCounterClockwiseFromTheTopAndShowTheStoredOrder) {
    Load("abcd", 5, {2, 0, 1, 3});
    const Vec3 centre = pan().centerPoint->transform.position();
    const float r = pan().PlacePositions()[0].y - centre.y;
    EXPECT_GT(r, 0.f);
    const Vec3 expected[] = {{0, r}, {-r, 0}, {0, -r}, {r, 0}};  // top, left, bottom, right
    for (int k = 0; k < 4; ++k) {
        ExpectNear(Place(k), centre + expected[k]);
        GameObject& letter = *pan().letterTexts[static_cast<size_t>(pan().indexes[static_cast<size_t>(k)])];
        ExpectNear(letter.transform.position(), Place(k));
        EXPECT_EQ(letter.GetComponentInChildren<Text>()->text, std::string(1, "CABD"[k]));
    }
    EXPECT_EQ(pan().WheelWord(), "cabd");
    EXPECT_EQ(preview().word, "CABD");
}

TEST_F(WheelTest, StoredOrderThatDoesNotFitIsReplacedByTheSeededOne) {
    Load(" CAT ", 12);  // blanks around the letters are not letters
    EXPECT_EQ(pan().numLetters, 3);
    const Order seeded = pan().indexes;
    EXPECT_EQ(Prefs::GetPanWordIndexes(12), seeded);

    struct Case { const char* stored; Order expected; };
    const Case cases[] = {
        {"", seeded}, {"1|0", seeded}, {"0|0|2", seeded}, {"0|1|3", seeded}, {"x|y|z", seeded},
        {"2|1|0", {2, 1, 0}},
    };
    for (const Case& c : cases) {
        Preferences().ResetInMemory();
        if (*c.stored) Preferences().SetString("pan_word_indexes_v2_12", c.stored);
        Load(" CAT ", 12);
        EXPECT_EQ(pan().indexes, c.expected) << c.stored;
        EXPECT_EQ(Prefs::GetPanWordIndexes(12), c.expected) << c.stored;
    }
}

TEST_F(WheelTest, ShuffleAlwaysChangesTheOrderAndMovesTheLetters) {
    for (const char* word : {"AB", "CAT", "ABCDEFG"}) {
        Load(word);
        for (int i = 0; i < 30; ++i) {
            const Order before = pan().indexes;
            pan().Shuffle();
            EXPECT_NE(pan().indexes, before) << word;
            EXPECT_EQ(Prefs::GetPanWordIndexes(5), pan().indexes);
        }
        driver->Advance(0.2f);
        for (size_t k = 0; k < pan().indexes.size(); ++k)
            ExpectNear(pan().letterTexts[static_cast<size_t>(pan().indexes[k])]->transform.position(), Place(static_cast<int>(k)));
    }
}

// Shuffled letters keep to the rim of the wheel all the way to their new
// places, clear of the shuffle button in the middle.
TEST_F(WheelTest, ShuffledLettersTravelAlongTheRim) {
    Load("ABCDEFG");
    const Vec3 centre = pan().centerPoint->transform.position();
    const float radius = Vec3::Distance(Place(0), centre);
    pan().Shuffle();
    for (int f = 0; f < 12; ++f) {
        driver->Frame();
        for (GameObject* letter : pan().letterTexts)
            EXPECT_NEAR(Vec3::Distance(letter->transform.position(), centre), radius, 1e-3f);
    }
}

TEST_F(WheelTest, ShuffleOfASingleLetterReturns) {
    Load("A");
    pan().Shuffle();
    EXPECT_EQ(pan().indexes, Order{0});
}

TEST_F(WheelTest, ShuffleOnTheTutorialLevelGivesZeroTwoOne) {
    Load("TEH", 0, {1, 2, 0});
    GameObject& hand = driver->engine().CreateObject("ShuffleHand");
    GameObject& pickHand = driver->engine().CreateObject("PickBoxHand");
    pickHand.SetActive(false);
    auto& tutorial = driver->engine().CreateObject("Tutorial").AddComponent<Tutorail>();
    tutorial.shuffleHand = &hand;
    tutorial.pickBoxHand = &pickHand;

    pan().Shuffle();
    EXPECT_EQ(pan().indexes, (Order{0, 2, 1}));
    EXPECT_EQ(Prefs::GetPanWordIndexes(0), (Order{0, 2, 1}));
    EXPECT_EQ(preview().word, "THE");
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_TRUE(pickHand.activeSelf());
    driver->Advance(0.2f);

    // Already in that order: nothing moves, the click still sounds.
    std::vector<Vec3> before;
    for (GameObject* letter : pan().letterTexts) before.push_back(letter->transform.position());
    const int clicks = driver->audio().CountOf("button_click");
    pan().Shuffle();
    driver->Advance(0.2f);
    EXPECT_EQ(pan().indexes, (Order{0, 2, 1}));
    for (size_t i = 0; i < before.size(); ++i) ExpectNear(pan().letterTexts[i]->transform.position(), before[i]);
    EXPECT_EQ(driver->audio().CountOf("button_click"), clicks + 1);
}

TEST_F(WheelTest, TutorialHandsHideWhileHeldAndReturnAfterRelease) {
    HandAnimation::activateAnimation(1);
    Load("TEH", 0, {0, 2, 1});
    Engine& e = driver->engine();
    GameObject& first = e.CreateObject("HandPointer1");
    GameObject& line = e.CreateObject("FirstLine");
    GameObject& second = e.CreateObject("Handpointer3");
    second.SetActive(false);
    drawer().HandPointer1 = &first;
    drawer().FirstLine = &line;
    drawer().Handpointer3 = &second;  // HandPointer2 and SecondLine stay unset

    Press(0);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(line.activeSelf());
    driver->Release();  // "T": the first word was missed
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(line.activeSelf());

    Press(0);
    Move(1);
    Move(2);
    driver->Release();  // THE
    EXPECT_EQ(drawer().currentFirstText, "THE");
    EXPECT_FALSE(second.activeSelf());
    driver->Advance(0.1f);
    EXPECT_TRUE(second.activeSelf());

    Press(0);
    EXPECT_FALSE(second.activeSelf());
    driver->Release();
    Preferences().SetInt("levelComplete", 1);
    driver->Advance(0.1f);
    EXPECT_FALSE(second.activeSelf());
}

}  // namespace
