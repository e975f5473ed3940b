// The rewarded-video offers: buttons that are shown while a video may be
// watched (the cooldown of "rewarded_video" has passed and a video is
// loaded) and count down to the next offer otherwise, and a plain button
// that asks for a video or says none is there. They follow the older
// rewarded video of AdmobController. What a watched video pays travels with
// the request (RewardPayee): the offers only show what happened.
#pragma once
#include "engine/Object.h"
#include <functional>

#include "engine/Signal.h"
#include "game/flow/AdRequests.h"

class TimerText;

namespace RewardedOffer {
inline constexpr const char* ACTION_NAME = "rewarded_video";
// The delay between a video's reward and its dialog.
inline constexpr float kRewardDelay = 0.3f;
// The cooldown has passed (or never started) and a video is loaded.
bool IsAvailableToShow();
// Connects to the older rewarded video's rewarded event; an empty
// connection when there is no video object.
engine::Connection Subscribe(std::function<void()> handler);
// The reward sequence of a watched video: `rewardedVideoAmount` coins,
// counted for analytics at once, the cooldown of "rewarded_video" started at
// once, and the reward dialog 0.3 s later, which pays when it closes.
RewardPayee VideoCoins();
// The reward dialog with the amount, which pays it when it closes; a scene
// without dialogs pays it at once.
void ShowReward(int32_t amount);
// Pays what a reward dialog of an earlier run showed and never paid.
void PayUnpaidReward();
}  // namespace RewardedOffer

// The offer with a countdown. RewardedButton and RewardedVideoGroup differ
// only in their field names and in when they subscribe.
class RewardedOfferView : public engine::Component {
public:
    void OnClick();
    bool IsAvailableToShow() const { return RewardedOffer::IsAvailableToShow(); }
    void HandleRewardBasedVideoRewarded();

protected:
    virtual engine::GameObject* Content() const = 0;
    virtual engine::GameObject* TextHolder() const = 0;
    virtual TimerText* Timer() const = 0;
    virtual float SubscribeDelay() const { return 0; }

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void CheckAvailability();
    void ShowTimer(int32_t seconds);
    void OnCountDownComplete();
    engine::Routine PeriodicCheck();
    engine::Connection rewarded_;
};

class RewardedButton : public RewardedOfferView {
public:
    engine::GameObject* content = nullptr;
    engine::GameObject* adAvailableTextHolder = nullptr;
    TimerText* timerText = nullptr;
    bool isEventAttached = false;

protected:
    engine::GameObject* Content() const override { return content; }
    engine::GameObject* TextHolder() const override { return adAvailableTextHolder; }
    TimerText* Timer() const override { return timerText; }
};

class RewardedVideoGroup : public RewardedOfferView {
public:
    engine::GameObject* buttonGroup = nullptr;
    engine::GameObject* textGroup = nullptr;
    TimerText* timerText = nullptr;

protected:
    engine::GameObject* Content() const override { return buttonGroup; }
    engine::GameObject* TextHolder() const override { return textGroup; }
    TimerText* Timer() const override { return timerText; }
    float SubscribeDelay() const override { return 0.1f; }
};

// The plain offer button: asks for a video, paid with the reward sequence,
// when one may be watched, else says that none is there.
class RewardedVideoButton : public engine::Component {
public:
    void OnClick();
    void showDirectRewardAds();
    bool IsAvailableToShow() const { return RewardedOffer::IsAvailableToShow(); }

    static constexpr float kRewardDelay = RewardedOffer::kRewardDelay;
};
