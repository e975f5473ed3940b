/*
 * Keeps one interstitial and one rewarded ad requested ahead of need, and builds a banner on
 * demand, all through whichever network the run has installed. Awake settles the identifiers,
 * Start initialises the network and requests the first ads, and Update polls it so that the
 * callbacks wired here can run. Showing an interstitial or closing a rewarded ad requests its
 * successor. The payee of a rewarded ad moves with that ad when it closes, so a late reward still
 * finds the right one.
 */
#include "services/AdmobAds.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/Analytics.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/GameRun.h"
#include "game/rewards/RewardedOffers.h"
#include "services/AdmobController.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// An SDK amount as its own text would read: 10, 2.5.
std::string FormatAmount(double amount) {
    char buffer[32];
    // Whole amounts below 1e15 need at most 15 digits and a sign, so they fit the buffer and print
    // in full: 1000000 gives "1000000", where %g would give "1e+06". Infinities and NaN go to %g
    // as well.
    if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", amount);
    else
        std::snprintf(buffer, sizeof buffer, "%g", amount);
    return buffer;
}

void LogFailed(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
}  // namespace

platform::HouseAdNetwork& AdmobAds::House() { return GameRun::Current().HouseAds(); }
// Looked up again on each call, so an Install takes effect from the next call on; ads already held
// here are not recreated by it.
platform::AdNetwork& AdmobAds::Network() {
    platform::AdNetwork* installed = GameRun::Current().adNetwork;
    return installed ? *installed : House();
}
void AdmobAds::Install(platform::AdNetwork* network) { GameRun::Current().adNetwork = network; }

void AdmobAds::Awake() {
    if (!IsRegisteredInstance()) {  // one controller per process
        engine::Engine::Current().Destroy(gameObject());
        return;
    }
    if (!gameObject().parent()) engine::Engine::Current().DontDestroyOnLoad(gameObject());
    // The identifiers are ready before anything of the first scene asks
    // for an ad (the game scene's start may come before this one's).
    const Admob& ids = ConfigController::Config().admob;
    // Only empty identifiers are filled, so one set on the component beforehand wins over the
    // configuration.
    if (admobBannerID.empty()) admobBannerID = ids.androidBanner;
    if (admobInterstitialID.empty()) admobInterstitialID = ids.androidInterstitial;
    if (rewardAdsId.empty()) rewardAdsId = ids.androidRewarded;
    if (appID.empty()) appID = ids.appID;
    // Either switch is enough, and all four identifiers are then replaced, including any set
    // beforehand.
    if (isTestAdsEnabled || ids.isTestAdsEnabled) testAdsEnabled();
    // These settings go to the house network even when another one is installed, so they already
    // hold if Install(nullptr) brings it back.
    platform::HouseAdNetwork::Settings& house = House().settings;
    // The cast precedes the division so that a delay in whole milliseconds keeps its fraction:
    // 1500 becomes 1.5 seconds.
    house.loadDelay = static_cast<float>(ids.loadDelayMs) / 1000.f;
    house.fillRate = ids.fillRate;
    house.interstitialSeconds = static_cast<float>(ids.interstitialSeconds);
    house.rewardedSeconds = static_cast<float>(ids.rewardedSeconds);
    RewardedOffer::PayUnpaidReward();
}

void AdmobAds::Start() {
    // The completion callback does nothing: the two requests below are made without waiting for
    // it. They use the identifiers that Awake has filled in.
    Network().Initialize([] {});
    requestInterstitial();
    requestRewardAds();
}

void AdmobAds::Update() { Network().Poll(); }

void AdmobAds::testAdsEnabled() {
    admobBannerID = platform::HouseAdNetwork::kSampleBannerId;
    admobInterstitialID = platform::HouseAdNetwork::kSampleInterstitialId;
    rewardAdsId = platform::HouseAdNetwork::kSampleRewardedId;
    appID = platform::HouseAdNetwork::kSampleAppId;
}

void AdmobAds::requestInterstitial() {
    interstitial = Network().CreateInterstitial(admobInterstitialID);
    interstitial->LoadAd(platform::AdRequest{});
    interstitial->OnAdLoaded.ConnectForLifetime([] { engine::Log::Info("HandleAdLoaded event received"); });
    interstitial->OnAdFailedToLoad.ConnectForLifetime(LogFailed);
    interstitial->OnAdLeavingApplication.ConnectForLifetime(
        [] { engine::Log::Info("HandleAdLeavingApplication event received"); });
}

void AdmobAds::requestRewardAds() {
    rewardedAd = Network().CreateRewardedAd(rewardAdsId);
    rewardedAd->OnAdFailedToLoad.ConnectForLifetime([](const std::string& message) {
        engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    });
    rewardedAd->OnAdOpening.ConnectForLifetime([] { engine::Log::Info("HandleRewardedAdOpening event received"); });
    rewardedAd->OnAdFailedToShow.ConnectForLifetime([](const std::string& message) {
        engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    });
    // The raw pointer serves only to tell which ad paid. Moving the unique_ptr into
    // closedRewardedAd_ does not change the ad's address, so the comparison in
    // HandleUserEarnedReward still works after the ad has closed.
    rewardedAd->OnUserEarnedReward.ConnectForLifetime(
        [this, ad = rewardedAd.get()](const platform::Reward& reward) { HandleUserEarnedReward(ad, reward); });
    rewardedAd->OnAdClosed.ConnectForLifetime([this] {
        // The closed ad stays, with its payee, until the next one closes:
        // its reward may still arrive after its closed event.
        closedRewardedAd_ = std::move(rewardedAd);
        // Emptying rewardedPayee_ keeps the next ad from inheriting this payee. Both moves must
        // come before requestRewardAds, which assigns rewardedAd and would otherwise destroy the
        // ad whose event is being handled.
        closedPayee_ = std::exchange(rewardedPayee_, {});
        requestRewardAds();
        engine::Log::Info("HandleRewardedAdClosed event received");
    });
    rewardedAd->LoadAd(platform::AdRequest{});
}

void AdmobAds::bannerRequest() {
    platform::AdSize size = platform::AdSize::Banner();
    // The custom size is cut to whole units, so 320.7 becomes 320; without the flag the standard
    // banner size applies and adsize is left as it was.
    if (isBannerAdSizeEnabled) {
        adsize = {static_cast<int>(customBannerSize.x), static_cast<int>(customBannerSize.y)};
        size = adsize;
    }
    if (isCustomeBannerPositionEnabled)
        bannerView = Network().CreateBanner(admobBannerID, size, static_cast<int>(customBannerPosition.x),
                                            static_cast<int>(customBannerPosition.y));
    else
        bannerView = Network().CreateBanner(admobBannerID, size, bannerAdsPosition);
    bannerView->LoadAd(platform::AdRequest{});
    bannerView->OnAdLoaded.ConnectForLifetime([] { engine::Log::Info("HandleAdLoaded event received"); });
    bannerView->OnAdFailedToLoad.ConnectForLifetime(LogFailed);
    bannerView->OnAdLeavingApplication.ConnectForLifetime(
        [] { engine::Log::Info("HandleAdLeavingApplication event received"); });
}

void AdmobAds::showBanner() { bannerRequest(); }

void AdmobAds::destroyBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
}

// With nothing loaded no ad appears, the caller is not told, and only a new request is made. The
// move into shownInterstitial_ releases the interstitial shown before and has to precede
// requestInterstitial, whose assignment would destroy the ad on screen.
void AdmobAds::showAdmobInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        // Kept while it is in front, so its events still come.
        shownInterstitial_ = std::move(interstitial);
    }
    // The shown (or still loading) interstitial is replaced at once.
    requestInterstitial();
}

void AdmobAds::RunAdsCheck() { AdsCheck(); }

void AdmobAds::showRewardAds(RewardPayee payee) {
    // When no ad is ready the payee is dropped without being called.
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    // Stored before Show, so that a reward finds its payee however early it comes.
    rewardedPayee_ = std::move(payee);
    rewardedAd->Show();
}

void AdmobAds::showRewardAds() { showRewardAds(RewardedOffer::VideoCoins()); }

void AdmobAds::HandleUserEarnedReward(const platform::RewardedAd* ad, const platform::Reward& reward) {
    // Suppose ad A closes and B is requested: a late reward from A matches closedRewardedAd_ and
    // takes closedPayee_, leaving B's payee alone. An ad that is neither of the two pays nobody.
    RewardPayee* kept = ad == rewardedAd.get() ? &rewardedPayee_ : ad == closedRewardedAd_.get() ? &closedPayee_ : nullptr;
    // Taken as it is told: a second reward of the same ad pays nothing.
    RewardPayee payee = kept ? std::exchange(*kept, {}) : RewardPayee{};
    engine::Log::Info("HandleRewardedAdRewarded event received for " + FormatAmount(reward.amount) + " " +
                      reward.type);
    if (!payee.pay) {
        engine::Log::Info("A rewarded ad paid with nobody to pay; it was not asked for or has paid already");
        return;
    }
    // The member slot is already empty here, so a payee that starts another showing from inside
    // pay does not have its new entry wiped afterwards.
    payee.pay(payee, *this);
}
