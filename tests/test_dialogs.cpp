// The dialog stack on the home scene's real templates: how a new dialog
// treats the current one, closing during the opening animation, the back
// key, the overlay and its hold on presses; the game's dialogs' buttons;
// the rate prompt; addresses; the paged scroll view.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WheelSupport.h"

#include "engine/Animator.h"
#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "scenes/DialogTemplates.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/DialogController.h"
#include "ui/DialogOverlay.h"
#include "ui/GameDialogs.h"
#include "ui/GameTheme.h"
#include "ui/SnapScrollRect.h"

using namespace engine;

namespace {

// Most tests advance by exactly this much after showing a dialog, so that a later Close takes the
// path with the closing clip. Closing sooner is a different path, with no clip at all.
constexpr float kOpening = 0.25f;  // the templates' opening clip
constexpr float kClosing = 0.2f;   // and closing clip

// Each test gets a newly booted home scene, its dialog controller and a log of the controller's
// two events in the order they came. Members are destroyed in reverse order, so the connections go
// before the log their handlers write to, and the driver goes last.
class Dialogs : public ::testing::Test {
protected:
    // The controller belongs to the booted scene, so it is fetched after Boot. A test that boots
    // again must read DialogController::instance anew, because this pointer is then stale.
    void SetUp() override {
        driver.Boot(scenes::kHome);
        dialogs = DialogController::instance;
        ASSERT_NE(dialogs, nullptr);
        opened = dialogs->onDialogsOpened.Connect([this] { log.push_back("opened"); });
        closed = dialogs->onDialogsClosed.Connect([this] { log.push_back("closed"); });
    }

    // Returns whatever is current after the call, which is the new dialog only if the option let
    // it take over. With the default option over an open dialog this would hand back the old one.
    Dialog* Show(DialogType type, DialogShow option) {
        dialogs->ShowDialog(type, option);
        return dialogs->current;
    }
    // Inactive objects are searched too, so a dialog hidden under a stacked one still counts as
    // alive; only a destroyed one does not.
    bool Alive(const char* name) { return driver.engine().FindIncludingInactive(name) != nullptr; }
    // Having no overlay at all reads as off, so the check also works when the instance is null.
    bool OverlayOn() { return DialogOverlay::instance && DialogOverlay::instance->on(); }

    TestDriver driver{scenes::RegisterAll};
    DialogController* dialogs = nullptr;
    std::vector<std::string> log;
    Connection opened, closed;
};

}  // namespace

// With the default option an open dialog wins: pause stays current and alone in the stack, while
// the shop's object is gone by the next frame. The attempt still raises the "Shop" counter from 0
// to 1.
TEST_F(Dialogs, ShopByDefaultOverPauseIsMadeAndDestroyedButCounted) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    dialogs->ShowDialog(DialogType::Shop);
    driver.Frame();
    EXPECT_EQ(dialogs->current, pause);
    EXPECT_FALSE(Alive("Shop"));
    EXPECT_EQ(dialogs->dialogs.size(), 1u);
    EXPECT_EQ(Preferences().GetInt("Shop", 0), 1);
    EXPECT_TRUE(OverlayOn());
}

// A dialog the game has not got: its class, and one registration that
// names it and joins the class to its template.
class SampleDialog : public Dialog {
public:
    int answered = 0;
};
constexpr DialogType kSample{"Sample"};

// Registers a dialog at run time and opens it by both routes, a request by name and a scene
// button. The hook captures a local by reference, so nothing may show this dialog after the test
// body ends.
TEST_F(Dialogs, ANewDialogIsOneRegistration) {
    int shownByName = 0;
    scenes::AddDialog<SampleDialog>(
        dialogs->baseDialogs, kSample,
        [](GameObject& o, SampleDialog& dialog) {
            GameObject& card = scenes::Panel(o, "Card", {500, 300}, {}, palette::kCard, 40);
            scenes::MakeButton(card, "AnswerButton", "ANSWER", {260, 90}, {}, palette::kButton,
                               [&dialog] { ++dialog.answered; });
        },
        [&shownByName] { ++shownByName; });

    // By name, from game code, and from a scene's open-dialog button.
    DialogRequests::Show(kSample, DialogShow::REPLACE_CURRENT);
    // The cast shows that the registration attached SampleDialog itself and not just the base
    // class; the test then reads its own field through this pointer.
    auto* sample = dynamic_cast<SampleDialog*>(dialogs->current);
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(dialogs->IsDialogShowing(kSample));
    EXPECT_EQ(sample->gameObject().name(), "Sample");
    EXPECT_EQ(shownByName, 1);
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("AnswerButton"));
    EXPECT_EQ(sample->answered, 1);
    // Every dialog's frame: it opens and closes with the shared clips and the back key closes it.
    driver.PressKey(Key::Escape);
    // One frame gives the animator a step to take up the closing state before its name is read.
    driver.Frame();
    EXPECT_EQ(sample->anim->CurrentStateName(), "Closing");
    driver.Advance(kClosing);
    EXPECT_FALSE(Alive("Sample"));

    GameObject& button = driver.engine().CreateObject("OpenSample");
    button.AddComponent<Button>();
    auto& open = button.AddComponent<ButtonOpenDialog>();
    open.dialogType = kSample;
    // STACK makes the button put the sample over the pause dialog and keep pause beneath it, which
    // the last check relies on.
    open.dialogShow = DialogShow::STACK;
    driver.Frame();
    Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    // The handler is called directly, so no press has to get past the overlay that the open pause
    // dialog puts up.
    open.OnButtonClick();
    EXPECT_TRUE(dialogs->IsDialogShowing(kSample));
    EXPECT_EQ(shownByName, 2);
    // Closing by type brings the stacked pause dialog back within the same call; no time has to
    // pass before it counts as showing.
    dialogs->CloseDialog(kSample);
    EXPECT_TRUE(dialogs->IsDialogShowing(DialogType::Pause));
}

// A covered dialog is inactive and not showing, but keeps its place in the stack. Closing the top
// one makes it current at once, so for the length of the closing clip both objects are alive and
// animating.
TEST_F(Dialogs, StackHidesTheCurrentAndBringsItBackWhileTheTopCloses) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    Dialog* settings = Show(DialogType::Settings, DialogShow::STACK);
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_FALSE(pause->IsShowing());
    driver.Advance(kOpening);
    settings->Close();
    EXPECT_EQ(dialogs->current, pause);
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_TRUE(pause->IsShowing());
    driver.Frame();
    // The returning dialog plays its opening clip again, although it had already opened once.
    EXPECT_EQ(pause->anim->CurrentStateName(), "Opening");
    EXPECT_EQ(settings->anim->CurrentStateName(), "Closing");
    EXPECT_TRUE(Alive("Settings"));
    driver.Advance(kClosing);
    EXPECT_FALSE(Alive("Settings"));
    // The three entries are pause, settings, and pause coming back. There is no "closed", because
    // the stack never became empty.
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "opened", "opened"}));
}

// With a single dialog open, replacing closes it first, so "closed" is reported before "opened"
// even though another dialog follows at once. The overlay must be on again by the end of the call.
TEST_F(Dialogs, ReplaceWithOneDialogEmptiesTheStackThenShowsTheNewOne) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    log.clear();
    Dialog* howTo = Show(DialogType::HowtoPlay, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(log, (std::vector<std::string>{"closed", "opened"}));
    EXPECT_TRUE(OverlayOn());
    // The old dialog leaves the stack immediately, while its object lives on to play the closing
    // clip.
    EXPECT_EQ(dialogs->dialogs, std::vector<Dialog*>{howTo});
    EXPECT_FALSE(pause->IsShowing());
    driver.Frame();
    EXPECT_EQ(pause->anim->CurrentStateName(), "Closing");
    EXPECT_EQ(Preferences().GetInt("Setting", 0), 1);  // how-to-play counts under "Setting"
}

// Replacing closes only the top dialog. Closing settings brings pause back, and the new dialog
// then joins above it without hiding it, unlike STACK, which deactivates the one below. The stack
// goes from pause, settings to pause, howTo.
TEST_F(Dialogs, ReplaceWithTwoStackedReShowsTheLowerOneUnderTheNew) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    Show(DialogType::Settings, DialogShow::STACK);
    driver.Advance(kOpening);
    Dialog* howTo = Show(DialogType::HowtoPlay, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(dialogs->current, howTo);
    EXPECT_EQ(dialogs->dialogs, (std::vector<Dialog*>{pause, howTo}));
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_TRUE(pause->IsShowing());
    howTo->Close();
    EXPECT_EQ(dialogs->current, pause);
}

TEST_F(Dialogs, ClosedWhileOpeningOrWithoutAClipGoesAtOnce) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Frame();
    // Makes sure the Close below really falls inside the opening clip; otherwise the test would
    // exercise the ordinary closing path.
    ASSERT_EQ(pause->anim->CurrentStateName(), "Opening");
    bool gone = false;
    Connection done = pause->onDialogCompleteClosed.Connect([&gone] { gone = true; });
    pause->Close();
    // The completion event fires inside Close itself, before any frame has run, because no closing
    // clip is played.
    EXPECT_TRUE(gone);
    driver.Frame();
    EXPECT_FALSE(Alive("Pause"));
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(OverlayOn());

    Dialog* ok = Show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    // With no closing clip named there is nothing to wait for, so even a fully opened dialog is
    // gone after one frame instead of 0.2 s.
    ok->hidingAnimation.clear();
    ok->Close();
    driver.Frame();
    EXPECT_FALSE(Alive("Ok"));
}

TEST_F(Dialogs, BackKeyClosesOnceAndNotWhenEscapeIsOff) {
    Dialog* settings = Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    // A dialog that ignores the key also keeps it from the home screen: settings stays current and
    // no quit question appears.
    settings->enableEscape = false;
    driver.PressKey(Key::Escape);
    EXPECT_TRUE(settings->IsShowing());
    EXPECT_EQ(dialogs->current, settings);

    settings->enableEscape = true;
    driver.PressKey(Key::Escape);
    EXPECT_FALSE(settings->IsShowing());
    EXPECT_EQ(dialogs->current, nullptr);
    // Closing already, the settings take no second close; with no dialog
    // current the home screen asks whether to quit.
    driver.PressKey(Key::Escape);
    // The entries are settings opening, settings closing and the quit question opening; a second
    // close of settings would have added another "closed".
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "closed", "opened"}));
    EXPECT_TRUE(dialogs->IsDialogShowing(DialogType::QuitGame));
    EXPECT_FALSE(driver.engine().quitRequested());
}

// The key only raises the question. No leaves the game running and lets the key ask again, and the
// quit request comes with Yes.
TEST_F(Dialogs, BackKeyOnHomeAsksBeforeQuitting) {
    driver.PressKey(Key::Escape);
    ASSERT_TRUE(dialogs->IsDialogShowing(DialogType::QuitGame));
    EXPECT_FALSE(driver.engine().quitRequested());
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("NoButton"));
    EXPECT_FALSE(driver.engine().quitRequested());
    // The wait runs 0.1 s past the closing clip, so the second key press meets a home screen with
    // no dialog left on it.
    driver.Advance(kClosing + 0.1f);
    driver.PressKey(Key::Escape);
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("YesButton"));
    EXPECT_TRUE(driver.engine().quitRequested());
}

TEST_F(Dialogs, TheOverlayTakesPressesMeantForWhatLiesBelow) {
    Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    // The home screen's play button lies under the overlay, outside the card.
    GameObject* play = driver.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    const Vec2 at = driver.ToScreen(play->transform.position());
    // Checked before the tap to show that something else is on top at that point; the tap alone
    // could also miss for other reasons.
    EXPECT_NE(EventSystem::Raycast(driver.engine(), at), play);
    driver.Tap(at);
    // Half a second leaves time for a scene change, had the press reached the play button.
    driver.Advance(0.5f);
    EXPECT_EQ(driver.engine().activeSceneIndex(), scenes::kHome);
}

TEST_F(Dialogs, SettingsTogglesSwitchAndKeepTheChoice) {
    Show(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    driver.Frame();
    // Reads the text on the button's first child. The object is looked up on each call, so the
    // lambda still works after the scene is booted again below.
    auto label = [this](const char* name) {
        return driver.Find(name)->GetChild(0)->GetComponent<Text>()->text;
    };
    EXPECT_EQ(label("ToggleButtonSound"), "SOUND ON");
    EXPECT_EQ(label("ToggleButtonMusic"), "MUSIC ON");
    ASSERT_TRUE(driver.Click("ToggleButtonSound"));
    ASSERT_TRUE(driver.Click("ToggleButtonMusic"));
    EXPECT_EQ(label("ToggleButtonSound"), "SOUND OFF");
    EXPECT_EQ(label("ToggleButtonMusic"), "MUSIC OFF");
    // The fallback passed here is true, so a result of false can only come from a stored value.
    EXPECT_FALSE(CPrefStore::GetBool("sound_enabled", true));
    EXPECT_FALSE(CPrefStore::GetBool("music_enabled", true));
    // Booting again builds new buttons, so the label seen afterwards comes from the stored choice
    // and not from the old widget's state.
    driver.Boot(scenes::kHome);
    DialogController::instance->ShowDialog(DialogType::Settings);
    driver.Frame();
    EXPECT_EQ(label("ToggleButtonSound"), "SOUND OFF");
}

// Closing the shop does two things besides hiding it: it goes back to the first tab, and it opens
// the watch-an-ad dialog, which is already current when the click returns.
TEST_F(Dialogs, ShopPanelsSwitchAndItsCloseAsksForTheWatchAdDialog) {
    auto* shop = dynamic_cast<ShopDialog*>(Show(DialogType::Shop, DialogShow::REPLACE_CURRENT));
    ASSERT_NE(shop, nullptr);
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("FreeCoinsTab"));
    EXPECT_FALSE(shop->tabContents[0]->activeSelf());
    EXPECT_TRUE(shop->tabContents[1]->activeSelf());
    EXPECT_EQ(shop->currentTab, 1);
    ASSERT_TRUE(driver.Click("CloseButton"));
    EXPECT_TRUE(shop->tabContents[0]->activeSelf());
    EXPECT_FALSE(shop->IsShowing());
    // The watch-an-ad dialog opens in the shop's place.
    ASSERT_NE(dialogs->current, nullptr);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::watchAd);
}

// Each answer runs its own callback once and closes the dialog. The counters are captured by
// reference and must outlive both dialogs, which they do within this body.
TEST_F(Dialogs, YesNoAndOkRunTheirCallbacksAndClose) {
    int yes = 0, no = 0, ok = 0;
    dialogs->ShowYesNoDialog("TITLE", "Question?", [&] { ++yes; }, [&] { ++no; }, DialogShow::REPLACE_CURRENT);
    auto* question = dynamic_cast<YesNoDialog*>(dialogs->current);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title->GetComponent<Text>()->text, "TITLE");
    EXPECT_EQ(question->message->GetComponent<Text>()->text, "Question?");
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("NoButton"));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    driver.Advance(kClosing + 0.05f);
    dialogs->ShowOkDialog("", "Done", [&] { ++ok; }, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("OkButton"));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(dialogs->current, nullptr);
    // A lower bound, because the two presses must each sound but other clicks are not ruled out.
    EXPECT_GE(driver.audio().CountOf("button_click"), 2);
}

// The prompt comes with a delay: it is still absent 0.2 s after Show and present at 0.35 s.
// Pressing Yes marks the game as rated, which blocks every later prompt here.
TEST_F(Dialogs, RatePromptOpensOnlyUntilRated) {
    auto& prompt = driver.engine().CreateObject("RatePrompt").AddComponent<ShowRateDialog>();
    driver.Frame();
    prompt.Show();
    driver.Advance(0.2f);
    EXPECT_FALSE(dialogs->IsDialogShowing());
    driver.Advance(0.15f);
    ASSERT_TRUE(dialogs->IsDialogShowing(DialogType::RateGame));
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("YesButton"));
    EXPECT_TRUE(CUtils::IsGameRated());
    driver.Advance(kClosing + 0.05f);
    prompt.Show();
    // Longer than the 0.35 s within which the first prompt appeared, so an empty screen now means
    // it was refused and not merely late.
    driver.Advance(0.5f);
    EXPECT_FALSE(dialogs->IsDialogShowing());
}

TEST_F(Dialogs, ReplayAsksOverTheOpenDialogAndNoBringsItBack) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    GameObject& o = driver.engine().CreateObject("Replay");
    o.AddComponent<Button>();
    auto& replay = o.AddComponent<ButtonReplay>();
    replay.showConfirmDialog = true;
    driver.Frame();
    // With the confirm flag set the press asks first, stacked over pause, so pause is hidden but
    // not closed and No can uncover it.
    replay.OnButtonClick();
    EXPECT_FALSE(pause->gameObject().activeSelf());
    driver.Advance(kOpening);
    ASSERT_TRUE(driver.Click("NoButton"));
    EXPECT_EQ(dialogs->current, pause);
    EXPECT_TRUE(pause->gameObject().activeSelf());
}

TEST(DialogsInGame, ADragUnderAnOpenDialogDoesNothing) {
    // Stored before the driver and scene exist, so the level is in place when the board is built.
    Prefs::SetCurrentLevel(3);
    TestDriver driver{scenes::RegisterAll};
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    driver.Advance(kOpening);
    LineWord* line = WordRegion::instance->lines.front();
    // The same lambda runs with and without the dialog. The second run proves that the drag does
    // spell the word, so the first one failing to reveal it is due to the dialog.
    auto spell = [&] { testsupport::SpellOnWheel(driver, line->answer); };
    spell();
    // Empty indexes show that the wheel picked up no letters at all, not just that the word was
    // rejected at the end.
    EXPECT_TRUE(LineDrawer::instance->currentIndexes.empty());
    EXPECT_FALSE(line->IsShown());
    DialogController::instance->CloseCurrentDialog();
    driver.Advance(kClosing + 0.05f);
    spell();  // the same drag with the dialog gone reveals the word
    EXPECT_TRUE(line->IsShown());
}

// The scheme is matched without regard to case and query characters pass. Other schemes, spaces,
// quotes, a leading option, a scheme with no host and the empty string are refused. Accepted
// addresses arrive unchanged and in order.
TEST(Addresses, OnlyPlainHttpAddressesReachTheOpener) {
    TestDriver driver;
    for (const char* good : {"https://example.org/page", "HTTP://example.org/a?b=c&d=e"})
        EXPECT_TRUE(CUtils::OpenAddress(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://x\"; rm -rf ~",
                            "-o https://x", "https://", "", "mailto:a@b"})
        EXPECT_FALSE(CUtils::OpenAddress(bad)) << bad;
    EXPECT_EQ(driver.app().openedUrls,
              (std::vector<std::string>{"https://example.org/page", "HTTP://example.org/a?b=c&d=e"}));
}

// The page address is the store address with the package ID appended as it is, so the configured
// address has to end with its own "id=".
TEST(Addresses, RatingOpensTheStorePageOnceSetAndRemembersIt) {
    TestDriver driver;
    GameConfig config;
    config.storeAddress = "https://store.example/app?id=";
    config.androidPackageID = "word.wheel";
    ConfigController::Install(config);
    EXPECT_FALSE(CUtils::IsGameRated());
    CUtils::RateGame();
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_EQ(driver.app().openedUrls, std::vector<std::string>{"https://store.example/app?id=word.wheel"});
}

// Themes repeat with the level: level 7 of 4 themes gives 7 % 4 = 3. Backgrounds take the last
// threshold reached: 10 already counts as reached and gives 1, 700 stays at the last picture, and
// 3, below the first threshold of 5, still gives 0.
TEST(GameThemeAndBackgrounds, PicturesCycleByLevelAndThresholds) {
    for (const int level : {0, 4, 8}) EXPECT_EQ(GameTheme::ThemeIndex(level, 4), 0u);
    EXPECT_EQ(GameTheme::ThemeIndex(7, 4), 3u);
    EXPECT_EQ(BackgroundChanger::PictureIndex(0, {0, 10, 50}), 0);
    EXPECT_EQ(BackgroundChanger::PictureIndex(10, {0, 10, 50}), 1);
    EXPECT_EQ(BackgroundChanger::PictureIndex(700, {0, 10, 50}), 2);
    EXPECT_EQ(BackgroundChanger::PictureIndex(3, {5, 10}), 0);
}

// ---- the paged scroll view ----------------------------------------------------

namespace {
// A horizontal pager built by hand on an unbooted driver. The view is 1000 wide and the content
// 1000 per page, so five pages make 5000 with 4000 left to scroll, or a quarter of the normalized
// range per step.
struct Paged {
    TestDriver driver;
    SnapScrollRect* snap = nullptr;
    ScrollView* scroll = nullptr;
    GameObject* content = nullptr;
    std::vector<int> changes;

    explicit Paged(int pages) {
        Engine& e = driver.engine();
        ConstructionScope scope;
        GameObject& view = e.CreateObject("Pages");
        view.transform.EnableRect();
        view.transform.SetSize({1000, 400});
        scroll = &view.AddComponent<ScrollView>();
        scroll->horizontal = true;
        scroll->vertical = false;
        content = &view.CreateChild("Content");
        content->transform.EnableRect();
        // Anchored and pivoted at the top left, so the content extends to the right as pages are
        // added.
        content->transform.anchorMin = content->transform.anchorMax = {0, 1};
        content->transform.pivot = {0, 1};
        content->transform.SetSize({1000.f * pages, 400});
        scroll->content = content;
        for (int i = 0; i < pages; ++i) content->CreateChild("Page" + std::to_string(i)).transform.EnableRect();
        snap = &view.AddComponent<SnapScrollRect>();
        snap->screens = pages;
        // The callback holds this object's address, so a Paged must stay where it was built and
        // not be copied or moved.
        snap->onPageChanged = [this](int p) { changes.push_back(p); };
    }
};
}  // namespace

TEST(SnapScrollRect, PointsOfFivePages) {
    Paged p(5);
    p.driver.Frame();
    // Page i of n rests at i / (n - 1), here in steps of 1 / 4. Quarters are exact in binary, so
    // comparing the floats for equality is fine.
    EXPECT_EQ(p.snap->points, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    // Pages outside the range are clamped: -3 ends at 0, and NextPage on the last page stays at 4.
    p.snap->MoveToPage(-3);
    EXPECT_EQ(p.snap->index, 0);
    p.snap->SetPage(4);
    p.snap->NextPage();
    EXPECT_EQ(p.snap->index, 4);
    EXPECT_EQ(p.driver.audio().CountOf("button_click"), 0);  // no sound player in this scene
    EXPECT_FLOAT_EQ(p.scroll->normalizedPosition().x, 1);
}

// Each case starts on page 2, resting at 0.5, and lets go at another position. A quick swipe of
// 0.02 snaps back, while 0.1 forward or 0.05 back turns the page. A slow drag to 0.6 returns to
// page 2, since 0.5 is 0.1 away and 0.75 is 0.15 away.
TEST(SnapScrollRect, SwipesChooseThePage) {
    struct Case {
        const char* what;
        float releasedAt;
        bool quick;
        int direction;
        int page;
    };
    for (const Case c : {Case{"quick swipe that barely moved snaps back", 0.52f, true, 1, 2},
                         Case{"quick swipe past the threshold goes on", 0.6f, true, 1, 3},
                         Case{"slow drag goes to the nearest page", 0.6f, false, 1, 2},
                         Case{"quick swipe back goes to the previous page", 0.45f, true, -1, 1}}) {
        Paged p(5);
        p.driver.Frame();
        p.snap->SetPage(2);
        p.snap->OnBeginDrag();
        p.snap->OnDrag();
        // The time between the drag and its release is what makes the swipe quick or slow.
        p.driver.Advance(c.quick ? 0.05f : 0.3f);
        p.scroll->SetNormalizedPosition({c.releasedAt, 0});
        // Going on to a later page moves the content left, so a forward swipe has a negative
        // velocity.
        p.scroll->velocity = {c.direction == 1 ? -500.f : 500.f, 0};
        p.snap->OnEndDrag();
        // Stops the inertia and puts the position back after release, so the outcome rests on the
        // case's own numbers and not on how far the content coasted.
        p.scroll->velocity = {};
        p.scroll->SetNormalizedPosition({c.releasedAt, 0});
        // The page is chosen only after the quick-swipe delay, so the index is read slightly later
        // than that.
        p.driver.Advance(SnapScrollRect::kQuickSwipeDelay + 0.02f);
        EXPECT_EQ(p.snap->index, c.page) << c.what << " (direction " << p.snap->direction << ")";
        // Eight seconds let the glide settle to within a thousandth of the page's resting point.
        p.driver.Advance(8);
        EXPECT_NEAR(p.scroll->normalizedPosition().x, p.snap->points[static_cast<size_t>(c.page)], 1e-3f) << c.what;
    }
}

TEST(SnapScrollRect, IndicatorsTabLabelScaleAndTaps) {
    Paged p(4);
    std::vector<GameObject*> dots;
    for (int i = 0; i < 4; ++i) dots.push_back(&p.driver.engine().CreateObject("Dot"));
    p.snap->indicators = dots;
    auto& label = p.driver.engine().CreateObject("Tab").AddComponent<Text>();
    p.snap->tabName = &label;
    p.snap->tabNamePrefix = "PAGE ";
    p.snap->scaleItem.enabled = true;
    p.driver.Frame();
    p.snap->SetPage(2);
    // Pages are counted from zero but labelled from one, so index 2 reads "PAGE 3".
    EXPECT_EQ(label.text, "PAGE 3");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dots[static_cast<size_t>(i)]->activeSelf(), i == 2);
    EXPECT_FLOAT_EQ(p.content->GetChild(2)->transform.localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(p.content->GetChild(1)->transform.localScale().x, 1.f);

    auto& tap = p.content->AddComponent<ScrollViewContent>();
    tap.snapScroll = p.snap;
    tap.numItems = 4;
    p.content->transform.SetWidth(1000);
    // With a width of 1000 and 4 items each item covers 250, so a tap at exactly 250 already
    // belongs to the second, index 1. A tap at 5000 lies far past the end and is held to the last,
    // index 3.
    tap.OnClickAt(250);
    EXPECT_EQ(p.snap->index, 1);
    tap.OnClickAt(5000);
    EXPECT_EQ(p.snap->index, 3);
    EXPECT_EQ(p.changes.back(), 3);
}

TEST_F(Dialogs, TabsShowOnePageAndTheSameTabDoesNothing) {
    GameObject& o = driver.engine().CreateObject("Tabs");
    auto& tabs = o.AddComponent<TabDialog>();
    for (int i = 0; i < 3; ++i) {
        tabs.tabButtons.push_back(&o.CreateChild("Button"));
        tabs.tabContents.push_back(&o.CreateChild("Page"));
    }
    driver.Frame();
    // Taken as a baseline after the first frame, so that only sounds made by the tab changes below
    // are counted.
    const int clicks = driver.audio().CountOf("button_click");
    tabs.SetCurrentTab(0);
    EXPECT_EQ(driver.audio().CountOf("button_click"), clicks);  // the current tab: not even the sound
    tabs.SetCurrentTab(2);
    EXPECT_EQ(tabs.currentTab, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs.tabContents[static_cast<size_t>(i)]->activeSelf(), i == 2);
    EXPECT_EQ(driver.audio().CountOf("button_click"), clicks + 1);
}

// Showing the dialog is what unlocks the next level, before any button is pressed; the menu button
// then makes that level the current one. The title counts from one, so stored level 4 reads "LEVEL
// 5".
TEST_F(Dialogs, TheOlderWinDialogUnlocksOnceAndItsMenuMovesOn) {
    Prefs::SetCurrentLevel(4);
    Prefs::SetUnlockedLevel(4);
    auto* win = dynamic_cast<WinDialog*>(Show(DialogType::Win, DialogShow::REPLACE_CURRENT));
    ASSERT_NE(win, nullptr);
    driver.Advance(kOpening);
    EXPECT_EQ(win->title->text, "LEVEL 5");
    EXPECT_EQ(Prefs::UnlockedLevel(), 5);
    ASSERT_TRUE(driver.Click("MenuButton"));
    EXPECT_EQ(Prefs::CurrentLevel(), 5);
    driver.Advance(0.5f);
    EXPECT_EQ(driver.engine().activeSceneIndex(), scenes::kHome);
}

TEST_F(Dialogs, TheMapsBackKeyWaitsWhileADialogIsOpen) {
    // This replaces the home scene booted in SetUp, so the controller is reached through its
    // instance from here on.
    driver.Boot(scenes::kMap);
    DialogController::instance->ShowDialog(DialogType::Settings);
    driver.Advance(kOpening);
    driver.PressKey(Key::Escape);  // closes the settings only
    // Waits out the closing clip and any scene change, so the next key press finds no dialog and
    // goes to the map itself.
    driver.Advance(0.5f);
    EXPECT_EQ(driver.engine().activeSceneIndex(), scenes::kMap);
    driver.PressKey(Key::Escape);
    driver.Advance(0.5f);
    EXPECT_EQ(driver.engine().activeSceneIndex(), scenes::kHome);
}

TEST(Controls, TogglesRadioGroupsButtonsAndShakes) {
    TestDriver driver;
    Engine& e = driver.engine();
    GameObject& root = e.CreateObject("Controls");

    auto& toggle = root.AddComponent<ToggleButton>();
    toggle.on = &root.CreateChild("On").AddComponent<Button>();
    toggle.off = &root.CreateChild("Off").AddComponent<Button>();
    // The toggle starts off, so the first call turns it on and shows the "on" button in place of
    // the other.
    toggle.Toggle();
    EXPECT_TRUE(toggle.on->gameObject().activeSelf());
    EXPECT_FALSE(toggle.off->gameObject().activeSelf());
    toggle.SetIsOn(false);
    EXPECT_FALSE(toggle.on->gameObject().activeSelf());

    // Stored before the group's first frame, after which the group has picked up index 2 from its
    // key.
    CPrefStore::SetInt("theme_choice", 2);
    GameObject& group = e.CreateObject("Radio");
    auto& radio = group.AddComponent<RadioGroup>();
    for (int i = 0; i < 3; ++i) radio.highlights.push_back(&group.CreateChild("Mark").AddComponent<Image>());
    radio.preferenceKey = "theme_choice";
    driver.Frame();
    EXPECT_EQ(radio.GetSelectedIndex(), 2);
    EXPECT_TRUE(radio.highlights[2]->gameObject().activeSelf());
    radio.Select(0);
    EXPECT_FALSE(radio.highlights[2]->gameObject().activeSelf());
    EXPECT_EQ(CPrefStore::GetInt("theme_choice"), 2);  // kept until saved
    radio.SaveChanged();
    EXPECT_EQ(CPrefStore::GetInt("theme_choice"), 0);

    auto& cbutton = root.AddComponent<CButton>();
    cbutton.button = toggle.on;
    cbutton.images = {&root.CreateChild("Face").AddComponent<Image>()};
    cbutton.activeSprites = {"on"};
    cbutton.inactiveSprites = {"off"};
    cbutton.buttonText = &root.CreateChild("Label").AddComponent<Text>();
    cbutton.activeTextColor = Color{1, 1, 1, 1};
    cbutton.inActiveTextColor = Color{0.5f, 0.5f, 0.5f, 1};
    // Deactivating changes three things together: the button stops being interactable, the images
    // take the inactive sprite and the text takes the inactive colour.
    cbutton.SetActiveSprite(false);
    EXPECT_FALSE(cbutton.button->interactable);
    EXPECT_EQ(cbutton.images[0]->sprite, "off");
    EXPECT_EQ(cbutton.buttonText->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    cbutton.SetActiveSprite(true);
    EXPECT_TRUE(cbutton.IsActive());
    EXPECT_EQ(cbutton.images[0]->sprite, "on");

    GameObject& shaker = e.CreateObject("Shaker");
    auto controller = std::make_shared<AnimatorController>();
    // Shake lasts 0.1 s and names Rest as what follows, so each shake is over long before the next
    // one a second later and shows up as a new entry into the state.
    controller->layers.push_back({{{"Rest", 0, false, "", nullptr}, {"Shake", 0.1f, false, "Rest", nullptr}},
                                  {{"", "Shake", "shake", "", true}}});
    auto& anim = shaker.AddComponent<Animator>();
    anim.SetController(controller);
    auto& shake = shaker.AddComponent<ButtonShake>();
    shake.inTimeSeconds = 0.5f;
    shake.repeatRateSeconds = 1;
    int shakes = 0;
    std::string last = "Rest";
    for (int f = 0; f < 60 * 3; ++f) {  // three seconds
        driver.Frame();
        // Counts entries into Shake, not frames spent in it: at 60 frames a second one shake
        // covers about six frames.
        if (anim.CurrentStateName() == "Shake" && last != "Shake") ++shakes;
        last = anim.CurrentStateName();
    }
    EXPECT_EQ(shakes, 3);  // at 0.5, 1.5 and 2.5 s
}

TEST(Addresses, MoreGamesAndTheCommunityPageOpenTheirConfiguredPages) {
    TestDriver driver;
    GameObject& o = driver.engine().CreateObject("Links");
    o.AddComponent<Button>();
    auto& more = o.AddComponent<ButtonMoreGames>();
    auto& community = o.AddComponent<ButtonFacebookPage>();
    community.facebookPageID = "wordwheel";
    more.OnButtonClick();  // nothing configured: nothing opens
    community.OnButtonClick();
    EXPECT_TRUE(driver.app().openedUrls.empty());
    GameConfig config;
    config.moreGamesAddress = "https://games.example/";
    config.communityPageLink = "https://community.example/";
    ConfigController::Install(config);
    more.OnButtonClick();
    community.OnButtonClick();
    // The first presses, made before the configuration was installed, added nothing. The community
    // address is the configured link with the page ID appended, so the link must bring its own
    // closing slash.
    EXPECT_EQ(driver.app().openedUrls,
              (std::vector<std::string>{"https://games.example/", "https://community.example/wordwheel"}));
    // Pressing the community button also records its page ID as liked.
    EXPECT_TRUE(CUtils::IsLikedFbPage("wordwheel"));
}
