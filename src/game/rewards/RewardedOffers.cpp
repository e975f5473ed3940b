/*
 * Drives the rewarded-video buttons from two conditions, a cooldown kept through CUtils and a
 * loaded video. A click hands the payee from VideoCoins to the video source; its callback starts
 * the cooldown and schedules ShowReward, which leaves payment to the dialog or credits the coins
 * itself. RewardedButton swaps its content for a countdown on the rewarded event, and rechecks
 * both conditions every second to show or hide that content.
 */
#include "game/rewards/RewardedOffers.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "game/flow/AdRequests.h"
#include "game/flow/Analytics.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "engine/PreferenceStore.h"
#include "game/flow/DialogRequests.h"
#include "game/rewards/CurrencyController.h"
#include "kit/Sound.h"
#include "kit/Timer.h"
#include "kit/TimerText.h"
#include "kit/Toast.h"

namespace {
int32_t Period() { return ConfigController::Config().rewardedVideoPeriod; }
int32_t Amount() { return ConfigController::Config().rewardedVideoAmount; }


void PlayDefaultButton() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
}  // namespace

bool RewardedOffer::IsAvailableToShow() {
    return CUtils::IsActionAvailable(ACTION_NAME, Period(), true) && RewardVideoSource::Loaded();
}

engine::Connection RewardedOffer::Subscribe(std::function<void()> handler) {
    return RewardVideoSource::Subscribe(std::move(handler));
}

void RewardedOffer::ShowReward(int32_t amount) {
    // True means the dialog has taken over the payment, so crediting here as well would pay twice.
    if (DialogRequests::ShowReward(amount)) return;
    engine::Log::Info("No reward dialog in this scene; the reward is paid at once");
    CurrencyController::CreditBalance(amount);
}

void RewardedOffer::PayUnpaidReward() {
    engine::PreferenceStore& store = engine::Preferences();
    const char* key = DialogRequests::kUnpaidRewardKey;
    const int32_t unpaid = store.GetInt(key, 0);
    if (!store.HasKey(key)) return;
    // The key is removed before the coins are credited, so a second call finds nothing to pay. A
    // stored amount of 0 or less is dropped unpaid.
    store.DeleteKey(key);
    if (unpaid <= 0) return;
    engine::Log::Info("A reward of " + std::to_string(unpaid) + " coins shown before the game ended is paid now");
    CurrencyController::CreditBalance(unpaid);
}

RewardPayee RewardedOffer::VideoCoins() {
    // The amount is fixed when the request is built. The delayed call copies it, since the payee
    // reference need not outlive this callback.
    return {"the coins of a watched video", Amount(), [](const RewardPayee& payee, engine::Component& host) {
                Analytics::LogRewardAds();
                CUtils::SetActionTime(ACTION_NAME);
                ::Timer::Schedule(host, kRewardDelay,
                                  [amount = payee.amount] { ShowReward(amount); });
                engine::Log::Info("Ad Finished. Rewarding player...");
            }};
}

// ---- RewardedButton, RewardedVideoGroup --------------------------------------

void RewardedButton::Start() {
    if (timerText) timerText->onCountDownComplete = [this] { OnCountDownComplete(); };
    // A positive delay, such as the 0.1 s of RewardedVideoGroup, leaves rewarded_ unconnected
    // until the timer fires.
    if (subscribeDelay_ > 0)
        ::Timer::Schedule(*this, subscribeDelay_,
                          [this] { rewarded_ = RewardedOffer::Subscribe([this] { HandleRewardBasedVideoRewarded(); }); });
    else
        rewarded_ = RewardedOffer::Subscribe([this] { HandleRewardBasedVideoRewarded(); });
    const bool available = CUtils::IsActionAvailable(RewardedOffer::ACTION_NAME, Period(), true);
    const bool loaded = RewardVideoSource::Loaded();
    if (!(available && loaded)) {
        if (content) content->SetActive(false);
        // The countdown starts only when the cooldown alone holds the offer back. With a period of
        // 600 and 150.5 seconds elapsed, 449.5 is cut to 449.
        if (loaded && !available)
            ShowTimer(engine::TruncateToInt32(Period() - CUtils::GetActionDeltaTime(RewardedOffer::ACTION_NAME)));
    }
    StartRoutine(PeriodicCheck());
}

engine::Routine RewardedButton::PeriodicCheck() {
    for (;;) {
        // The wait comes first, so what Start set up stands for a second before the first recheck.
        co_await engine::WaitForSeconds{1};
        CheckAvailability();
    }
}

void RewardedButton::CheckAvailability() {
    if (content) content->SetActive(IsAvailableToShow());
}

void RewardedButton::ShowTimer(int32_t seconds) {
    // Without a holder no countdown runs, even if timerText is set.
    if (!adAvailableTextHolder) return;
    adAvailableTextHolder->SetActive(true);
    if (timerText) {
        // A cooldown that has already passed gives a negative remainder, which is held at 0.
        timerText->timeValue = seconds < 0 ? 0 : seconds;
        timerText->UpdateText();
        timerText->Run();
    }
}

void RewardedButton::OnClick() {
    RewardVideoSource::Show(RewardedOffer::VideoCoins());
    PlayDefaultButton();
}

void RewardedButton::HandleRewardBasedVideoRewarded() {
    if (content) content->SetActive(false);
    // The cooldown has only just begun, so the full period is shown rather than a remainder.
    ShowTimer(Period());
}

void RewardedButton::OnCountDownComplete() {
    if (adAvailableTextHolder) adAvailableTextHolder->SetActive(false);
    // The finished countdown stands for the cooldown here, so only the video is checked; the next
    // periodic check tests both.
    if (RewardVideoSource::Loaded() && content) content->SetActive(true);
}

void RewardedButton::OnApplicationPause(bool paused) {
    // Time spent in the background counts: the countdown starts again from
    // the stored time.
    if (!paused && adAvailableTextHolder && adAvailableTextHolder->activeSelf())
        ShowTimer(engine::TruncateToInt32(Period() - CUtils::GetActionDeltaTime(RewardedOffer::ACTION_NAME)));
}

// ---- RewardedVideoButton -------------------------------------------------------

void RewardedVideoButton::OnClick() {
    // Nothing in this class hides the button while no video may be watched, so the click itself
    // must test.
    if (IsAvailableToShow()) {
        RewardVideoSource::Show(RewardedOffer::VideoCoins());
    } else if (Toast::instance) {
        Toast::instance->ShowMessage(ToastText::kAdNotAvailable, 2.0f);
    }
    PlayDefaultButton();
}

void RewardedVideoButton::showDirectRewardAds() { AdRequests::ShowRewardAds(RewardedOffer::VideoCoins()); }
