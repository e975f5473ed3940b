// The advertising controller: loads and shows the banner, the interstitials
// and the rewarded ads, and pays out a rewarded ad watched to its end. One
// lives on the persistent root for the whole process; it delivers the ad
// network's events from its frame update, so they reach the game on the main
// thread.
#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/flow/AdRequests.h"
#include "platform/AdNetwork.h"
#include "platform/HouseAdNetwork.h"

// The game's code reaches it through AdRequests.
class AdmobAds : public engine::Component, public engine::SceneInstance<AdmobAds>, public AdRequests {
public:
    AdmobAds() {
        if (IsRegisteredInstance()) Provide(*this);
    }

    bool isBannerAdSizeEnabled = false;
    bool isCustomeBannerPositionEnabled = false;
    engine::Vec2 customBannerSize{320, 50};
    engine::Vec2 customBannerPosition{};
    // Identifiers; empty ones are taken from the configuration at start.
    std::string admobBannerID;
    std::string admobInterstitialID;
    std::string rewardAdsId;
    std::string appID;
    platform::AdPosition bannerAdsPosition = platform::AdPosition::Bottom;
    std::unique_ptr<platform::BannerView> bannerView;
    platform::AdSize adsize;
    std::unique_ptr<platform::InterstitialAd> interstitial;
    std::unique_ptr<platform::RewardedAd> rewardedAd;
    bool isTestAdsEnabled = false;
    int count = 0;

    void showBanner() override;
    void showAdmobInterstitial();
    // Shows the rewarded ad when one is loaded; the payee goes with that ad
    // and is told, once, if it pays. Without a payee: the reward sequence.
    void showRewardAds(RewardPayee payee) override;
    void showRewardAds();
    void RunAdsCheck() override;  // AdsCheck()
    bool IsFullScreenAdShowing() const override { return FullScreenAdShowing(); }
    void destroyBanner();
    void hideBanner() {}
    void requestInterstitial();
    void requestRewardAds();
    void bannerRequest();
    void testAdsEnabled();


    // The network every controller uses; Install(nullptr) restores the house
    // one. The house network and what is installed belong to the run (GameRun).
    static platform::AdNetwork& Network();
    static void Install(platform::AdNetwork* network);
    static platform::HouseAdNetwork& House();
    // A full-screen ad is in front: the back key and the game wait for it.
    static bool FullScreenAdShowing() { return Network().FullScreenAdShowing(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void HandleUserEarnedReward(const platform::RewardedAd* ad, const platform::Reward& reward);

    RewardPayee rewardedPayee_;  // of rewardedAd, once shown
    std::unique_ptr<platform::RewardedAd> closedRewardedAd_;
    RewardPayee closedPayee_;  // of closedRewardedAd_, until it pays
    std::unique_ptr<platform::InterstitialAd> shownInterstitial_;
};
