#include "game/rewards/RealTimeCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "game/flow/AdRequests.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/RewardSystem.h"
#include "kit/Timer.h"
#include "kit/TimerText.h"
#include "kit/Toast.h"

namespace {
void SetText(engine::Text* t, const std::string& text) {
    if (t) t->text = text;
}

struct CardReward {
    const char* name;
    const char* log;
    const char* text;
    int32_t id;
};
constexpr CardReward kCards[] = {{"r1", "Bulb Awarded", "5 Extra Coins", 1},
                                 {"r2", "hands Awarded", "10 Extra Coins", 2},
                                 {"r3", "Coins Awarded", "15 Extra Coins", 3}};
// Face index of card 0, 1, 2 in each arrangement.
constexpr int kArrangements[3][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
}  // namespace

void RealTimeCounter::Start() {
    SetText(rewardTxt, "");
    isRewardReady = false;
    isRewardClaimed = true;
    isClaimed = false;
    timer = kWaitSeconds - RewardSystem::instance->CheckDate();
    if (engine::Preferences().GetInt("isFirstTime", 0) == 0) {
        engine::Preferences().SetInt("isFirstTime", 1);
        SaveTimer();
    }
    if (engine::Preferences().GetInt("isTimeRunning", 0) == 1) {
        isRewardReady = true;
        ShowTeaser();
        isRewardClaimed = false;
        engine::Preferences().SetInt("isRewarded", 1);
        engine::SetActive(notification, true);
    } else if (Turn() != 0) {
        engine::SetActive(notification, true);  // the collected gift's doubling ad or second claim still waits
    }
}

int32_t RealTimeCounter::Turn() const {
    const int32_t turn = engine::Preferences().GetInt(kTurnKey, 0);
    if (turn == kTurnSecondClaim) return turn;
    // The ad on offer is spent once asked for, whether or not one was shown.
    if (turn == kTurnAdOffered && engine::Preferences().GetInt("extraReward", 0) == 1) return turn;
    return 0;
}

void RealTimeCounter::SetTurn(int32_t turn, int32_t card) {
    if (turn == 0) {
        engine::Preferences().DeleteKey(kTurnKey);
        engine::Preferences().DeleteKey(kTurnCardKey);
        return;
    }
    engine::Preferences().SetInt(kTurnKey, turn);
    engine::Preferences().SetInt(kTurnCardKey, card);
}

bool RealTimeCounter::PanelOpen() const { return rewardPanelReady && rewardPanelReady->activeSelf(); }

void RealTimeCounter::SaveTimer() {
    RewardSystem::instance->SaveDate();
    timer = kWaitSeconds - RewardSystem::instance->CheckDate();
    engine::Preferences().SetInt("isTimeRunning", 0);
    engine::Preferences().SetInt("isRewarded", 0);
    isRewardReady = false;
}

void RealTimeCounter::ShowTeaser() {
    if (rewardType == 0) SetText(rewardTxt, "2 Extra Bulb!");
    else if (rewardType == 1) SetText(rewardTxt, "2 Extra Hands");
}

void RealTimeCounter::Update() {
    if (engine::Preferences().GetInt("isTimeRunning", 0) != 0) {
        isRewardReady = true;
        engine::Preferences().SetInt("isRewarded", 1);
        return;
    }
    // The wait is read from the wall clock each frame rather than counted
    // down by frame times, which a float the size of a day cannot add up
    // without drifting by minutes an hour.
    timer = kWaitSeconds - RewardSystem::instance->CheckDate();
    if (timer > 0) {
        engine::SetActive(notification, !PanelOpen() && Turn() != 0);
        // The clock shows whole seconds: the next frame is due just after
        // the next one is reached (a little after: a float of a day's
        // seconds is only that exact).
        if (timer > 0)
            engine::Engine::Current().RequestFrameAt(engine::Time::time() + (timer - std::floor(timer)) + 0.01);
        return;
    }
    SetTurn(0, 0);  // a new gift ends what was left of the last one
    rewardType = engine::Random::Shared().Range(0, 2);
    engine::SetActive(notification, true);
    engine::Preferences().SetInt("isTimeRunning", 1);
    engine::Preferences().SetInt("extraReward", 1);
    ShowTeaser();
    isRewardClaimed = false;
}

std::string RealTimeCounter::WaitText(double seconds) {
    // Held below a hundred million days, so no cast can overflow.
    const auto s = static_cast<int64_t>(std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 8.64e12));
    const std::string clock = TimerText::Format(static_cast<int32_t>(s % 86400), true, true, true);
    return s < 86400 ? clock : std::to_string(s / 86400) + "d " + clock;
}

void RealTimeCounter::OpenReward() {
    const int32_t turn = isRewardReady ? 0 : Turn();
    if (!isRewardReady && turn == 0) {
        if (Toast::instance) Toast::instance->ShowMessage(ToastText::GiftComesIn(WaitText(timer)), 2);
        return;
    }
    engine::SetActive(notification, false);
    SetText(claimTxt, "COLLECT");
    SetText(txtpickDailyGift, "Pick your daily gift!");
    engine::SetActive(extraReward, false);
    if (rewardTxt) rewardTxt->gameObject().SetActive(false);
    engine::SetActive(rewardPanelReady, true);
    // Every card can carry a payout, so all three take presses.
    for (engine::GameObject* card : btnReward)
        if (card)
            if (auto* button = card->GetComponent<engine::Button>()) button->interactable = true;
    Arrange(engine::Random::Shared().Range(0, 3));
    // The cards of an earlier turn of this run are turned back over.
    TurnCardsDown();
    if (turn == 0) {
        // A fresh gift: one pick to come, however it became ready.
        isRewardClaimed = false;
        isClaimed = false;
        return;
    }
    // The rest of a turn whose gift was collected before a restart: the
    // panel as it stood after the collection, or after the doubling ad.
    rewardId = engine::Preferences().GetInt(kTurnCardKey, 0);
    TurnCardUp(rewardId);
    SetText(txtpickDailyGift, "Double reward watch ad!");
    if (rewardTxt) rewardTxt->gameObject().SetActive(true);
    const bool adOffered = turn == kTurnAdOffered;
    isRewardClaimed = adOffered;
    isClaimed = adOffered;
    SetText(rewardTxt, adOffered ? "Coins Claimed!" : "Collect 2x More");
    SetText(claimTxt, adOffered ? "CLOSE" : "COLLECT");
    engine::SetActive(extraReward, adOffered);
}

void RealTimeCounter::Arrange(int arrangement) {
    if (arrangement < 0 || arrangement > 2) return;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* card = btnReward[static_cast<size_t>(i)];
        if (!card) continue;
        const int face = kArrangements[arrangement][i];
        if (auto* image = card->GetComponent<engine::Image>()) image->color = defaultSprite[static_cast<size_t>(face)];
        card->SetName(kCards[face].name);
    }
}

void RealTimeCounter::TurnCardsDown() {
    if (dailyrewardAnim)
        for (const char* flip : {"rewardbtn1", "rewardbtn2", "rewardbtn3"}) dailyrewardAnim->SetBool(flip, false);
    if (giftSprite) giftSprite->gameObject().SetActive(false);
}

void RealTimeCounter::TurnCardUp(int32_t id) {
    if (id < 1 || id > 3) return;
    for (size_t i = 0; i < btnReward.size(); ++i) {
        if (!btnReward[i] || btnReward[i]->name() != kCards[id - 1].name) continue;
        if (i == 0) leftBtnAnim();
        else if (i == 1) centerBtnAnim();
        else rightBtnAnim();
    }
    if (giftSprite) giftSprite->gameObject().SetActive(true);
}

void RealTimeCounter::ChooseCard(engine::GameObject& card) {
    if (isRewardClaimed) return;
    isRewardClaimed = true;
    isClaimed = false;
    const std::string name = card.name();
    if (giftSprite) giftSprite->gameObject().SetActive(true);
    for (const CardReward& reward : kCards) {
        if (name != reward.name) continue;
        engine::Log::Info(reward.log);
        // The teaser goes at once; the card's amount follows as it turns.
        SetText(rewardTxt, "");
        const std::string text = reward.text;
        Timer::Schedule(*this, kTextDelay, [this, text] { SetText(rewardTxt, text); });
        rewardId = reward.id;
        if (giftSprite) giftSprite->sprite = spriteRewards[0];
    }
    SetText(txtpickDailyGift, "congratulations!");
    if (rewardTxt) rewardTxt->gameObject().SetActive(true);
}

void RealTimeCounter::leftBtnAnim() {
    if (dailyrewardAnim) dailyrewardAnim->SetBool("rewardbtn1", true);
}
void RealTimeCounter::rightBtnAnim() {
    if (dailyrewardAnim) dailyrewardAnim->SetBool("rewardbtn2", true);
}
void RealTimeCounter::centerBtnAnim() {
    if (dailyrewardAnim) dailyrewardAnim->SetBool("rewardbtn3", true);
}

void RealTimeCounter::Claim() {
    if (isClaimed) {
        HideRewardPanel();
        return;
    }
    isClaimed = true;
    switch (rewardId) {
        case 3: SetText(rewardTxt, "Coins Claimed!"); CurrencyController::Give15Coins(); break;
        case 2: SetText(rewardTxt, "Coins Claimed!"); CurrencyController::Give10Coins(); break;
        case 1: SetText(rewardTxt, "Coins Claimed!"); CurrencyController::Give5Coins(); break;
        default: break;
    }
    // The wait restarts with the payment, in the same commit; what the
    // turn still allows is stored beside it.
    if (engine::Preferences().GetInt(kTurnKey, 0) == kTurnSecondClaim) {
        SetTurn(0, 0);
    } else {
        SaveTimer();
        SetTurn(engine::Preferences().GetInt("extraReward", 0) == 1 ? kTurnAdOffered : 0, rewardId);
    }
    if (engine::Preferences().GetInt("extraReward", 0) == 1) engine::SetActive(extraReward, true);
    SetText(txtpickDailyGift, "Double reward watch ad!");
    SetText(claimTxt, "CLOSE");
}

void RealTimeCounter::ExtraRewardBtn() {
    if (engine::Preferences().GetInt("extraReward", 0) != 1) return;
    engine::Preferences().SetInt("extraReward", 0);
    // The gift is the ad's payee: the second pick and claim. Told while its
    // panel is gone (or the gift with its scene), the second claim waits in
    // the store for the next opening, as after a restart.
    std::weak_ptr<RealTimeCounter*> gift = self_;
    AdRequests::ShowRewardAds({"the daily gift's second pick", 0,
                               [gift, card = rewardId](const RewardPayee&, engine::Component&) {
                                   const auto live = gift.lock();
                                   if (live && (*live)->PanelOpen()) (*live)->GiveReward();
                                   else SetTurn(kTurnSecondClaim, card);
                               }});
}

void RealTimeCounter::GiveReward() {
    engine::SetActive(extraReward, false);
    isRewardClaimed = false;
    isClaimed = false;
    SetText(claimTxt, "COLLECT");
    SetText(rewardTxt, "Collect 2x More");
    SetTurn(kTurnSecondClaim, rewardId);
}

void RealTimeCounter::HideRewardPanel() {
    rewardId = 0;
    engine::SetActive(rewardPanelReady, false);
    // A gift not collected is forfeited: its wait restarts now. A collected
    // one restarted the wait when it paid.
    if (engine::Preferences().GetInt("isTimeRunning", 0) != 0) SaveTimer();
    SetTurn(0, 0);
}

void RealTimeCounter::CloseRewardPanel() {
    if (!isRewardReady && !PanelOpen()) return;
    TurnCardsDown();
    engine::SetActive(rewardPanelReady, false);
    if (isRewardClaimed && !isClaimed) Claim();
    HideRewardPanel();
}
