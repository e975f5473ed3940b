// The older advertising controller: initialises the ad network a second
// time, keeps the shared older rewarded video loaded for the rewarded
// offers' readiness checks, and holds the ad policy's level counter, which
// lives as long as the process.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "game/flow/AdRequests.h"
#include "game/flow/GameState.h"
#include "platform/AdNetwork.h"

// The game's code reaches its video through RewardVideoSource.
class AdmobController : public engine::Component,
                        public engine::SceneInstance<AdmobController>,
                        public RewardVideoSource {
public:
    AdmobController() {
        if (IsRegisteredInstance()) Provide(*this);
    }

    platform::BannerView* bannerView = nullptr;  // not used
    std::unique_ptr<platform::InterstitialAd> interstitial;
    platform::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // The player-facing number of the level in play (stored level + 1),
    // set when a level starts from the map and when the level-complete
    // screen moves on.
    // The run's (GameState::levelNumber).
    static int32_t& currentLevel() { return GameState::Current().levelNumber; }

    // Shows the older rewarded video when one is loaded; the payee is told,
    // once, if it pays. Without a payee: the reward sequence.
    void ShowRewardBasedVideo(RewardPayee payee) override;
    void ShowRewardBasedVideo();
    platform::RewardBasedVideoAd* RewardVideo() const override { return rewardBasedVideo; }
    bool ShowInterstitial() const { return interstitial && interstitial->IsLoaded(); }
    void RequestRewardBasedVideo();
    void RequestInterstitial();
    static platform::AdRequest CreateAdRequest() { return {}; }

    // Whether the older rewarded video exists and is loaded (false without
    // a controller).
    static bool RewardedVideoLoaded();

protected:
    void Start() override;

private:
    // The shared video outlives this controller; its handlers go with it.
    std::vector<engine::Connection> videoConnections_;
    RewardPayee videoPayee_;  // of the video shown, until it pays
};

// The interstitial pacing, run half a second after every start of the game
// scene: the first interstitial at the 5th start, then at every 3rd.
void AdsCheck();
