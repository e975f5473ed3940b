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
    if (DialogRequests::ShowReward(amount)) return;
    engine::Log::Info("No reward dialog in this scene; the reward is paid at once");
    CurrencyController::CreditBalance(amount);
}

void RewardedOffer::PayUnpaidReward() {
    engine::PreferenceStore& store = engine::Preferences();
    const char* key = DialogRequests::kUnpaidRewardKey;
    const int32_t unpaid = store.GetInt(key, 0);
    if (!store.HasKey(key)) return;
    store.DeleteKey(key);
    if (unpaid <= 0) return;
    engine::Log::Info("A reward of " + std::to_string(unpaid) + " coins shown before the game ended is paid now");
    CurrencyController::CreditBalance(unpaid);
}

RewardPayee RewardedOffer::VideoCoins() {
    return {"the coins of a watched video", Amount(), [](const RewardPayee& payee, engine::Component& host) {
                Analytics::LogRewardAds();
                CUtils::SetActionTime(ACTION_NAME);
                ::Timer::Schedule(host, kRewardDelay,
                                  [amount = payee.amount] { ShowReward(amount); });
                engine::Log::Info("Ad Finished. Rewarding player...");
            }};
}

// ---- RewardedButton, RewardedVideoGroup --------------------------------------

void RewardedOfferView::Start() {
    if (TimerText* timer = Timer()) timer->onCountDownComplete = [this] { OnCountDownComplete(); };
    if (SubscribeDelay() > 0)
        ::Timer::Schedule(*this, SubscribeDelay(),
                          [this] { rewarded_ = RewardedOffer::Subscribe([this] { HandleRewardBasedVideoRewarded(); }); });
    else
        rewarded_ = RewardedOffer::Subscribe([this] { HandleRewardBasedVideoRewarded(); });
    const bool available = CUtils::IsActionAvailable(RewardedOffer::ACTION_NAME, Period(), true);
    const bool loaded = RewardVideoSource::Loaded();
    if (!(available && loaded)) {
        if (Content()) Content()->SetActive(false);
        if (loaded && !available)
            ShowTimer(engine::TruncateToInt32(Period() - CUtils::GetActionDeltaTime(RewardedOffer::ACTION_NAME)));
    }
    StartRoutine(PeriodicCheck());
}

engine::Routine RewardedOfferView::PeriodicCheck() {
    for (;;) {
        co_await engine::WaitForSeconds{1};
        CheckAvailability();
    }
}

void RewardedOfferView::CheckAvailability() {
    if (Content()) Content()->SetActive(IsAvailableToShow());
}

void RewardedOfferView::ShowTimer(int32_t seconds) {
    engine::GameObject* holder = TextHolder();
    if (!holder) return;
    holder->SetActive(true);
    if (TimerText* timer = Timer()) {
        timer->timeValue = seconds < 0 ? 0 : seconds;
        timer->UpdateText();
        timer->Run();
    }
}

void RewardedOfferView::OnClick() {
    RewardVideoSource::Show(RewardedOffer::VideoCoins());
    PlayDefaultButton();
}

void RewardedOfferView::HandleRewardBasedVideoRewarded() {
    if (Content()) Content()->SetActive(false);
    ShowTimer(Period());
}

void RewardedOfferView::OnCountDownComplete() {
    if (TextHolder()) TextHolder()->SetActive(false);
    if (RewardVideoSource::Loaded() && Content()) Content()->SetActive(true);
}

void RewardedOfferView::OnApplicationPause(bool paused) {
    // Time spent in the background counts: the countdown starts again from
    // the stored time.
    if (!paused && TextHolder() && TextHolder()->activeSelf())
        ShowTimer(engine::TruncateToInt32(Period() - CUtils::GetActionDeltaTime(RewardedOffer::ACTION_NAME)));
}

// ---- RewardedVideoButton -------------------------------------------------------

void RewardedVideoButton::OnClick() {
    if (IsAvailableToShow()) {
        RewardVideoSource::Show(RewardedOffer::VideoCoins());
    } else if (Toast::instance) {
        Toast::instance->ShowMessage(ToastText::kAdNotAvailable, 2.0f);
    }
    PlayDefaultButton();
}

void RewardedVideoButton::showDirectRewardAds() { AdRequests::ShowRewardAds(RewardedOffer::VideoCoins()); }
