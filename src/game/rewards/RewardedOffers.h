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

// The offer with a countdown: its button (content) shows while a video may
// be watched; after a video paid, and while the cooldown runs, the countdown
// (adAvailableTextHolder, timerText) shows instead.
class RewardedButton : public engine::Component {
public:
    engine::GameObject* content = nullptr;
    engine::GameObject* adAvailableTextHolder = nullptr;
    TimerText* timerText = nullptr;
    bool isEventAttached = false;

    void OnClick();
    bool IsAvailableToShow() const { return RewardedOffer::IsAvailableToShow(); }
    void HandleRewardBasedVideoRewarded();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    float subscribeDelay_ = 0;  // seconds after its start that it listens to the video

private:
    void CheckAvailability();
    void ShowTimer(int32_t seconds);
    void OnCountDownComplete();
    engine::Routine PeriodicCheck();
    engine::Connection rewarded_;
};

// The same offer under the names the shop's panel gives its parts: the
// button group is the content and the text group holds the countdown. It
// listens to the video 0.1 s after its start.
class RewardedVideoGroup : public RewardedButton {
public:
    RewardedVideoGroup() { subscribeDelay_ = 0.1f; }
    engine::GameObject*& buttonGroup = content;
    engine::GameObject*& textGroup = adAvailableTextHolder;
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
