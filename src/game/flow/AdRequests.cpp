/*
 * Forwards the game's static advertising requests to whichever controller Provider() returns,
 * looked up afresh on each call, so callers need no check of their own. Calls about the older
 * rewarded video go one step further and also allow for a provider that has no video.
 */
#include "game/flow/AdRequests.h"

#include <utility>

void AdRequests::ShowBanner() {
    if (AdRequests* ads = Provider()) ads->showBanner();
}

void AdRequests::ShowRewardAds(RewardPayee payee) {
    if (AdRequests* ads = Provider()) ads->showRewardAds(std::move(payee));
}

void AdRequests::CheckInterstitial() {
    if (AdRequests* ads = Provider()) ads->RunAdsCheck();
}

bool AdRequests::AnyFullScreenAdShowing() {
    const AdRequests* ads = Provider();
    return ads && ads->IsFullScreenAdShowing();
}

bool RewardVideoSource::Loaded() {
    const RewardVideoSource* source = Provider();
    platform::RewardBasedVideoAd* video = source ? source->RewardVideo() : nullptr;
    return video && video->IsLoaded();
}

void RewardVideoSource::Show(RewardPayee payee) {
    if (RewardVideoSource* source = Provider()) source->ShowRewardBasedVideo(std::move(payee));
}

engine::Connection RewardVideoSource::Subscribe(std::function<void()> handler) {
    const RewardVideoSource* source = Provider();
    platform::RewardBasedVideoAd* video = source ? source->RewardVideo() : nullptr;
    // Covers both no provider and a provider without a video; the handler is then dropped unrun.
    if (!video) return {};
    return video->OnAdRewarded.Connect([handler = std::move(handler)](const platform::Reward&) { handler(); });
}
