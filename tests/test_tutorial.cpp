// The tutorial level as a new player meets it: every step is taken by
// pressing the control the guide points at, and each press moves the guide
// on; the wheel can be drawn on only once the extra-words dialog has been
// closed with its close button. Later levels start with no guide at all.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WheelSupport.h"

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/GameState.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/LocalData.h"
#include "game/wheel/Guide.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "game/wheel/Tutorail.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"
#include "ui/NewWinScreen.h"

using namespace engine;

namespace {

// Walks the tutorial on a headless engine, tapping controls by name and then comparing the guide
// objects on screen with the expected ones. Boot has to come first in a test, because the helpers
// read scene singletons such as Tutorail::instance. GuidesShown tells where the guide stands,
// Drawable whether the wheel takes input, and Spell tries a word on it. StepsUpToTheDialog replays
// the opening steps for tests about what follows them. The last test stands apart and builds its
// own GuideController and panels by hand.
class Tutorial : public ::testing::Test {
protected:
    // Both preferences are written before the scene boots, so that it starts on the wanted level.
    void Boot(int level) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver.Boot(scenes::kGame);
        driver.Frame(2);
    }
    Tutorail& guide() { return *Tutorail::instance; }
    // Null counts as not shown, and so does an object that is active itself but sits under an
    // inactive parent.
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

    // Presses where the player sees the object.
    void Tap(GameObject* o) {
        // A fatal assertion leaves just this helper, not the calling test, so a test that goes on
        // to use the object must check it for itself.
        ASSERT_NE(o, nullptr);
        driver.Tap(driver.ToScreen(o->transform.position()));
        driver.Frame();
    }
    void Tap(const char* name) { Tap(driver.Find(name)); }
    void Tap(Cell* cell) {
        ASSERT_NE(cell, nullptr);
        Tap(&cell->gameObject());
    }

    void Spell(const std::string& word) { testsupport::SpellOnWheel(driver, word); }
    const LineWord& Line(const std::string& answer) {
        for (const LineWord* line : WordRegion::instance->lines)
            if (line->answer == answer) return *line;
        // A reference return leaves no null to hand back; the throw makes gtest fail the test and
        // name the missing word.
        throw std::runtime_error("no line " + answer);
    }
    // A hidden cell of THE that HE does not cross, so that opening it
    // leaves both words to be drawn.
    Cell* CellOfTheOnly() {
        for (Cell* cell : Line("THE").cells) {
            bool crossed = false;
            // Cells are matched by position, which holds even if the two words keep separate Cell
            // objects for a shared square.
            for (const Cell* other : Line("HE").cells) crossed |= other->position == cell->position;
            if (!crossed && !cell->IsShown()) return cell;
        }
        // Null means that no such cell is left closed; Tap turns that into a failure.
        return nullptr;
    }
    // The guide objects of each step that are on screen.
    std::vector<std::string> GuidesShown() {
        // Names come out in the order of the table below, not in the order the guides appeared, so
        // expected lists must follow the table. handPointer2, Handpointer3 and SecondLine are not
        // in it and are checked on their own.
        std::vector<std::string> shown;
        const std::pair<const char*, GameObject*> all[] = {
            {"hintHand", guide().hintHand},           {"hintGuide", guide().hintGuide},
            {"shuffleHand", guide().shuffleHand},     {"shuffleGuide", guide().shuffleGuide},
            {"pickBoxHand", guide().pickBoxHand},     {"pickBoxGuide", guide().pickBoxGuide},
            {"pickBoxPinter", guide().pickBoxPinter}, {"extrawordHand", guide().extrawordHand},
            {"extraWordGuide", guide().extraWordGuide}, {"tutoralComepleteText", guide().tutoralComepleteText},
            {"handPointer1", HandAnimation::instance->handPointer1}, {"FirstLine", HandAnimation::instance->FirstLine},
        };
        for (const auto& [name, object] : all)
            if (Shown(object)) shown.push_back(name);
        return shown;
    }
    using Names = std::vector<std::string>;
    bool Drawable() { return LineDrawer::instance->isActiveAndEnabled(); }
    void OpenExtraWords() {
        Tap("ExtraWordButton");
        driver.Advance(0.3f);
        ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::ExtraWord));
    }
    // The player goes through the steps up to the open extra-words dialog.
    void StepsUpToTheDialog() {
        // The order is the guide's own. The cell is looked up after the hint has been used, so a
        // cell already open by then is passed over.
        Tap("HintButton");
        Tap("ShuffleButton");
        Tap("PickBoxButton");
        Tap(CellOfTheOnly());
        OpenExtraWords();
    }

    // gtest makes a new fixture object for each test, so no test inherits another's driver.
    TestDriver driver{scenes::RegisterAll};
};

}  // namespace

TEST_F(Tutorial, ANewPlayerIsLedThroughEveryControlAndThenDrawsTheTwoWords) {
    Boot(0);
    // The pan holds the tutorial's sibling position at the start; after the hint press the hint
    // button is found there instead.
    EXPECT_EQ(guide().pan->GetSiblingIndex(), Tutorail::kTutorialPosition);
    EXPECT_EQ(GuidesShown(), (Names{"hintHand", "hintGuide"}));
    EXPECT_FALSE(Drawable());
    Spell("THE");  // not yet: the wheel takes no drawing
    EXPECT_FALSE(Line("THE").IsShown());
    EXPECT_TRUE(LineDrawer::instance->currentIndexes.empty());

    Tap("HintButton");
    EXPECT_EQ(GuidesShown(), (Names{"shuffleHand", "shuffleGuide"}));
    // Each guide is said as it comes, for a player who cannot see it.
    ASSERT_FALSE(driver.app().announcements.empty());
    EXPECT_EQ(driver.app().announcements.back(), "Tap the middle of the wheel to shuffle the letters.");
    EXPECT_EQ(LocalData::instance->totalLocalBulbs, 1);
    EXPECT_EQ(guide().hintButton->GetSiblingIndex(), Tutorail::kTutorialPosition);

    // The shuffle the guide asks for moves letters on a new player's wheel.
    std::vector<Vec3> before;
    for (const GameObject* letter : Pan::instance->letterTexts) before.push_back(letter->transform.position());
    Tap("ShuffleButton");
    EXPECT_EQ(GuidesShown(), (Names{"pickBoxHand", "pickBoxGuide", "pickBoxPinter"}));
    // indexes[k] is the letter standing at place k, so 0, 2, 1 over the letters T, E, H reads T,
    // H, E.
    EXPECT_EQ(Pan::instance->indexes, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(TextPreview::instance->word, "THE");
    driver.Advance(1.0f);
    size_t moved = 0;
    // Each comparison adds 0 or 1; the 0.1 threshold keeps rounding from counting as movement.
    // With three letters, two moved means that a pair traded places and the third stayed.
    for (size_t i = 0; i < before.size(); ++i)
        moved += (Pan::instance->letterTexts[i]->transform.position() - before[i]).Length() > 0.1f;
    EXPECT_EQ(moved, 2u);

    Tap("PickBoxButton");
    // The panel stays up with a new text while its hand and pointer go, since the player now has
    // to choose a box.
    EXPECT_EQ(GuidesShown(), (Names{"pickBoxGuide"}));
    EXPECT_EQ(guide().pickBoxText->GetComponent<Text>()->text, "Tap on a box to open it");
    EXPECT_TRUE(GameState::Current().enablePickBox);

    // The cell is kept in a variable because a second lookup after the tap would skip it as
    // already shown.
    Cell* cell = CellOfTheOnly();
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    EXPECT_TRUE(cell->IsShown());
    EXPECT_FALSE(GameState::Current().enablePickBox);
    EXPECT_EQ(GuidesShown(), (Names{"extrawordHand", "extraWordGuide"}));

    OpenExtraWords();
    EXPECT_EQ(GuidesShown(), (Names{"tutoralComepleteText"}));
    // Reaching the dialog is not enough to free the wheel; its close button does that.
    EXPECT_FALSE(Drawable());
    Tap("CloseButton");
    driver.Advance(0.3f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_TRUE(Drawable());
    EXPECT_EQ(HandAnimation::getActiveAnimation(), 1);
    EXPECT_EQ(GuidesShown(), (Names{"tutoralComepleteText", "handPointer1", "FirstLine"}));

    // The two hands of the first word take turns.
    driver.Advance(1.3f);
    // Each advance of 1.3 seconds has to end in the other hand's turn.
    EXPECT_FALSE(Shown(HandAnimation::instance->handPointer1));
    EXPECT_TRUE(Shown(HandAnimation::instance->handPointer2));
    driver.Advance(1.3f);
    EXPECT_TRUE(Shown(HandAnimation::instance->handPointer1));

    // While the finger is down the hands step aside.
    const auto& places = Pan::instance->PlacePositions();
    driver.PressWorld(places[0]);
    driver.Frame();
    EXPECT_FALSE(Shown(HandAnimation::instance->handPointer1));
    EXPECT_FALSE(Shown(HandAnimation::instance->FirstLine));
    driver.Release();
    driver.Frame();
    EXPECT_TRUE(Shown(HandAnimation::instance->handPointer1)) << "the first word is still missing";

    Spell("THE");
    EXPECT_TRUE(Line("THE").IsShown());
    EXPECT_FALSE(Line("HE").IsShown());
    // The second hand comes up a moment after the first word is found, not at the release itself.
    driver.Advance(0.1f);
    EXPECT_TRUE(Shown(LineDrawer::instance->Handpointer3)) << "the second word's hand";
    EXPECT_TRUE(Shown(LineDrawer::instance->SecondLine));

    Spell("HE");
    EXPECT_TRUE(Line("HE").IsShown());
    // The win screen waits for the completion delay; the extra 0.1 second steps past its edge.
    driver.Advance(MainController::kCompletionDelay + 0.1f);
    EXPECT_TRUE(NewWinScreen::IsUp());
    EXPECT_FALSE(Shown(LineDrawer::instance->Handpointer3));
    EXPECT_EQ(Prefs::UnlockedLevel(), 1);
}

TEST_F(Tutorial, ClosingTheDialogWithTheBackKeyLeavesTheWheelOffAndPointsBackAtTheButton) {
    Boot(0);
    StepsUpToTheDialog();
    // Escape closes the dialog without completing the step, so the guide falls back to the
    // extra-words button and no hand animation starts.
    driver.PressKey(Key::Escape);
    driver.Advance(0.3f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_FALSE(Drawable());
    EXPECT_EQ(HandAnimation::getActiveAnimation(), 0);
    EXPECT_EQ(GuidesShown(), (Names{"extrawordHand", "extraWordGuide"}));
    // A real attempt at a word backs up the Drawable check.
    Spell("THE");
    EXPECT_FALSE(Line("THE").IsShown());

    // The way on is the dialog's own close button.
    OpenExtraWords();
    Tap("CloseButton");
    driver.Advance(0.3f);
    EXPECT_TRUE(Drawable());
    Spell("THE");
    EXPECT_TRUE(Line("THE").IsShown());
}

TEST_F(Tutorial, LaterLevelsStartWithNoGuideAndTheWheelOn) {
    Boot(1);
    EXPECT_TRUE(GuidesShown().empty());
    EXPECT_TRUE(Drawable());
    EXPECT_EQ(guide().pan->GetSiblingIndex(), Tutorail::kPanPositionOnLevels);
    // The controls do their ordinary work and move no guide.
    Tap("HintButton");
    Tap("ShuffleButton");
    EXPECT_TRUE(GuidesShown().empty());
}

TEST_F(Tutorial, ReplayedAfterALevelWasCompletedTheSecondWordsHandStaysAway) {
    // Set before Boot, so the level starts with a completion already on record, which is what
    // keeps the second word's hand away.
    Preferences().SetInt(WordRegion::kLevelCompleteKey, 1);
    Boot(0);
    StepsUpToTheDialog();
    Tap("CloseButton");
    driver.Advance(0.3f);
    Spell("THE");
    Spell("ET");  // not a word
    driver.Advance(0.1f);
    EXPECT_FALSE(Shown(LineDrawer::instance->Handpointer3));
}

TEST(GuidePanel, ShownGuidesHideOnTheirOwnOnlyWithATime) {
    // No scene is registered or booted here; the objects below are all the test needs.
    TestDriver driver;
    Engine& e = driver.engine();
    auto& controller = e.CreateObject("Guides").AddComponent<GuideController>();
    // The explicit return type matters: without it the lambda would return a Guide by value, and
    // the checks would look at a copy. Just the Content child is switched off, so the panel
    // carrying the component stays active.
    auto make = [&e](const char* name, Guide::Type type, float hideAfter) -> Guide& {
        GameObject& panel = e.CreateObject(name);
        auto& guide = panel.AddComponent<Guide>();
        guide.type = type;
        guide.autoHideAfterTime = hideAfter;
        guide.content = &panel.CreateChild("Content");
        guide.content->SetActive(false);
        return guide;
    };
    Guide& timed = make("Timed", Guide::Type::SwitchBalls, 3);
    Guide& lasting = make("Lasting", Guide::Type::TipSkipBall, Guide::kNeverHide);
    EXPECT_FALSE(controller.IsShowing(Guide::Type::SwitchBalls)) << "no list yet";

    controller.Show(Guide::Type::SwitchBalls);
    controller.Show(Guide::Type::TipSkipBall);
    EXPECT_EQ(controller.guides.size(), 2u);
    EXPECT_TRUE(controller.IsShowing(Guide::Type::SwitchBalls));
    // The limit is 3 seconds: at 2.9 the panel is still up, and at 2.9 + 0.2 = 3.1 it has gone.
    driver.Advance(2.9f);
    EXPECT_TRUE(timed.content->activeSelf());
    driver.Advance(0.2f);
    EXPECT_FALSE(timed.content->activeSelf());
    // Hiding by time also marks the guide done, stored under a key that contains the type's name.
    EXPECT_TRUE(CPrefStore::GetBool("is_guide_SwitchBalls_done"));
    EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));

    // After 13.1 seconds in all the kNeverHide guide is still up and not done; it takes an
    // explicit Done to hide and record it.
    driver.Advance(10);
    EXPECT_TRUE(lasting.content->activeSelf());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::TipSkipBall));
    controller.Done(Guide::Type::TipSkipBall);
    EXPECT_FALSE(lasting.content->activeSelf());
    EXPECT_TRUE(Guide::IsDone(Guide::Type::TipSkipBall));
    // Done is kept per type, so finishing two guides leaves a third untouched.
    EXPECT_FALSE(Guide::IsDone(Guide::Type::TipSwitchBalls));
}
