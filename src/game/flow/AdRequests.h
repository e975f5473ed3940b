// What game code asks of the advertising controllers above it. The ads
// controller on the persistent root provides AdRequests (the banner, the
// rewarded ad, the interstitial pacing, whether a full-screen ad is in
// front); the older controller provides RewardVideoSource (the shared older
// rewarded video). Without a provider a request does nothing and a question
// answers no.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Signal.h"
#include "game/flow/Provided.h"
#include "platform/AdNetwork.h"

// What a rewarded ad pays once it has been watched to its end, and who is
// told. The request carries it to the ad controller, which keeps it with the
// ad it shows and hands it back, once, when that ad pays; nothing else
// decides who is paid.
struct RewardPayee {
    std::string what;    // what pays, for the log
    int32_t amount = 0;  // the coins it pays; 0 when it gives something else
    // Told once, on the main thread; `host` (the ad controller, which lasts
    // the whole run) hosts any delay the payment takes.
    std::function<void(const RewardPayee& payee, engine::Component& host)> pay;
};

class AdRequests : public Provided<AdRequests> {
public:
    static void ShowBanner();
    // The rewarded ad, when one is loaded; the payee is told if it pays.
    static void ShowRewardAds(RewardPayee payee);
    // The interstitial pacing, run after every start of the game scene.
    static void CheckInterstitial();
    // A full-screen ad is in front: the back key and the game wait for it.
    static bool AnyFullScreenAdShowing();

    virtual void showBanner() = 0;
    virtual void showRewardAds(RewardPayee payee) = 0;
    virtual void RunAdsCheck() = 0;
    virtual bool IsFullScreenAdShowing() const = 0;

protected:
    virtual ~AdRequests() = default;
};

class RewardVideoSource : public Provided<RewardVideoSource> {
public:
    // Whether the older rewarded video exists and is loaded.
    static bool Loaded();
    // Shows the video when one is loaded; the payee is told if it pays.
    static void Show(RewardPayee payee);
    // For what shows the offers: the handler runs each time the older video
    // pays anyone; an empty connection without a video.
    static engine::Connection Subscribe(std::function<void()> handler);

    virtual platform::RewardBasedVideoAd* RewardVideo() const = 0;
    virtual void ShowRewardBasedVideo(RewardPayee payee) = 0;

protected:
    virtual ~RewardVideoSource() = default;
};
