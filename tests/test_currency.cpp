// Coin balance, its notifications and labels, the hint tokens and the
// flying coin.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyBallance.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/LocalData.h"
#include "game/rewards/RubyFly.h"

using namespace engine;

namespace {

// Records the order of the balance notifications while alive.
struct EventLog {
    // Both callbacks capture this, so an EventLog has to stay where it was built. The vector is
    // declared first and is therefore destroyed last, after the two connections whose callbacks
    // write to it.
    std::vector<std::string> events;
    Connection changed = CurrencyController::onBalanceChanged.Connect([this] { events.push_back("changed"); });
    Connection increased = CurrencyController::onBallanceIncreased.Connect(
        [this](int32_t v) { events.push_back("increased " + std::to_string(v)); });
};

}  // namespace

// The balance of 10 is a default supplied on reading: the key is still absent afterwards, so a
// plain read leaves the store untouched.
TEST(CurrencyController, FreshStoreReadsTenWithoutStoringAndCreditStoresEncrypted) {
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_FALSE(Preferences().HasKey("coins"));

    // Credit builds on the default even though nothing is stored yet: 10 + 5 = 15.
    CurrencyController::CreditBalance(5);
    EXPECT_EQ(CurrencyController::GetBalance(), 15);
    // Stored as cipher text, and the switch is off again for everyone else.
    EXPECT_NE(Preferences().GetString("coins"), "");
    EXPECT_NE(Preferences().GetString("coins"), "15");
    // Written through CPrefStore but read back directly from Preferences, so 7 appears only if the
    // credit left encryption switched off.
    CPrefStore::SetInt("plain", 7);
    EXPECT_EQ(Preferences().GetInt("plain"), 7);
}

// A second store opens the same file while the first is still open, so the two agree only if the
// change was written before the credit or debit returned.
TEST(CurrencyController, EveryChangeReachesTheDiskAtOnce) {
    TestDriver driver;
    const auto file = driver.dataDir() / "prefs.db";
    ASSERT_TRUE(Preferences().Open(file));
    CurrencyController::CreditBalance(5);
    {
        PreferenceStore reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.GetString("coins"), Preferences().GetString("coins"));
    }
    // Debit is checked separately from credit, here 15 - 4 = 11. The comparison is between stored
    // texts, so no decryption is involved.
    EXPECT_TRUE(CurrencyController::DebitBalance(4));
    {
        PreferenceStore reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.GetString("coins"), Preferences().GetString("coins"));
    }
}

TEST(CurrencyController, DebitRefusesToGoBelowZero) {
    struct Case { int32_t balance, debit; bool ok; int32_t after; size_t events; };
    // Taking 3 from 2 is refused, leaving 2 and raising nothing. Taking 3 from 3 is allowed,
    // because exactly zero is a valid result. A successful debit raises one event.
    const Case cases[] = {{2, 3, false, 2, 0}, {3, 3, true, 0, 1}, {10, 3, true, 7, 1}};
    for (const auto& c : cases) {
        GameRun run;  // each case from a fresh store
        CurrencyController::SetBalance(c.balance);
        // Connected after the starting balance is set, so the count covers the debit alone.
        EventLog log;
        EXPECT_EQ(CurrencyController::DebitBalance(c.debit), c.ok) << c.balance << " - " << c.debit;
        EXPECT_EQ(CurrencyController::GetBalance(), c.after) << c.balance << " - " << c.debit;
        EXPECT_EQ(log.events.size(), c.events) << c.balance << " - " << c.debit;
    }
}

// Credit saturates instead of wrapping: INT32_MAX - 1 plus 5 stays at INT32_MAX, and INT32_MIN + 1
// minus 5 stays at INT32_MIN. The third case also shows that credit accepts a negative amount,
// while debit refuses one.
TEST(CurrencyController, BalanceStopsAtTheInt32LimitAndNegativeDebitsAreRefused) {
    struct Case { int32_t start; int32_t credit; int32_t expected; };
    const Case cases[] = {
        {INT32_MAX - 1, 5, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN + 1, -5, INT32_MIN},
        {10, 5, 15},
    };
    for (const auto& c : cases) {
        CurrencyController::SetBalance(c.start);
        CurrencyController::CreditBalance(c.credit);
        EXPECT_EQ(CurrencyController::GetBalance(), c.expected) << c.start << " + " << c.credit;
    }
    CurrencyController::SetBalance(10);
    EXPECT_FALSE(CurrencyController::DebitBalance(-5));
    // INT32_MIN has no positive counterpart in int32_t, so it must be refused before anything
    // negates it.
    EXPECT_FALSE(CurrencyController::DebitBalance(INT32_MIN));
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
}

// SetBalance is silent, while credit and debit notify. Comparing the whole list fixes the order
// too: a listener for the increase runs after those for the change, and receives the amount added
// (10), not the new balance (14).
TEST(CurrencyController, CreditRaisesChangedThenIncreasedAndDebitOnlyChanged) {
    EventLog log;
    CurrencyController::SetBalance(4);
    EXPECT_TRUE(log.events.empty());
    CurrencyController::CreditBalance(10);
    CurrencyController::DebitBalance(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "increased 10", "changed"}));
}

TEST(CurrencyController, AnUnreadableBalanceIsKeptAsideBeforeTheFirstOverwrite) {
    // The unreadable value is written by a function because the cases store different types, two
    // strings and one integer. The kept copy is text in each case, so the integer 250 becomes
    // "250".
    struct Case { const char* name; std::function<void()> store; std::string keptText; };
    const Case cases[] = {
        {"cipher text of other keys", [] { Preferences().SetString("coins", "07bsnzEk/w6DR4lSDrDT7A=="); },
         "07bsnzEk/w6DR4lSDrDT7A=="},
        {"not Base64", [] { Preferences().SetString("coins", "garbage!"); }, "garbage!"},
        {"a plain integer", [] { Preferences().SetInt("coins", 250); }, "250"},
    };
    for (const auto& c : cases) {
        GameRun run;  // each case from a fresh store
        // The clock is pinned because its time becomes part of the backup key, which the lookup
        // below spells out in full.
        WallClock::SetOverride(1709618828.0);  // 2024-03-05 06:07:08
        LogCapture log;
        c.store();
        EXPECT_EQ(CurrencyController::GetBalance(), 10) << c.name;
        EXPECT_EQ(Preferences().Entries().size(), 1u) << c.name;  // reading changes nothing
        // This is the first write over the unreadable value. The old content moves to the dated
        // key, then the default 10 plus 5 is stored under coins.
        CurrencyController::CreditBalance(5);
        EXPECT_EQ(CurrencyController::GetBalance(), 15) << c.name;
        const auto kept = Preferences().Find("coins.unreadable.20240305-060708");
        ASSERT_TRUE(kept) << c.name;
        EXPECT_EQ(kept->value, c.keptText) << c.name;
        CurrencyController::CreditBalance(1);  // readable now: nothing more is kept
        // Two entries remain, coins and the single backup. A second backup would mean that the
        // value just written could not be read back.
        EXPECT_EQ(Preferences().Entries().size(), 2u) << c.name;
        EXPECT_TRUE(log.Contains("kept under coins.unreadable.20240305-060708")) << c.name;
    }
}

// The configuration cannot change the store's keys: a balance stored before
// stays readable whatever the configuration says.
TEST(CurrencyController, SaltsInTheConfigurationDoNotMakeTheBalanceUnreadable) {
    // Stored before the configuration is installed, so the final read has to decrypt text written
    // under the earlier state.
    CurrencyController::SetBalance(240);
    std::string error;
    const auto config = GameConfig::Parse(
        R"({"prefSalt": 99, "encryptionSalt": "00112233445566778899aabbcc"})", error);
    ASSERT_TRUE(config) << error;
    ConfigController::Install(*config);
    EXPECT_EQ(CurrencyController::GetBalance(), 240);
}

TEST(CurrencyController, TheEncryptionSwitchIsScopedAndSurvivesAnException) {
    try {
        // The scope's destructor runs while the exception unwinds the stack. That is what turns
        // encryption off again before the plain write below.
        const CPrefStore::RijndaelScope encrypted;
        CPrefStore::SetInt("secret", 1);
        throw std::runtime_error("fails half-way");
    } catch (const std::runtime_error&) {
    }
    CPrefStore::SetInt("plain", 7);
    EXPECT_EQ(Preferences().GetInt("plain"), 7);
    {
        // Scopes nest, so the inner destructor has to restore the previous state, not simply
        // switch encryption off. Otherwise the read of "secret" would no longer be decrypted.
        const CPrefStore::RijndaelScope outer;
        { const CPrefStore::RijndaelScope inner(false); }
        EXPECT_EQ(CPrefStore::GetInt("secret"), 1);  // still on after the inner scope
    }
}

TEST(CurrencyBallance, LabelFollowsTheBalanceAndLeavesWithItsObject) {
    // The signal is static and outlives this scene, so connections are counted relative to this
    // starting value.
    const size_t before = CurrencyController::onBalanceChanged.size();
    {
        TestDriver driver;
        auto make = [&](const char* name) -> Text& {
            auto& o = driver.engine().CreateObject(name);
            auto& text = o.AddComponent<Text>();
            o.AddComponent<CurrencyBallance>();
            return text;
        };
        Text& kept = make("Kept");
        Text& doomed = make("Doomed");
        driver.Frame();
        EXPECT_EQ(kept.text, "10");
        CurrencyController::CreditBalance(1234);
        EXPECT_EQ(kept.text, "1244");  // no grouping
        EXPECT_EQ(doomed.text, "1244");

        // The frame after Destroy lets the removal finish before connections are counted. Of the
        // two labels, one connection is left.
        driver.engine().Destroy(doomed.gameObject());
        driver.Frame();
        EXPECT_EQ(CurrencyController::onBalanceChanged.size(), before + 1);
        CurrencyController::DebitBalance(4);
        EXPECT_EQ(kept.text, "1240");
    }
    // Tearing the whole scene down removes the rest.
    EXPECT_EQ(CurrencyController::onBalanceChanged.size(), before);
    // With the scene gone, a leftover connection would call into a destroyed label here.
    CurrencyController::CreditBalance(1);
}

namespace {

// A token keeper with its labels and effects, as a scene sets it up.
struct Keeper {
    TestDriver driver;
    // These pointers do not own anything: the objects belong to the driver's engine and are valid
    // only as long as this Keeper.
    LocalData* data;
    Animator* bulbEffect;
    Animator* handEffect;

    explicit Keeper(int32_t level) {
        // The level is stored before the component is added, and the labels and effects are wired
        // before the first frame, so start-up code finds everything in place.
        Prefs::SetCurrentLevel(level);
        auto& o = driver.engine().CreateObject("LocalData");
        data = &o.AddComponent<LocalData>();
        data->txtbulbs = &Label("Bulbs");
        data->txthands = &Label("Hands");
        // The field names do not match their use: txtDeduction shows the bulb amount and
        // txtDeductionBulb the hand amount, as the deduction test confirms.
        data->txtDeduction = &Label("BulbAmount");
        data->txtDeductionBulb = &Label("HandAmount");
        bulbEffect = &driver.engine().CreateObject("BulbEffect").AddComponent<Animator>();
        handEffect = &driver.engine().CreateObject("HandEffect").AddComponent<Animator>();
        data->deductionAnim = bulbEffect;
        data->deductionHands = handEffect;
        driver.Frame();
    }
    Text& Label(const char* name) {
        auto& label = driver.engine().CreateObject(name).AddComponent<Text>();
        // A marker text: a label still reading "scene" has not been written to.
        label.text = "scene";
        return label;
    }
};

}  // namespace

TEST(LocalData, GrantsTwoOfEachOnceAndSpendingSticks) {
    {
        Keeper k(3);
        EXPECT_EQ(k.data->totalLocalBulbs, 2);
        EXPECT_EQ(k.data->totalLocalHands, 2);
        EXPECT_EQ(Preferences().GetInt("onetime"), 1);
        k.data->UpdateLocalBulb();
        k.data->UpdateLocalBulb();
        k.data->UpdateLocalHand();
        EXPECT_EQ(Preferences().GetInt("localBulbs"), 0);
        EXPECT_EQ(Preferences().GetInt("localHands"), 1);
    }
    // A second keeper on the same store finds "onetime" set and loads 0 and 1. A stored zero
    // counts as spent and is not topped up to 2.
    Keeper restarted(3);
    EXPECT_EQ(restarted.data->totalLocalBulbs, 0);
    EXPECT_EQ(restarted.data->totalLocalHands, 1);
}

TEST(LocalData, LabelsFollowTheCountsExceptOnTheTutorialLevel) {
    struct Case { int32_t level; const char* afterSpend; const char* afterStep; };
    // On level 0 the count still drops to 1 but the labels stay untouched. On level 3 the bulb
    // label shows 1 after one spend, and the hand label shows the unspent 2 after a fixed step.
    const Case cases[] = {{0, "scene", "scene"}, {3, "1", "2"}};
    for (const auto& c : cases) {
        GameRun run;  // each case from a fresh store
        Keeper k(c.level);
        k.data->txtbulbs->text = "scene";
        k.data->UpdateLocalBulb();
        EXPECT_EQ(Preferences().GetInt("localBulbs"), 1) << c.level;
        EXPECT_EQ(k.data->txtbulbs->text, c.afterSpend) << c.level;
        // No hand is spent here, so only the periodic refresh can replace this text.
        k.data->txthands->text = "stale";
        k.driver.Advance(0.05f);  // at least one fixed step
        EXPECT_EQ(k.data->txthands->text, c.level == 0 ? "stale" : c.afterStep) << c.level;
    }
}

TEST(LocalData, DeductionEffectsByExactName) {
    struct Case { const char* name; bool bulb, hand; };
    // Matching is case-sensitive, and an unknown or empty name does nothing. The amount is shown
    // exactly as passed, and the other label keeps its marker.
    const Case cases[] = {{"bulb", true, false}, {"hand", false, true}, {"Bulb", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        GameRun run;  // each case from a fresh store
        Keeper k(3);
        k.data->PlayDeductionAnim(c.name, "-7");
        EXPECT_EQ(k.bulbEffect->GetBool("deductBulb"), c.bulb) << c.name;
        EXPECT_EQ(k.data->txtDeduction->text, c.bulb ? "-7" : "scene") << c.name;
        EXPECT_EQ(k.handEffect->GetBool("deductHand"), c.hand) << c.name;
        EXPECT_EQ(k.data->txtDeductionBulb->text, c.hand ? "-7" : "scene") << c.name;
    }
}

TEST(LocalData, ASecondKeeperIsASetupErrorAndTheFirstStays) {
    TestDriver driver;
    LogCapture log;
    auto& first = driver.engine().CreateObject("First").AddComponent<LocalData>();
    driver.engine().CreateObject("Second").AddComponent<LocalData>();
    EXPECT_EQ(LocalData::instance, &first);
    EXPECT_TRUE(log.Contains("a second LocalData"));
    // Destroying the first keeper clears instance at once, without a frame in between. The second
    // one does not take its place.
    driver.engine().Destroy(first.gameObject());
    EXPECT_EQ(LocalData::instance, nullptr);
}

TEST(RubyFly, EachLandedCoinCreditsOneAndDisappears) {
    TestDriver driver;
    auto& labelObject = driver.engine().CreateObject("Balance");
    auto& label = labelObject.AddComponent<Text>();
    labelObject.AddComponent<CurrencyBallance>();
    driver.Frame();
    EventLog log;
    for (int i = 0; i < 10; ++i) {
        auto& coin = driver.engine().CreateObject("Coin").AddComponent<RubyFly>();
        // Called directly, so landing is tested without the flight. Each call credits one coin: 10
        // + 10 = 20, with a changed and an increased event each time.
        coin.OnMoveComplete();
    }
    EXPECT_EQ(CurrencyController::GetBalance(), 20);
    EXPECT_EQ(label.text, "20");
    EXPECT_EQ(log.events.size(), 20u);  // ten of each notification
    driver.Advance(0.1f);
    // After 0.1 s the coins still exist but have begun to shrink. By 0.25 s in total, no object
    // named Coin is left.
    ASSERT_NE(driver.Find("Coin"), nullptr);
    EXPECT_LT(driver.Find("Coin")->transform.localScale().x, 1.0f);
    driver.Advance(0.15f);
    EXPECT_EQ(driver.Find("Coin"), nullptr);
}
