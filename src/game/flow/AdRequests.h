// What game code asks of the advertising controllers above it. The ads
// controller on the persistent root provides AdRequests (the banner, the
// rewarded ad, the interstitial pacing, whether a full-screen ad is in
// front); the older controller provides RewardVideoSource (the shared older
// rewarded video). Without a provider a request does nothing and a question
// answers no.
#pragma once
#include <functional>

#include "engine/Signal.h"
#include "game/flow/Provided.h"
#include "platform/AdNetwork.h"

class AdRequests : public Provided<AdRequests> {
public:
    static void ShowBanner();
    static void ShowRewardAds();
    // The interstitial pacing, run after every start of the game scene.
    static void CheckInterstitial();
    // A full-screen ad is in front: the back key and the game wait for it.
    static bool AnyFullScreenAdShowing();

    virtual void showBanner() = 0;
    virtual void showRewardAds() = 0;
    virtual void RunAdsCheck() = 0;
    virtual bool IsFullScreenAdShowing() const = 0;

protected:
    virtual ~AdRequests() = default;
};

class RewardVideoSource : public Provided<RewardVideoSource> {
public:
    // Whether the older rewarded video exists and is loaded.
    static bool Loaded();
    static void Show();
    // The handler runs each time the older video pays; an empty connection
    // without a video.
    static engine::Connection Subscribe(std::function<void()> handler);

    virtual platform::RewardBasedVideoAd* RewardVideo() const = 0;
    virtual void ShowRewardBasedVideo() = 0;

protected:
    virtual ~RewardVideoSource() = default;
};
