/*
 * Keeps the network's shared rewarded video loaded and pays whoever asked for its showing: Start
 * subscribes and makes the first request, each close requests again, and a reward consumes the
 * stored payee. AdsCheck stands apart from the class; it counts its calls in the preference store
 * and shows interstitials through AdmobAds, not through the interstitial held here.
 */
#include "services/AdmobController.h"

#include <cstdio>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/ConfigController.h"
#include "game/rewards/RewardedOffers.h"
#include "services/AdmobAds.h"

namespace {
// For " ab " the first kept index is 1 and the last is 2, giving a length of 2. Text of nothing
// but whitespace returns early, since substr would throw when started at npos.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

void AdmobController::Start() {
    platform::AdNetwork& network = AdmobAds::Network();
    network.Initialize([] {});
    network.SetiOSAppPauseOnBackground(true);
    rewardBasedVideo = &network.RewardBasedVideo();
    auto& video = *rewardBasedVideo;
    videoConnections_.push_back(video.OnAdLoaded.Connect([] { engine::Log::Info("HandleRewardBasedVideoLoaded event received"); }));
    videoConnections_.push_back(video.OnAdFailedToLoad.Connect([](const std::string& message) {
        engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    }));
    videoConnections_.push_back(video.OnAdOpening.Connect([] { engine::Log::Info("HandleRewardBasedVideoOpened event received"); }));
    videoConnections_.push_back(video.OnAdStarted.Connect([] { engine::Log::Info("HandleRewardBasedVideoStarted event received"); }));
    videoConnections_.push_back(video.OnAdRewarded.Connect([this](const platform::Reward& reward) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%g", reward.amount);
        engine::Log::Info(std::string("HandleRewardBasedVideoRewarded event received for ") + amount + " " +
                          reward.type);
        // Taken as it is told: a second reward of the same showing pays nothing.
        RewardPayee payee = std::exchange(videoPayee_, {});
        if (payee.pay) payee.pay(payee, *this);
    }));
    // Goes through the registered instance, so a close that arrives when there is none requests
    // nothing.
    videoConnections_.push_back(video.OnAdClosed.Connect([] {
        if (instance) instance->RequestRewardBasedVideo();
        engine::Log::Info("HandleRewardBasedVideoClosed event received");
    }));
    videoConnections_.push_back(video.OnAdLeavingApplication.Connect(
        [] { engine::Log::Info("HandleRewardBasedVideoLeftApplication event received"); }));
    // Comes last so that every handler is connected before loading begins.
    RequestRewardBasedVideo();
}

void AdmobController::RequestRewardBasedVideo() {
    // The pointer is null until Start has run; a request made earlier does nothing.
    if (rewardBasedVideo)
        rewardBasedVideo->LoadAd(CreateAdRequest(), Trim(ConfigController::Config().admob.androidRewarded));
}

void AdmobController::RequestInterstitial() {
    // This ad is owned here, unlike the shared video, so its handlers can last as long as it does
    // and no connections need storing.
    interstitial = AdmobAds::Network().CreateInterstitial(Trim(ConfigController::Config().admob.androidInterstitial));
    interstitial->OnAdLoaded.ConnectForLifetime([] { engine::Log::Info("HandleInterstitialLoaded event received."); });
    interstitial->OnAdFailedToLoad.ConnectForLifetime([](const std::string& message) {
        engine::Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
    });
    interstitial->OnAdOpening.ConnectForLifetime([] { engine::Log::Info("HandleInterstitialOpened event received"); });
    interstitial->OnAdClosed.ConnectForLifetime([this] {
        engine::Log::Info("HandleInterstitialClosed event received");
        RequestInterstitial();
    });
    interstitial->OnAdLeavingApplication.ConnectForLifetime(
        [] { engine::Log::Info("HandleInterstitialLeftApplication event received"); });
    interstitial->LoadAd(CreateAdRequest());
}

void AdmobController::ShowRewardBasedVideo(RewardPayee payee) {
    // A payee passed in while no video is ready is discarded unpaid; the log line is the only sign
    // of it.
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) {
        engine::Log::Info("Reward based video ad is not ready yet");
        return;
    }
    // Set before Show so that the reward finds it. It replaces the payee of an earlier showing
    // that never paid.
    videoPayee_ = std::move(payee);
    rewardBasedVideo->Show();
}

void AdmobController::ShowRewardBasedVideo() { ShowRewardBasedVideo(RewardedOffer::VideoCoins()); }

bool AdmobController::RewardedVideoLoaded() {
    return instance && instance->rewardBasedVideo && instance->rewardBasedVideo->IsLoaded();
}

// ShowFirstAdOn5 reads 0, 1, 2 and 3 on the first four calls, which only count; the fifth reads 4,
// shows the first interstitial and sets isFirstAdDone. From then on showAdOn3 goes 0 to 1 and 1 to
// 2 on two calls, and the third finds 2, resets it and shows: calls 8, 11 and so on.
void AdsCheck() {
    engine::PreferenceStore& store = engine::Preferences();
    if (store.GetInt("isFirstAdDone", 0) != 0) {
        if (store.GetInt("showAdOn3", 0) > 1) {
            // The turn is used up here whether or not a controller exists or has an interstitial
            // loaded; a missed one is not retried on the next call.
            store.SetInt("showAdOn3", 0);
            if (AdmobAds::instance) AdmobAds::instance->showAdmobInterstitial();
        } else {
            store.SetInt("showAdOn3", store.GetInt("showAdOn3", 0) + 1);
        }
    } else if (store.GetInt("ShowFirstAdOn5", 0) <= 3) {
        engine::Log::Info("Prepairing First Ad Shown");
        store.SetInt("ShowFirstAdOn5", store.GetInt("ShowFirstAdOn5", 0) + 1);
    } else {
        store.SetInt("isFirstAdDone", 1);
        if (AdmobAds::instance) AdmobAds::instance->showAdmobInterstitial();
        engine::Log::Info("First Ad Shown");
    }
}
