// Extra words in the game scene: collected once per level, counted towards
// the bar, flown to the extra-words button and claimed for coins that fly
// to the balance one at a time.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/WordRegion.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraProgress.h"
#include "game/rewards/ExtraWord.h"
#include "ui/ExtraWordDialog.h"
#include "scenes/Scenes.h"
#include "ui/DialogController.h"

using namespace engine;

namespace {

// Level 37 (LEAST, STEAL, LAST, SEAT, SALE, SALT) lists ale, ate, east, eat,
// late, let, sat, sea, seal, set, slate, stale, tale, tea and more.
constexpr int kLevel = 37;
const char* const kExtras[] = {"ALE", "ATE", "EAT", "LET", "SAT", "SEA", "SET", "TEA", "TALE", "EAST", "SEAL"};

class ExtraWords : public ::testing::Test {
protected:
    void Boot(int level = kLevel) {
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(std::max(level, Prefs::UnlockedLevel()));
        driver.Boot(scenes::kGame);
        GameConfig config = ConfigController::Config();
        config.extraWordTarget = 10;
        config.extraWordAward = 2;
        ConfigController::Install(config);
        driver.Frame(2);
    }
    // What the drag input hands over on release.
    void Submit(const std::string& word) { WordRegion::instance->CheckAnswer(word); }
    ExtraWord& extra() { return *ExtraWord::instance; }
    bool Glowing() { return extra().lightOpenEffect->activeSelf(); }
    bool Lit() { return extra().lightEffect->activeSelf(); }
    float MessageAlpha() { return extra().existMessageCG->alpha; }

    void Tap(const char* name) {
        GameObject* o = driver.Find(name);
        ASSERT_NE(o, nullptr) << name;
        driver.Tap(driver.ToScreen(o->transform.position()));
    }
    ExtraWordDialog* OpenDialog() {
        Tap("ExtraWordButton");
        driver.Advance(0.3f);  // the opening clip
        return dynamic_cast<ExtraWordDialog*>(DialogController::instance->current);
    }
    std::string ProgressText(ExtraWordDialog& d) { return d.progressText->text; }

    TestDriver driver{scenes::RegisterAll};
};

TEST_F(ExtraWords, TheTenthWordLightsTheGlowWhenItsFlightArrives) {
    Boot();
    for (int i = 0; i < 9; ++i) {
        Submit(kExtras[i]);
        driver.Advance(0.7f);
    }
    EXPECT_EQ(Prefs::ExtraProgress(), 9);
    EXPECT_FALSE(Glowing());

    Submit(kExtras[9]);  // EAST: arrives 0.4 + 4 x 0.05 s later
    EXPECT_EQ(Prefs::ExtraProgress(), 10);
    EXPECT_EQ(Prefs::TotalExtraAdded(), 10);
    driver.Advance(0.55f);
    EXPECT_FALSE(Glowing()) << "the glow waits for the flight";
    driver.Advance(0.1f);
    EXPECT_TRUE(Glowing());
    EXPECT_FALSE(Lit()) << "with the glow on, the light does not turn";
    // The letters fly and go: none is left behind.
    driver.Advance(1.0f);
    EXPECT_EQ(ObjectTemplates::instance->textFlyTransform->childCount(), 0);
}

TEST_F(ExtraWords, AFiveLetterWordArrivesAfterPointSixFiveSeconds) {
    Boot();
    const float before = extra().lightEffect->transform.localRotation();
    Submit("STALE");
    EXPECT_FALSE(Lit());
    EXPECT_GT(ObjectTemplates::instance->textFlyTransform->childCount(), 0) << "the letters set off at once";
    driver.Advance(0.62f);
    EXPECT_FALSE(Lit());
    driver.Advance(0.05f);
    EXPECT_TRUE(Lit()) << "the light turns on arrival";
    driver.Advance(0.45f);
    EXPECT_FALSE(Lit());
    EXPECT_NEAR(extra().lightEffect->transform.localRotation(), before - 60, 0.5f);
}

TEST_F(ExtraWords, AWordCountsOncePerLevelAndAgainOnAnother) {
    Boot();
    Submit("EAST");
    driver.Advance(1.5f);
    Submit("EAST");
    EXPECT_EQ(Prefs::ExtraProgress(), 1);
    EXPECT_EQ(Prefs::GetExtraWords(kLevel), std::vector<std::string>{"EAST"});
    EXPECT_TRUE(extra().isMessageShowing);
    driver.Advance(1.0f);
    EXPECT_FALSE(Lit()) << "nothing flies for a word already found";

    // The list is the level's: it comes back with the scene.
    driver.Boot(scenes::kGame);
    driver.Frame(2);
    EXPECT_EQ(ExtraWord::instance->extraWords, std::vector<std::string>{"EAST"});
    Submit("EAST");
    EXPECT_EQ(Prefs::ExtraProgress(), 1);

    Boot(67);  // STAGE, GATES, ...: EAST is an extra word there too
    ASSERT_NE(std::find(WordRegion::instance->validWords.begin(), WordRegion::instance->validWords.end(), "east"),
              WordRegion::instance->validWords.end());
    Submit("EAST");
    EXPECT_EQ(Prefs::ExtraProgress(), 2);
    EXPECT_EQ(Prefs::TotalExtraAdded(), 2);
}

TEST_F(ExtraWords, AlreadyFoundWordsWithinTheMessagePlayItOnce) {
    Boot();
    Submit("EAT");
    driver.Advance(1.0f);
    extra().existMessage->SetActive(false);

    Submit("EAT");
    driver.Advance(0.3f);
    EXPECT_TRUE(extra().existMessage->activeSelf());
    EXPECT_NEAR(MessageAlpha(), 1, 0.01f);
    driver.Advance(0.5f);  // holding
    Submit("EAT");         // 0.8 s in: dropped
    driver.Advance(0.2f);
    EXPECT_LT(MessageAlpha(), 1) << "fading out";
    driver.Advance(0.15f);  // 1.15 s: done, once
    EXPECT_NEAR(MessageAlpha(), 0, 0.01f);
    EXPECT_FALSE(extra().isMessageShowing);
    EXPECT_TRUE(extra().existMessage->activeSelf()) << "it rests at alpha 0";

    Submit("EAT");  // after the message: it plays again
    EXPECT_TRUE(extra().isMessageShowing);
}

TEST_F(ExtraWords, AClaimFliesTwentyCoinsAndLowersTheBarByTheTarget) {
    Prefs::SetExtraProgress(13);
    Boot();
    EXPECT_TRUE(Glowing());
    const int balance = CurrencyController::GetBalance();
    ExtraWordDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ProgressText(*dialog), "13/10");
    EXPECT_TRUE(dialog->claimButton->activeSelf());
    EXPECT_FLOAT_EQ(dialog->extraProgress->progressImage->fillAmount, 1.0f);

    Tap("ClaimButton");
    EXPECT_EQ(dialog->claimQuantity, 20);
    EXPECT_EQ(ProgressText(*dialog), "3/10");
    EXPECT_FALSE(dialog->claimButton->activeSelf());
    EXPECT_FLOAT_EQ(dialog->extraProgress->progressImage->fillAmount, 0.3f);
    EXPECT_EQ(Prefs::ExtraProgress(), 3);
    EXPECT_FALSE(Glowing());

    driver.Advance(0.45f);
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    driver.Advance(0.1f);  // 0.55 s: the first coin has landed
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 1);
    driver.Advance(1.8f);  // 2.35 s
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 19);
    driver.Advance(0.1f);  // 2.45 s: the last one
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
    driver.Advance(1.0f);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
}

TEST_F(ExtraWords, CoinsInTheAirWhenTheDialogClosesArePaidAtOnce) {
    Prefs::SetExtraProgress(10);
    Boot();
    const int balance = CurrencyController::GetBalance();
    ExtraWordDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Tap("ClaimButton");
    driver.Advance(1.0f);
    const int landed = CurrencyController::GetBalance() - balance;
    EXPECT_GT(landed, 0);
    EXPECT_LT(landed, 20);
    // What has not landed is kept in the store as it flies, for a stop of the game.
    EXPECT_EQ(Preferences().GetInt("extra_claim_unlanded"), 20 - landed);

    Tap("CloseButton");
    driver.Advance(0.3f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
    EXPECT_FALSE(Preferences().HasKey("extra_claim_unlanded"));
    driver.Advance(2.0f);
    EXPECT_EQ(CurrencyController::GetBalance(), balance + 20);
}

TEST_F(ExtraWords, CoinsOfAClaimCutShortByAStopArePaidAsTheNextSceneOpens) {
    for (int scene : {scenes::kHome, scenes::kMap, scenes::kGame}) {
        Preferences().SetInt("extra_claim_unlanded", 7);
        CurrencyController::SetBalance(10);
        driver.Boot(scene);
        driver.Frame();
        EXPECT_EQ(CurrencyController::GetBalance(), 17) << scene;
        EXPECT_FALSE(Preferences().HasKey("extra_claim_unlanded")) << scene;
        driver.Boot(scene);
        EXPECT_EQ(CurrencyController::GetBalance(), 17) << scene << ": paid once";
    }
}

TEST_F(ExtraWords, BelowTheTargetThereIsNothingToClaim) {
    Prefs::SetExtraProgress(4);
    Boot();
    ExtraWordDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ProgressText(*dialog), "4/10");
    // What a full bar pays, its coin just after the text.
    const GameObject* text = driver.Find("RewardText");
    const GameObject* coin = text ? text->parent()->FindChild("Coin") : nullptr;
    ASSERT_TRUE(text && coin);
    // The text ends at its box's right edge, whatever width it is drawn at.
    EXPECT_EQ(text->GetComponent<Text>()->align, TextAlign::Right);
    const float textEnd = text->transform.anchoredPosition.x + text->transform.size().x / 2;
    const float gap = coin->transform.anchoredPosition.x - coin->transform.size().x / 2 - textEnd;
    EXPECT_GE(gap, 4.f);
    EXPECT_LE(gap, 16.f);
    EXPECT_FALSE(dialog->claimButton->activeSelf());
    dialog->Claim();  // even if called, a bar that is not full pays nothing
    EXPECT_EQ(Prefs::ExtraProgress(), 4);
    // The back key closes it like any dialog.
    driver.PressKey(Key::Escape);
    driver.Advance(0.3f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
}

}  // namespace

TEST(ExtraProgressBar, FillIsTheShareOfTheTargetWithinZeroAndOne) {
    TestDriver driver;
    GameObject& o = driver.engine().CreateObject("Bar");
    auto& image = o.AddComponent<Image>();
    image.fillAmount = 0.5f;
    auto& bar = o.AddComponent<ExtraProgress>();
    EXPECT_EQ(bar.progressImage, &image);
    struct Case { float target, current, fill; };
    for (const Case c : {Case{0, 5, 0.5f}, Case{10, 3, 0.3f}, Case{10, 13, 1}, Case{10, -2, 0}}) {
        bar.target = c.target;
        bar.current = c.current;
        bar.UpdateUI();
        EXPECT_FLOAT_EQ(image.fillAmount, c.fill) << c.target << " " << c.current;
    }
}

TEST(ExtraWordFlight, TheMiddlePointBendsToTheLeftOfTheFlight) {
    const auto path = ExtraWord::FlightPath({0, 0, 0}, {2, 0, 0}, 0.4f);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_NEAR(path[1].x, 1, 1e-6);
    EXPECT_NEAR(path[1].y, 0.4f, 1e-6);  // left of a flight to the right is up
    EXPECT_NEAR(ExtraWord::FlightPath({0, 0, 0}, {2, 0, 0}, -0.4f)[1].y, -0.4f, 1e-6);
}
