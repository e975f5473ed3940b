// Advertising on a fake ad network the tests drive (loads, fills, rewards,
// closes): the interstitial pacing, banners and their strip, the rewarded
// offers and the reward dialog, the cooldowns, the daily gift and its
// doubling ad; and the house network on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/AdRequests.h"
#include "game/flow/CUtils.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/RealTimeCounter.h"
#include "game/rewards/RewardSystem.h"
#include "game/rewards/RewardedOffers.h"
#include "game/rewards/ScheduledActions.h"
#include "kit/TimerText.h"
#include "kit/Toast.h"
#include "platform/HouseAdNetwork.h"
#include "scenes/Scenes.h"
#include "services/AdmobAds.h"
#include "services/AdmobController.h"
#include "ui/DialogController.h"
#include "ui/RewardedVideoDialog.h"

using namespace engine;
using platform::AdFormat;

namespace {

// Drives the game's ads, timed rewards and daily gift through booted scenes, with both the ad
// network and the wall clock in the test's hands. The Ads fixture pins the clock and installs the
// fake network before a scene boots, so the loads the scene asks for wait in the fake. A test then
// fills or fails them, runs frames so that the events arrive, and checks dialogs, stored
// preferences and the coin balance. Frames and wall clock move apart: driver.Advance plays out
// delays and animations, WallClock::Advance lets cooldowns and days pass. The last tests leave the
// fake out and poll the house network by hand.
constexpr double kNow = 1.7e9;  // the wall clock of the tests

// An ad network whose every step the test takes: loads wait until filled
// or failed, a shown ad waits for its reward and its close.
class FakeAdNetwork : public platform::AdNetwork {
public:
    // A unit that asks again while its load still waits moves to the end of the list instead of
    // standing in it twice, so one fill answers it once. The request count still grows with each
    // call.
    void RequestLoad(platform::AdUnit& unit) override {
        std::erase(loading_, unit.id());
        loading_.push_back(unit.id());
        ++requests[unit.format()];
    }
    // An ad that is not loaded fails before anything is counted, so `shows` holds only ads that
    // really opened.
    void RequestShow(platform::AdUnit& unit) override {
        if (!unit.IsLoaded()) {
            FailedToShow(unit, "not loaded");
            return;
        }
        ++shows[unit.format()];
        showing_[unit.format()] = unit.id();
        Opening(unit);
    }
    // Every load waiting gets its ad (or fails).
    void FillAll() {
        // The list is emptied before it is walked: a load asked for by a handler during the walk
        // joins the next batch and cannot upset the loop. Ids are kept rather than pointers, so a
        // unit that Find no longer knows is passed over.
        for (uint64_t id : std::exchange(loading_, {}))
            if (platform::AdUnit* unit = Find(id)) Loaded(*unit);
    }
    void FailAll() {
        for (uint64_t id : std::exchange(loading_, {}))
            if (platform::AdUnit* unit = Find(id)) FailedToLoad(*unit, "no fill");
    }
    void Earn(AdFormat format) {
        // Neither Earn nor Close clears showing_, so a test can report the reward of one ad twice
        // and still close it afterwards.
        if (platform::AdUnit* unit = Find(showing_[format])) Earned(*unit, {"coins", 10});
    }
    void Close(AdFormat format) {
        if (platform::AdUnit* unit = Find(showing_[format])) Closed(*unit);
    }
    // Totals over the whole test, across boots. Reading a format that was never used gives 0,
    // since operator[] adds a zero entry.
    std::map<AdFormat, int> requests, shows;

private:
    std::vector<uint64_t> loading_;
    // The unit last shown in each format; a later show of the same format replaces it.
    std::map<AdFormat, uint64_t> showing_;
};

class Ads : public ::testing::Test {
protected:
    // The run's clock and ad network, for this test only.
    void SetUp() override {
        WallClock::SetOverride(kNow);
        AdmobAds::Install(&fake);
    }

    // Sets the played and the newest level to the same value, so the level counts as reached for
    // the first time, not as a replay. Levels count from 0. Both are stored before the boot, for
    // the scene to start with.
    void BootGame(int level) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver.Boot(scenes::kGame);
    }
    // Loads waiting are filled and their events delivered.
    void Fill() {
        fake.FillAll();
        driver.Frame();
    }
    std::string Text(std::string_view name) {
        GameObject* o = driver.Find(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Null without a controller, with no dialog open, and also when the current dialog is of
    // another kind, as the cast then fails.
    RewardedVideoDialog* RewardDialog() {
        auto* dialogs = DialogController::instance;
        return dialogs ? dynamic_cast<RewardedVideoDialog*>(dialogs->current) : nullptr;
    }
    // Grows with each reward that goes to the reward dialog. It stays at 0 when the ad's request
    // named another payee, which is how the tests tell the two routes apart.
    static int RewardAds() { return Preferences().GetInt("Reward Ads", 0); }

    FakeAdNetwork fake;  // outlives the driver's ad objects
    TestDriver driver{scenes::RegisterAll};
};

TEST_F(Ads, InterstitialsComeAtTheFifthStartThenEveryThirdAndADueOneNotLoadedIsSkipped) {
    // Each start of the game scene: whether the interstitial asked for loads
    // (or fails), and whether one is shown. Start 6 is a replay of the level.
    // The one asked for after start 8 fails, so none is loaded at start 11.
    struct Start {
        bool loaded, shown;
    };
    // Read from start 1: the first four show nothing, the fifth shows one, then one is due at 8,
    // 11 and 14. Starts 9 to 11 fail their loads, so the one due at 11 is skipped and not made up
    // for at 12 or 13; the count begins again and start 14 is the next to show.
    const Start starts[] = {{true, false}, {true, false}, {true, false}, {true, false}, {true, true},
                            {true, false}, {true, false}, {true, true},  {false, false}, {false, false},
                            {false, false}, {true, false}, {true, false}, {true, true}};
    BootGame(3);
    for (size_t i = 0; i < std::size(starts); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (number == 6) {
            // The replay goes through the game's own reload instead of a boot. It counts as a
            // start like the others: 6, 7 and 8 are the three starts after the first interstitial.
            CUtils::ReloadScene(false);
            driver.Frame();
        } else if (number > 1) {
            BootGame(3);
        }
        if (starts[i].loaded) Fill();
        else fake.FailAll();
        // The fake counts over the whole test, so the difference to this value is what the present
        // start showed.
        const int before = fake.shows[AdFormat::Interstitial];
        driver.Advance(0.6f);
        EXPECT_EQ(fake.shows[AdFormat::Interstitial] - before, starts[i].shown ? 1 : 0) << "start " << number;
        if (number == 11) {
            EXPECT_EQ(Preferences().GetInt("showAdOn3"), 0) << "the count restarts anyway";
            EXPECT_FALSE(AdmobAds::instance->interstitial->IsLoaded()) << "and a fresh one is asked for";
        }
    }
    // After fourteen starts this counter is still at 4: it stops once the first interstitial is
    // done, and showAdOn3 does the pacing from then on.
    EXPECT_EQ(Preferences().GetInt("ShowFirstAdOn5"), 4);
    EXPECT_EQ(Preferences().GetInt("isFirstAdDone"), 1);

    // While it is in front the back key is the ad's: no pause under it.
    ASSERT_TRUE(AdmobAds::FullScreenAdShowing());
    // Start 14 left its interstitial open, so this press falls under the ad. The same key after
    // the close opens the pause dialog, which proves that it was the ad that held it back.
    driver.PressKey(Key::Escape);
    EXPECT_FALSE(DialogController::AnyShowing());
    fake.Close(AdFormat::Interstitial);
    driver.Frame();
    EXPECT_FALSE(AdmobAds::FullScreenAdShowing());
    driver.PressKey(Key::Escape);
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
}

TEST_F(Ads, ABannerOnEveryLevelButTheFirstInAStripThatNothingOfTheGameLiesOn) {
    BootGame(0);
    EXPECT_EQ(fake.requests[AdFormat::Banner], 0);
    EXPECT_EQ(driver.Find("BannerStrip"), nullptr);
    BootGame(1);
    EXPECT_EQ(fake.requests[AdFormat::Banner], 1);
    Fill();
    EXPECT_TRUE(AdmobAds::instance->bannerView->IsLoaded());

    // Names are compared with the direct children of the canvas only; a match leaves out
    // everything below that child as well.
    const char* skip[] = {"BannerStrip", "Background", "Cover", "DialogOverlay", "DialogRoot", "Toast"};
    // From a square screen to one 2.4 times as high as it is wide. The first pair is spelled out
    // because the element type of the list is deduced from it.
    for (auto [w, h] : {std::pair{450, 800}, {600, 800}, {450, 975}, {1000, 2400}, {800, 800}}) {
        driver.engine().SetScreenSize(w, h);
        driver.Frame(2);
        GameObject* strip = driver.Find("BannerStrip");
        ASSERT_NE(strip, nullptr);
        const float stripTop = strip->transform.TransformPoint({0, strip->transform.rect().yMax(), 0}).y;
        // orthographicSize is half the visible height, so for a camera centred on y = 0 the lower
        // edge of the screen lies at its negative. The slack of 1e-3 in the checks absorbs float
        // rounding.
        const float screenBottom = -Camera::main()->orthographicSize;
        const float stripBottom = strip->transform.TransformPoint({0, strip->transform.rect().y, 0}).y;
        EXPECT_GE(stripBottom, screenBottom - 1e-3) << w << "x" << h << ": the strip is on screen";
        GameObject* canvas = driver.Find("Canvas");
        for (const auto& child : canvas->children()) {
            if (!child->activeInHierarchy() || std::find(std::begin(skip), std::end(skip), child->name()) != std::end(skip))
                continue;
            std::vector<Graphic*> graphics;
            child->GetComponentsInChildren(graphics);
            for (Graphic* g : graphics) {
                const Transform& tr = g->transform();
                if (!tr.hasRect()) continue;
                const Rect r = tr.rect();
                // In a graphic tilted a little to either side one bottom corner hangs lower than
                // the other, so the lower of the two is what must stay above the strip.
                const float bottom = std::min(tr.TransformPoint({r.x, r.y, 0}).y, tr.TransformPoint({r.xMax(), r.y, 0}).y);
                EXPECT_GE(bottom, stripTop - 1e-3) << w << "x" << h << ": " << g->gameObject().name();
            }
        }
    }
}

TEST_F(Ads, AWatchedVideoOpensTheRewardDialogWhichPaysOnCloseAndStartsTheCooldown) {
    BootGame(3);
    DialogController::instance->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.3f);
    ASSERT_TRUE(driver.Click("FreeCoinsTab"));
    driver.Advance(0.2f);  // the offer button listens after 0.1 s

    // No video loaded yet: the button says so and asks for nothing.
    ASSERT_TRUE(driver.Click("WatchButton"));
    // The scene has asked for its video, but nothing has been filled yet, so the click ends in a
    // toast and `shows` stays at 0.
    EXPECT_EQ(Text("ToastMessage"), "Ad is not available at the moment");
    EXPECT_EQ(fake.shows[AdFormat::RewardBasedVideo], 0);

    Fill();
    ASSERT_TRUE(RewardedOffer::IsAvailableToShow());
    ASSERT_TRUE(driver.Click("WatchButton"));
    EXPECT_EQ(fake.shows[AdFormat::RewardBasedVideo], 1);
    const int balance = CurrencyController::GetBalance();
    fake.Earn(AdFormat::RewardBasedVideo);
    driver.Frame();
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("rewarded_video"), kNow);  // the cooldown starts at once
    // The two steps lie on either side of the 0.3 s delay: after 0.2 s there must be no dialog
    // yet, after 0.35 s it must be there.
    driver.Advance(0.2f);
    EXPECT_EQ(RewardDialog(), nullptr);
    driver.Advance(0.15f);
    RewardedVideoDialog* reward = RewardDialog();
    ASSERT_NE(reward, nullptr) << "the dialog comes 0.3 s after the reward";
    // The network reported 10 coins; the 20 shown and paid are the game's own amount.
    EXPECT_EQ(reward->amountText->text, "x20");
    EXPECT_EQ(reward->messageText->text, "You earned 20 coins!");
    EXPECT_EQ(RewardAds(), 1);
    fake.Close(AdFormat::RewardBasedVideo);
    driver.Advance(0.3f);
    EXPECT_EQ(CurrencyController::GetBalance(), balance) << "paid when the dialog closes";
    ASSERT_TRUE(driver.Click("ClaimButton"));
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
    // Time for the dialog to close completely: a second payment made at the end of closing would
    // show up here.
    driver.Advance(0.3f);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20) << "paid once";

    // The closed video was replaced; loaded again, it still waits for the cooldown.
    Fill();
    // The video is loaded, but the wall clock still stands at kNow, the moment of the reward.
    // Exactly 300 s later the offer is back, so the end of the period already counts as available.
    EXPECT_FALSE(RewardedOffer::IsAvailableToShow());
    WallClock::Advance(300);
    EXPECT_TRUE(RewardedOffer::IsAvailableToShow());
}

TEST_F(Ads, TheOfferShowsWhileAVideoCanBeWatchedAndCountsDownTheCooldownAlsoInTheBackground) {
    BootGame(3);
    DialogController::instance->ShowDialog(DialogType::watchAd, DialogShow::REPLACE_CURRENT);
    driver.Frame();
    EXPECT_EQ(driver.Find("WatchButton"), nullptr) << "no video loaded";
    EXPECT_NE(driver.Find("NoVideo"), nullptr);
    Fill();
    driver.Advance(1.1f);
    EXPECT_NE(driver.Find("WatchButton"), nullptr) << "first time: available at once";
    EXPECT_EQ(driver.Find("NoVideo"), nullptr);

    // Rewarded 100 s ago with a period of 300: a countdown from 200.
    CUtils::SetActionTime("rewarded_video", kNow - 100);
    DialogController::instance->ShowDialog(DialogType::watchAd, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.3f);  // the first one has closed
    EXPECT_EQ(driver.Find("WatchButton"), nullptr);
    // 300 - 100 = 200 s, which is 3 minutes and 20 seconds.
    EXPECT_EQ(Text("NextVideoClock"), "03:20");
    // 50 s in the background, then back: 150.
    driver.engine().SetApplicationPaused(true);
    // No frame runs while the game is paused, so a countdown fed by frames would still say 200.
    // The right value has to come from the stored time on the return: 300 - 150 = 150 s, or 02:30.
    WallClock::Advance(50);
    driver.engine().SetApplicationPaused(false);
    EXPECT_EQ(Text("NextVideoClock"), "02:30");
    EXPECT_EQ(driver.Find("NextVideoClock")->GetComponent<TimerText>()->timeValue, 150);
}

TEST_F(Ads, RewardedAdsPayThroughTheDialogAndTwoInARowReplaceIt) {
    BootGame(3);
    const int balance = CurrencyController::GetBalance();
    for (int ad = 0; ad < 2; ++ad) {
        Fill();  // the first ad, then the fresh one asked for when the first closed
        // This request names no payee, so the reward goes to the reward dialog, which pays 20
        // coins as it closes.
        AdmobAds::instance->showRewardAds();
        fake.Earn(AdFormat::Rewarded);
        fake.Close(AdFormat::Rewarded);
        driver.Frame();
    }
    // Past the 0.3 s after which a reward dialog comes, so the second one has already replaced the
    // first.
    driver.Advance(0.35f);
    EXPECT_EQ(fake.shows[AdFormat::Rewarded], 2);
    EXPECT_EQ(RewardAds(), 2);
    ASSERT_NE(RewardDialog(), nullptr);
    EXPECT_EQ(DialogController::instance->dialogs.size(), 1u) << "the second dialog took the first one's place";
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20) << "the replaced one paid as it closed";
    DialogController::instance->CloseCurrentDialog();
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 40);
    // Showing one that is not loaded does nothing.
    AdmobAds::instance->showRewardAds();
    EXPECT_EQ(fake.shows[AdFormat::Rewarded], 2);
}

// Each request names its payee; the ad hands it back once, to nobody else,
// whichever ad kind it was and whatever else listens to the videos.
TEST_F(Ads, AWatchedAdPaysThePayeeItsRequestNamedOnce) {
    BootGame(3);
    DialogController::instance->ShowDialog(DialogType::watchAd, DialogShow::REPLACE_CURRENT);  // offers listen
    Fill();
    std::vector<int32_t> told;
    // The amount 7 differs both from the 10 the network reports and from the 20 of the reward
    // dialog, so a 7 in `told` can only have come through this payee.
    const RewardPayee payee{"a test payee", 7, [&told](const RewardPayee& p, Component&) { told.push_back(p.amount); }};
    const int balance = CurrencyController::GetBalance();
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardBasedVideo}) {
        SCOPED_TRACE(static_cast<int>(format));
        told.clear();
        if (format == AdFormat::Rewarded) AdRequests::ShowRewardAds(payee);
        else RewardVideoSource::Show(payee);
        fake.Earn(format);
        fake.Earn(format);  // the network reports the same ad twice
        fake.Close(format);
        // Longer than the 0.3 s delay of the reward dialog, so its absence below means that none
        // is on the way.
        driver.Advance(0.5f);
        EXPECT_EQ(told, std::vector<int32_t>{7});
        EXPECT_EQ(RewardAds(), 0);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing(DialogType::RewardedVideo));
        Fill();
    }
    // The payee only takes notes, so a changed balance would mean that somebody else was paid as
    // well.
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
}

TEST_F(Ads, TheFirstCompletionOfEveryFifthLevelEndsWithTheRewardDialogOverTheLevelCompleteScreen) {
    // The level played (from 0) and the newest level reached. The level
    // counter left from before (a run started by an option leaves it at 0)
    // does not count: the level started does.
    struct Case {
        int level, unlocked;
        bool reward;
    };
    // Level 9 is the tenth and level 4 the fifth, so both reward; 10 and 3 are the eleventh and
    // the fourth. With 6 already unlocked, level 4 is only replayed and gives nothing, although it
    // is a fifth level too.
    const Case cases[] = {{9, 9, true}, {10, 10, false}, {4, 4, true}, {4, 6, false}, {3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.unlocked));
        AdmobController::currentLevel() = 0;
        // Stored one by one and not through BootGame, which would make the two levels equal and so
        // rule out the replay case.
        Prefs::SetUnlockedLevel(c.unlocked);
        Prefs::SetCurrentLevel(c.level);
        driver.Boot(scenes::kGame);
        EXPECT_EQ(AdmobController::currentLevel(), c.level + 1);
        MainController::instance->OnComplete();
        driver.Advance(1.1f);
        ASSERT_NE(MainController::instance->newWinScreen, nullptr);
        // The level-complete screen comes in each case; the reward dialog is an addition on top of
        // it, not a replacement.
        EXPECT_TRUE(MainController::instance->newWinScreen->activeSelf());
        if (!c.reward) {
            EXPECT_EQ(RewardDialog(), nullptr);
            continue;
        }
        ASSERT_NE(RewardDialog(), nullptr);
        EXPECT_TRUE(MainController::instance->ShowWinDialogAfterReceivingReward);
        driver.Frame();
        EXPECT_EQ(driver.Find("WinPanel"), nullptr) << "one card, one ribbon, one shade";
        EXPECT_EQ(driver.Find("WinShade"), nullptr);
        const int balance = CurrencyController::GetBalance();
        // Read after the level's own win sound has had its time, so the one more expected below
        // belongs to the claim.
        const int wins = driver.audio().CountOf("level_win");
        driver.Advance(0.3f);
        ASSERT_TRUE(driver.Click("ClaimButton"));
        EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
        EXPECT_EQ(driver.audio().CountOf("level_win"), wins + 1) << "the claim plays the win sound again";
        driver.Frame();
        EXPECT_NE(driver.Find("WinPanel"), nullptr) << "the level-complete card comes back";
        EXPECT_NE(driver.Find("WinShade"), nullptr);
    }
}

TEST_F(Ads, ARewardShownWhenTheGameEndedIsPaidAtTheNextStart) {
    BootGame(3);
    RewardedVideoDialog::ShowReward(20);
    // The amount is written to the store as soon as the dialog is asked for, so a game that ends
    // before the claim still owes it. Paying removes the key, which keeps a later start from
    // paying it once more.
    EXPECT_EQ(Preferences().GetInt(RewardedVideoDialog::kUnpaidKey), 20);
    const int balance = CurrencyController::GetBalance();
    RewardedVideoDialog::PayUnpaidReward();  // what the next start does
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
    EXPECT_FALSE(Preferences().HasKey(RewardedVideoDialog::kUnpaidKey));
}

// ---- The daily gift -------------------------------------------------------------

class DailyGift : public Ads {
protected:
    // Looks the component up at each call, because a boot replaces it; do not keep the reference
    // across driver.Boot. The home scene must be running, as the result is used without a null
    // check.
    RealTimeCounter& Gift() { return *driver.Find("Main Camera")->GetComponent<RealTimeCounter>(); }
    bool PanelOpen() { return driver.Find(RealTimeCounter::kReadyObjectName) != nullptr; }
    // A gift ready, the panel open with the cards dealt in arrangement 0
    // (r1, r2, r3 from left to right).
    void OpenPanel() {
        // Despite its name, isTimeRunning at 1 means that a gift is ready, and 0 that the wait is
        // on. extraReward at 1 puts the doubling ad on offer. They are stored before the boot so
        // that the new scene finds them.
        Preferences().SetInt("isFirstTime", 1);
        Preferences().SetInt("isTimeRunning", 1);
        Preferences().SetInt("extraReward", 1);
        driver.Boot(scenes::kHome);
        // A failed ASSERT here leaves only this helper; the test that called it runs on, with the
        // failure recorded.
        ASSERT_TRUE(Gift().isRewardReady);
        ASSERT_TRUE(driver.Click("GiftButton"));
        ASSERT_TRUE(PanelOpen());
        Gift().Arrange(0);
    }
    // Seconds from the stored date, where the present wait began, to the wall clock.
    float SinceSaved() { return RewardSystem::instance->CheckDate(); }
};

TEST_F(DailyGift, AFreshInstallWaitsADayAndAGiftReadyAtQuitIsReadyAfterARestart) {
    driver.Boot(scenes::kHome);
    EXPECT_EQ(driver.Find("GiftBadge"), nullptr);
    EXPECT_NEAR(Gift().timer, 86400, 1);
    // One second short of the day of 86400 s, so there is no gift yet; the 2 s added further down
    // make it 86401 and the gift is ready. Each boot stands for a restart, so the start of the
    // wait has to survive in the store.
    WallClock::Advance(86399);
    driver.Boot(scenes::kHome);
    driver.Frame();
    EXPECT_EQ(driver.Find("GiftBadge"), nullptr);
    EXPECT_FALSE(Gift().isRewardReady);
    WallClock::Advance(2);
    driver.Boot(scenes::kHome);
    driver.Frame(2);
    EXPECT_NE(driver.Find("GiftBadge"), nullptr);
    EXPECT_TRUE(Gift().isRewardReady);
    EXPECT_EQ(Preferences().GetInt("isTimeRunning"), 1);
    Gift().rewardType = 1;

    driver.Boot(scenes::kHome);  // a restart: the component and its teaser are new
    driver.Frame();
    EXPECT_TRUE(Gift().isRewardReady);
    EXPECT_NE(driver.Find("GiftBadge"), nullptr);
    EXPECT_EQ(Gift().rewardTxt->text, "2 Extra Bulb!");
}

TEST_F(DailyGift, PickingThenClosingPaysAndClosingWithoutAPickPaysNothing) {
    // Every card can be picked, the right-hand one too.
    const std::pair<const char*, int> picks[] = {{"r1", 5}, {"r2", 10}, {"r3", 15}};
    for (auto [card, coins] : picks) {
        OpenPanel();
        const int balance = CurrencyController::GetBalance();
        ASSERT_TRUE(driver.Click(card)) << card;
        EXPECT_EQ(Text("GiftRewardText"), "") << "no teaser while the card turns";
        // Longer than the 0.4 s a card takes to turn, so the teaser is allowed to appear.
        driver.Advance(0.6f);
        EXPECT_EQ(Text("GiftRewardText"), std::to_string(coins) + " Extra Coins");
        // Sets the close apart from the opening and the pick: the saved date is found within a
        // second of now, so it must have been written at the close and not 10 s earlier.
        WallClock::Advance(10);
        ASSERT_TRUE(driver.Click("GiftCloseButton"));
        EXPECT_EQ(CurrencyController::GetBalance(), balance + coins) << card;
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(Preferences().GetInt("isTimeRunning"), 0);
        EXPECT_NEAR(SinceSaved(), 0, 1) << "the next gift is a day after this close";
    }
    // Without a pick the close still uses the gift up: nothing is paid, but isTimeRunning falls to
    // 0 and the wait begins anew.
    OpenPanel();
    const int balance = CurrencyController::GetBalance();
    driver.PressKey(Key::Escape);  // the back key closes the panel, and asks nothing more
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(DialogController::AnyShowing());
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    EXPECT_EQ(Preferences().GetInt("isTimeRunning"), 0);
    EXPECT_FALSE(Gift().isRewardReady);

    // A gift that became ready while the scene ran (a script's set-pref)
    // takes its pick too.
    driver.Boot(scenes::kHome);
    Preferences().SetInt("isTimeRunning", 1);
    driver.Frame();
    ASSERT_TRUE(driver.Click("GiftButton"));
    Gift().Arrange(0);
    ASSERT_TRUE(driver.Click("r3"));
    ASSERT_TRUE(driver.Click("ClaimButton"));
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 15);
}

TEST_F(DailyGift, TheDoublingAdAllowsASecondClaimAndTheClaimButtonThenCloses) {
    OpenPanel();
    Fill();
    const int balance = CurrencyController::GetBalance();
    ASSERT_TRUE(driver.Click("r2"));
    driver.Advance(0.6f);
    // The first claim pays the 10 coins of r2 and leaves the panel open; the same button then
    // reads CLOSE and would shut it.
    ASSERT_TRUE(driver.Click("ClaimButton"));
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 10);
    EXPECT_EQ(Gift().claimTxt->text, "CLOSE");
    ASSERT_TRUE(driver.Click("ExtraRewardButton"));
    EXPECT_EQ(Preferences().GetInt("extraReward"), 0) << "spent when asked";
    EXPECT_EQ(fake.shows[AdFormat::Rewarded], 1);
    fake.Earn(AdFormat::Rewarded);
    fake.Close(AdFormat::Rewarded);
    driver.Advance(0.5f);
    EXPECT_EQ(Text("GiftRewardText"), "Collect 2x More");
    EXPECT_EQ(Gift().claimTxt->text, "COLLECT");
    EXPECT_EQ(RewardDialog(), nullptr) << "the gift pays, not the reward dialog";
    // The ad was requested with the gift as its payee, so the count of the ordinary reward route
    // does not move.
    EXPECT_EQ(RewardAds(), 0);
    EXPECT_EQ(driver.Find("ExtraRewardButton"), nullptr);

    ASSERT_TRUE(driver.Click("ClaimButton"));  // no new pick: the same card again
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
    EXPECT_EQ(driver.Find("ExtraRewardButton"), nullptr) << "no third turn";
    // Three presses of one button did three things: the first paid 10, the second paid 10 again
    // after the ad, and this one only closes, so the total stays at balance + 20.
    ASSERT_TRUE(driver.Click("ClaimButton"));  // now CLOSE
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Preferences().GetInt("isTimeRunning"), 0);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
}

TEST_F(DailyGift, ACollectedGiftIsNotOfferedAgainAfterARestartButTheRestOfItsTurnIs) {
    OpenPanel();
    Fill();
    const int balance = CurrencyController::GetBalance();
    ASSERT_TRUE(driver.Click("r2"));
    ASSERT_TRUE(driver.Click("ClaimButton"));
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 10);
    EXPECT_EQ(Preferences().GetInt("isTimeRunning"), 0) << "the wait restarts with the payment";
    EXPECT_NEAR(SinceSaved(), 0, 1);

    // Quit with the panel open, at each step of the turn: the gift is not
    // offered again; the doubling ad, then the second claim it allows, are.
    auto restart = [&] {
        // Boots without moving the clock, so a gift that is ready afterwards could only be the
        // collected one coming back.
        driver.Boot(scenes::kHome);
        driver.Frame(2);
        EXPECT_FALSE(Gift().isRewardReady);
        EXPECT_NE(Text("GiftClock"), "READY!");
    };
    restart();
    EXPECT_NE(driver.Find("GiftBadge"), nullptr) << "the doubling ad still waits";
    ASSERT_TRUE(driver.Click("GiftButton"));
    // The panel opens again for the ad alone: the button begins at CLOSE, so the 10 coins already
    // paid cannot be claimed a second time.
    EXPECT_EQ(Gift().claimTxt->text, "CLOSE");
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 10);
    ASSERT_TRUE(driver.Click("ExtraRewardButton"));
    fake.Earn(AdFormat::Rewarded);
    fake.Close(AdFormat::Rewarded);
    driver.Frame();
    EXPECT_EQ(Text("GiftRewardText"), "Collect 2x More");

    // This quit falls between the ad's reward and the second claim. The right to that claim has to
    // come back from the store, and the ad button must not.
    restart();
    ASSERT_TRUE(driver.Click("GiftButton"));
    EXPECT_EQ(Text("GiftRewardText"), "Collect 2x More");
    EXPECT_EQ(driver.Find("ExtraRewardButton"), nullptr);
    ASSERT_TRUE(driver.Click("ClaimButton"));  // the collected card again
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);

    restart();
    EXPECT_EQ(driver.Find("GiftBadge"), nullptr);
    // The click itself may well land, since a tap without a gift brings up a toast; what must not
    // happen is that the panel opens.
    EXPECT_FALSE(driver.Click("GiftButton") && PanelOpen()) << "nothing is left of the turn";
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);

    // A turn whose doubling ad was never taken ends when the next gift comes.
    WallClock::Advance(86401);
    driver.Boot(scenes::kHome);
    driver.Frame(2);
    EXPECT_TRUE(Gift().isRewardReady);
}

// The panel shows no card of another turn: a gift that comes while the
// scene runs opens with every card face down (none shows what it is worth
// before the pick), and a turn reopened after a restart shows the card it
// collected.
TEST_F(DailyGift, ThePanelShowsOnlyTheCardOfItsOwnTurn) {
    // Joins the names of all cards whose front is showing, so "r2" means that card and no other,
    // and an empty result means that all lie face down.
    auto faceUp = [&] {
        driver.Advance(0.5f);  // a card turns in 0.4 s
        std::string names;
        for (GameObject* card : Gift().btnReward)
            if (card->FindChild("Front")->activeSelf()) names += card->name();
        return names;
    };
    OpenPanel();
    ASSERT_TRUE(driver.Click("r2"));
    EXPECT_EQ(faceUp(), "r2");
    ASSERT_TRUE(driver.Click("ClaimButton"));
    ASSERT_TRUE(driver.Click("ClaimButton"));  // CLOSE
    ASSERT_FALSE(PanelOpen());
    // No boot here: the panel and its cards are the same objects as in the turn before, so r2 lies
    // face down only if the game turned it back.
    Preferences().SetInt("isTimeRunning", 1);  // the next gift, in the same run
    driver.Frame();
    ASSERT_TRUE(driver.Click("GiftButton"));
    EXPECT_EQ(faceUp(), "");
    EXPECT_EQ(driver.Find("GiftWon"), nullptr);

    ASSERT_TRUE(driver.Click("r3"));
    ASSERT_TRUE(driver.Click("ClaimButton"));
    // Here the cards are new objects, so the r3 found face up must have been remembered in the
    // store.
    driver.Boot(scenes::kHome);  // a restart with the doubling ad on offer
    driver.Frame();
    ASSERT_TRUE(driver.Click("GiftButton"));
    EXPECT_EQ(faceUp(), "r3");
    EXPECT_NE(driver.Find("GiftWon"), nullptr);
}

TEST_F(DailyGift, TheDoublingAdPaysTheGiftAlsoWhenItsPanelClosedFirst) {
    OpenPanel();
    Fill();
    const int balance = CurrencyController::GetBalance();
    ASSERT_TRUE(driver.Click("r2"));
    ASSERT_TRUE(driver.Click("ClaimButton"));
    ASSERT_TRUE(driver.Click("ExtraRewardButton"));
    // Called directly, not by a click, so that the panel is gone while the ad is still in front
    // and the reward arrives with nothing open to show it.
    Gift().CloseRewardPanel();
    fake.Earn(AdFormat::Rewarded);
    fake.Close(AdFormat::Rewarded);
    driver.Frame(2);
    EXPECT_EQ(RewardDialog(), nullptr);
    ASSERT_TRUE(driver.Click("GiftButton"));
    EXPECT_EQ(Text("GiftRewardText"), "Collect 2x More");
    ASSERT_TRUE(driver.Click("ClaimButton"));
    // No card was picked after the ad, so the second claim pays r2 again: 10 + 10.
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
}

TEST(DailyGiftWait, ReadsAsAClockWithTheWholeDaysInFront) {
    // 266399 is 3 days (259200) and 7199 s, one second short of two hours. 2.3e9 is 26620 days and
    // 32000 s, which is 8 h 53 min 20 s. Fractions are cut off, not rounded, so 86399.9 stays
    // below a day. Negative values and NaN read as no wait at all, and 1e30 stops at a cap of
    // 100000000 days.
    const std::pair<double, const char*> cases[] = {
        {-5, "00:00:00"},         {0, "00:00:00"},          {86399.9, "23:59:59"},
        {86400, "1d 00:00:00"},   {266399, "3d 01:59:59"},  {2.3e9, "26620d 08:53:20"},
        {1e30, "100000000d 00:00:00"}, {std::nan(""), "00:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(RealTimeCounter::WaitText(seconds), text) << seconds;
}

TEST_F(DailyGift, AfterTheClockWasSetBackTheClockShowsTheRealWaitAndATapSaysWhenTheGiftComes) {
    // The date the wait runs from, seconds ahead of the wall clock: a day
    // one (saved a second ago), a date saved 50 hours ahead, a date in 2100.
    const std::pair<double, const char*> cases[] = {
        {-1, "23:59:59"}, {50 * 3600.0, "3d 02:00:00"}, {4'102'444'800.0 - kNow, "d "}};
    for (auto [ahead, wait] : cases) {
        SCOPED_TRACE(ahead);
        Preferences().SetInt("isFirstTime", 1);
        Preferences().SetInt("isTimeRunning", 0);
        // Ticks are 100 ns long, so a second has 1e7 of them; the product goes through double and
        // is cut to whole ticks.
        const auto ticks = static_cast<int64_t>(ahead * 1e7);
        Preferences().SetString("lastSavedDate1",
                                std::to_string(RewardSystem::ToBinary(RewardSystem::NowLocalTicks() + ticks)));
        driver.Boot(scenes::kHome);
        driver.Frame(2);
        EXPECT_FALSE(Gift().isRewardReady);
        EXPECT_NE(Text("GiftClock").find(wait), std::string::npos) << Text("GiftClock");
        ASSERT_TRUE(driver.Click("GiftButton"));
        EXPECT_FALSE(PanelOpen());
        const std::string toast = driver.Find("Toast")->GetComponent<Toast>()->messageTransform->GetComponent<engine::Text>()->text;
        EXPECT_EQ(toast, "Your daily gift comes in " + Text("GiftClock"));
        if (ahead < 0) {
            // While the scene runs the wait follows the wall clock.
            WallClock::Advance(3600);
            driver.Frame();
            // 86399 - 3600 = 82799 s. There is no boot in between, so the running clock has to
            // follow the wall clock and not the frames.
            EXPECT_EQ(Text("GiftClock"), "22:59:59");
        }
    }
}

TEST_F(DailyGift, ClaimingWithoutAPickPaysNothingAndAfterTheAdAPickPays) {
    OpenPanel();
    Fill();
    const int balance = CurrencyController::GetBalance();
    ASSERT_TRUE(driver.Click("ClaimButton"));
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    ASSERT_TRUE(driver.Click("ExtraRewardButton"));
    // The ad is not closed in this test: the second claim is opened by the reward, not by the
    // close.
    fake.Earn(AdFormat::Rewarded);
    driver.Frame();
    ASSERT_TRUE(driver.Click("r3"));
    ASSERT_TRUE(driver.Click("ClaimButton"));
    // Only r3 pays, and only once: the claim made before the ad had no card, so it is not made
    // good later.
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 15);
}

// ---- Clocks -----------------------------------------------------------------------

TEST_F(Ads, DayActionFiresAgainOnlyAfterItsIntervalOfDays) {
    driver.Boot(scenes::kHome);
    int fired = 0;
    Connection listen;
    // One start of the game as the action sees it: the object is made, gets a frame to check its
    // date and is destroyed, with a further frame for the removal. What one start knows of another
    // can therefore come only from the store.
    auto start = [&] {
        GameObject& o = driver.engine().CreateObject("DayAction");
        auto& action = o.AddComponent<DayAction>();
        action.dayInterval = 2;
        action.actionName = "bonus";
        listen = action.onActionReached.Connect([&] { ++fired; });
        driver.Frame();
        driver.engine().Destroy(o);
        driver.Frame();
    };
    // Cuts the time to a whole number of days: 1.7e9 / 86400 is 19675.9, so day is 19675 * 86400 =
    // 1699920000. The 100 s added below keep each start a little past the day's boundary.
    const double day = std::floor(kNow / 86400) * 86400;
    WallClock::SetOverride(day + 100);
    // Totals, not single results. The first start fires at once, n + 1 is too early, n + 2
    // completes the interval of 2 days, and n + 3 is again only one day after the last firing.
    const int expected[] = {1, 1, 2, 2};  // day n, n + 1, n + 2, n + 3
    for (int d = 0; d < 4; ++d) {
        WallClock::SetOverride(day + d * 86400.0 + 100);
        start();
        EXPECT_EQ(fired, expected[d]) << "day n + " << d;
    }
}

TEST_F(Ads, RepeatingActionFiresFirstAfterItsDelayThenOncePerPeriod) {
    driver.Boot(scenes::kHome);
    GameObject& o = driver.engine().CreateObject("Repeat");
    auto& action = o.AddComponent<RepeatingAction>();
    // The fields are filled in before the first frame, so the action has its name, delay and
    // period by the time it first runs.
    action.actionName = "tip";
    action.repeatRateSeconds = 60;
    action.inTimeSeconds = 10;
    int fired = 0;
    Connection listen = action.onActionReached.Connect([&] { ++fired; });
    driver.Frame();
    EXPECT_EQ(fired, 0);
    WallClock::Advance(10);
    // Called by hand, so the result does not depend on how often the component itself looks at the
    // clock. Exactly 10 s is enough: the limit belongs to the firing side.
    action.UpdateAction();
    EXPECT_EQ(fired, 1);
    // The period counts from the first firing at 10 s and not from the creation: at 69.9 s nothing
    // happens, at 70 s the second one fires.
    WallClock::Advance(59.9);
    action.UpdateAction();
    EXPECT_EQ(fired, 1);
    WallClock::Advance(0.1);
    action.UpdateAction();
    EXPECT_EQ(fired, 2);
}

TEST(RewardSystemDates, TheStoredDateIsALocalDateInItsSixtyFourBitForm) {
    const int64_t local = RewardSystem::NowLocalTicks();
    const int64_t binary = RewardSystem::ToBinary(local);
    EXPECT_LT(binary, 0) << "bit 63 set: negative as signed decimal";
    // The two top bits hold the kind of date, here binary 10, which is 2 once the other 62 bits
    // are shifted out.
    EXPECT_EQ(static_cast<uint64_t>(binary) >> 62, 2u) << "bit 62 clear";
    EXPECT_EQ(RewardSystem::FromBinary(binary), local);
    // With neither kind bit set there is nothing to convert, and the number comes back as it is.
    EXPECT_EQ(RewardSystem::FromBinary(1), 1) << "a plain tick count";
    // 2020-01-01 00:00:00 UTC in ticks, as stored with a local kind.
    constexpr int64_t k2020 = 637'134'336'000'000'000;
    // The low 62 bits hold UTC ticks, although a local time is passed in. Adding the local offset
    // and masking off the two kind bits must therefore give k2020 again, whatever time zone the
    // test runs in.
    EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(RewardSystem::ToBinary(k2020 + RewardSystem::LocalOffsetTicks())) &
                                   ((1ull << 62) - 1)),
              k2020);
}

// ---- The house network -------------------------------------------------------------

class RecordingPresenter : public platform::AdPresenter {
public:
    // Keeps a copy of the last showing, whose watched and closed callbacks the test calls in place
    // of a player.
    void Present(const Showing& s) override { showing = s, ++presented; }
    void ShowBanner(uint64_t, const platform::BannerView&, int) override { ++banners; }
    void RemoveBanner(uint64_t) override { --banners; }
    Showing showing;
    // `presented` only grows, while `banners` is the number on screen at the moment, as
    // RemoveBanner takes one off.
    int presented = 0, banners = 0;
};

TEST(HouseAdNetwork, LoadsAfterTheDelayAtTheFillRateAndARewardedCardPaysOnlyWhenWatchedToItsEnd) {
    platform::HouseAdNetwork network;
    double now = 0;
    network.clock = [&] { return now; };
    RecordingPresenter presenter;
    network.SetPresenter(&presenter);
    auto rewarded = network.CreateRewardedAd("unit");
    int loaded = 0, earned = 0, closed = 0, failed = 0;
    rewarded->OnAdLoaded.ConnectForLifetime([&] { ++loaded; });
    rewarded->OnUserEarnedReward.ConnectForLifetime([&](const platform::Reward&) { ++earned; });
    rewarded->OnAdClosed.ConnectForLifetime([&] { ++closed; });
    rewarded->OnAdFailedToShow.ConnectForLifetime([&](const std::string&) { ++failed; });
    rewarded->LoadAd({});
    now = 1.4;
    // Two polls, because a load that is due is queued by one and delivered by the next. After a
    // single poll an ad that came too early could go unnoticed.
    network.Poll();
    network.Poll();
    EXPECT_FALSE(rewarded->IsLoaded());
    // The load was asked for at 0, so exactly 1.5 s is already enough.
    now = 1.5;
    network.Poll();  // due: queued
    network.Poll();  // delivered
    EXPECT_TRUE(rewarded->IsLoaded());
    EXPECT_EQ(loaded, 1);

    // Closed early: no reward.
    rewarded->Show();
    EXPECT_FALSE(rewarded->IsLoaded());
    ASSERT_EQ(presenter.presented, 1);
    EXPECT_TRUE(presenter.showing.rewarded);
    presenter.showing.closed();
    // The callbacks only queue their events; the counters move when the network is polled.
    network.Poll();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 0);
    // Watched to the end: one reward, then the close.
    rewarded->LoadAd({});
    // The second load was asked for at 1.5, so it is due at 3 and well past that here.
    now = 4;
    network.Poll();
    network.Poll();
    rewarded->Show();
    presenter.showing.watched();
    presenter.showing.closed();
    network.Poll();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 2);
    // An ad is good for one showing. Without another LoadAd this show fails through its event, and
    // the presenter gets no new card.
    rewarded->Show();  // spent
    network.Poll();
    EXPECT_EQ(failed, 1);

    // No fill: the load fails; a banner that fills is drawn until destroyed.
    network.settings.fillRate = 0;
    auto interstitial = network.CreateInterstitial("unit");
    std::string message;
    interstitial->OnAdFailedToLoad.ConnectForLifetime([&](const std::string& m) { message = m; });
    interstitial->LoadAd({});
    now = 10;
    network.Poll();
    network.Poll();
    EXPECT_EQ(message, "No fill");
    // From here on each load fills, so the failure of the next banner cannot be put down to the
    // fill rate; its message differs from "No fill" too.
    network.settings.fillRate = 100;
    auto banner = network.CreateBanner("", platform::AdSize::Banner(), platform::AdPosition::Bottom);
    std::string bannerMessage;
    banner->OnAdFailedToLoad.ConnectForLifetime([&](const std::string& m) { bannerMessage = m; });
    banner->LoadAd({});
    now = 12;
    network.Poll();
    network.Poll();
    EXPECT_EQ(bannerMessage, "No ad unit identifier is set");
    auto good = network.CreateBanner("unit", platform::AdSize::Banner(), platform::AdPosition::Bottom);
    good->LoadAd({});
    now = 14;
    network.Poll();
    // One poll is enough here, because the banner is drawn when its load is found due, one poll
    // before its event would be delivered. The count of 1 also shows that the failed banner was
    // never drawn.
    EXPECT_EQ(presenter.banners, 1);
    // Destroying the unit takes its banner off the screen; no other call is needed.
    good.reset();
    EXPECT_EQ(presenter.banners, 0);
}

TEST_F(Ads, TheTestSwitchPutsSampleIdentifiersOfTheNetworksShapeInPlaceOfTheConfiguredOnes) {
    BootGame(3);
    AdmobAds& ads = *AdmobAds::instance;
    EXPECT_EQ(ads.admobBannerID, "house-banner");
    ads.testAdsEnabled();
    // Copies taken after the switch. The three ad units have a slash between their two numbers,
    // the application a tilde.
    const std::pair<std::string, char> ids[] = {
        {ads.admobBannerID, '/'}, {ads.admobInterstitialID, '/'}, {ads.rewardAdsId, '/'}, {ads.appID, '~'}};
    for (const auto& [id, separator] : ids) {
        const std::string prefix = "house-app-pub-";
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for a prefix without searching the rest.
        ASSERT_EQ(id.rfind(prefix, 0), 0u) << id;
        const std::string rest = id.substr(prefix.size());
        // 16 digits, the separator at index 16 and 10 more digits make 27 characters.
        ASSERT_EQ(rest.size(), 27u) << id;
        EXPECT_EQ(rest[16], separator) << id;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (i == 16) continue;
            // The cast matters: isdigit is undefined for negative values, which a plain char can
            // hold.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(rest[i]))) << id;
        }
    }
}

}  // namespace
