/*
 * Keeps a registry of ad objects and carries network events to their listeners. An AdUnit
 * registers itself when built, and its load and show calls go to RequestLoad and RequestShow.
 * Results are reported through Loaded, Opening, Closed and their siblings, which queue an event
 * instead of calling listeners. Poll later delivers the queue, finding each unit by id, so events
 * for a unit that has since gone are dropped.
 */
#include "platform/AdNetwork.h"

#include <utility>

namespace platform {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardBasedVideo: return "rewarded video";
    }
    // Reached only by a value outside the enumerators.
    return "ad";
}

AdUnit::AdUnit(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(network), format_(format), unitId_(std::move(unitId)) {
    // The derived ad is not built yet at this point; Register just stores the address and hands
    // out an id.
    network_.Register(*this);
}

AdUnit::~AdUnit() { network_.Forget(*this); }

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : AdUnit(network, AdFormat::Banner, std::move(unitId)), size(size), position(position) {}

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, int x, int y)
    : AdUnit(network, AdFormat::Banner, std::move(unitId)), size(size), customPosition(true), x(x), y(y) {}

// The base destructor calls Forget again, which does no harm: erasing an id that is already absent
// changes nothing.
BannerView::~BannerView() { network_.Forget(*this); }

void BannerView::LoadAd(const AdRequest&) { network_.RequestLoad(*this); }
// The object lives on but is off the registry, so Find no longer returns it and its queued events
// are dropped.
void BannerView::Destroy() { network_.Forget(*this); }
void InterstitialAd::LoadAd(const AdRequest&) { network_.RequestLoad(*this); }
void InterstitialAd::Show() { network_.RequestShow(*this); }
void RewardedAd::LoadAd(const AdRequest&) { network_.RequestLoad(*this); }
void RewardedAd::Show() { network_.RequestShow(*this); }

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unitId) {
    // The shared video object is created without a unit id, so each load supplies one. It must be
    // set before the request, which receives just the ad.
    unitId_ = unitId;
    network_.RequestLoad(*this);
}
void RewardBasedVideoAd::Show() { network_.RequestShow(*this); }

AdNetwork::AdNetwork() = default;

AdNetwork::~AdNetwork() {
    // Reset while the other members still exist, because the ad's destructor calls Forget, which
    // uses units_ and fullScreen_.
    rewardBasedVideo_.reset();
    // Ad objects the game still holds outlive their network only in a
    // teardown; they must not reach it any more.
    units_.clear();
}

// The callback waits for the next Poll, even when the network is already initialized.
void AdNetwork::Initialize(std::function<void()> done) { initDone_.push_back(std::move(done)); }

std::unique_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    return std::make_unique<BannerView>(*this, unitId, size, position);
}

std::unique_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unitId, AdSize size, int x, int y) {
    return std::make_unique<BannerView>(*this, unitId, size, x, y);
}

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<InterstitialAd>(*this, unitId);
}

std::unique_ptr<RewardedAd> AdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_unique<RewardedAd>(*this, unitId);
}

RewardBasedVideoAd& AdNetwork::RewardBasedVideo() {
    if (!rewardBasedVideo_) rewardBasedVideo_ = std::make_unique<RewardBasedVideoAd>(*this);
    return *rewardBasedVideo_;
}

void AdNetwork::Register(AdUnit& unit) {
    // Ids only go up, so an event queued for a destroyed unit cannot reach a later one, not even
    // one built at the same address.
    unit.id_ = ++nextId_;
    units_[unit.id_] = &unit;
}

void AdNetwork::Forget(AdUnit& unit) {
    units_.erase(unit.id_);
    // A unit forgotten while open never has its Closed event delivered, so its full-screen entry
    // has to go here.
    std::erase(fullScreen_, unit.id_);
    unit.loaded_ = false;
}

AdUnit* AdNetwork::Find(uint64_t unitId) const {
    auto it = units_.find(unitId);
    return it == units_.end() ? nullptr : it->second;
}

void AdNetwork::Queue(AdUnit& unit, std::function<void(AdUnit&)> event) {
    queue_.emplace_back(unit.id(), std::move(event));
}

void AdNetwork::Poll() {
    if (!initDone_.empty()) {
        initialized_ = true;
        // The list is emptied before the callbacks run, so one that calls Initialize again adds to
        // a fresh list for the next Poll and does not disturb this loop.
        for (auto& done : std::exchange(initDone_, {}))
            if (done) done();
    }
    // Events queued by a listener wait for the next Poll.
    auto due = std::exchange(queue_, {});
    // The lookup happens right before each event because a listener earlier in the same batch may
    // have destroyed the unit.
    for (auto& [id, event] : due)
        if (AdUnit* unit = Find(id)) event(*unit);
    Update();
}

namespace {
template <class F>
void Dispatch(AdUnit& unit, F&& f) {
    // The events are members of the concrete classes, so the generic callable is instantiated for
    // each of them. The casts are unchecked: format() must match the real type, which holds
    // because the constructors fix the format.
    switch (unit.format()) {
        case AdFormat::Banner: f(static_cast<BannerView&>(unit)); break;
        case AdFormat::Interstitial: f(static_cast<InterstitialAd&>(unit)); break;
        case AdFormat::Rewarded: f(static_cast<RewardedAd&>(unit)); break;
        case AdFormat::RewardBasedVideo: f(static_cast<RewardBasedVideoAd&>(unit)); break;
    }
}
}  // namespace

void AdNetwork::Loaded(AdUnit& unit) {
    Queue(unit, [](AdUnit& u) {
        // Set on delivery, not when the load is reported, so the flag changes together with the
        // event and listeners already see it true.
        u.loaded_ = true;
        Dispatch(u, [](auto& ad) { ad.OnAdLoaded.Emit(); });
    });
}

void AdNetwork::FailedToLoad(AdUnit& unit, const std::string& message) {
    Queue(unit, [message](AdUnit& u) {
        u.loaded_ = false;
        Dispatch(u, [&](auto& ad) { ad.OnAdFailedToLoad.Emit(message); });
    });
}

void AdNetwork::Opening(AdUnit& unit) {
    // Unlike the other flag changes this does not wait for Poll: until the event is delivered, the
    // ad would otherwise still look ready to show.
    unit.loaded_ = false;  // a shown ad is spent at once
    // The ad counts as full-screen from this report until its Closed event is delivered; banners
    // never enter the list.
    if (unit.format() != AdFormat::Banner) fullScreen_.push_back(unit.id());
    Queue(unit, [](AdUnit& u) { Dispatch(u, [](auto& ad) { ad.OnAdOpening.Emit(); }); });
}

void AdNetwork::FailedToShow(AdUnit& unit, const std::string& message) {
    Queue(unit, [message](AdUnit& u) {
        // For other formats the report ends here without an event.
        if (u.format() == AdFormat::Rewarded) static_cast<RewardedAd&>(u).OnAdFailedToShow.Emit(message);
    });
}

void AdNetwork::Started(AdUnit& unit) {
    Queue(unit, [](AdUnit& u) {
        if (u.format() == AdFormat::RewardBasedVideo) static_cast<RewardBasedVideoAd&>(u).OnAdStarted.Emit();
    });
}

void AdNetwork::Earned(AdUnit& unit, const Reward& reward) {
    // The reward is captured by copy, since the caller's object may be gone when Poll runs the
    // event.
    Queue(unit, [reward](AdUnit& u) {
        if (u.format() == AdFormat::Rewarded) static_cast<RewardedAd&>(u).OnUserEarnedReward.Emit(reward);
        else if (u.format() == AdFormat::RewardBasedVideo) static_cast<RewardBasedVideoAd&>(u).OnAdRewarded.Emit(reward);
    });
}

void AdNetwork::Closed(AdUnit& unit) {
    Queue(unit, [this](AdUnit& u) {
        // Removed before the listeners run, so an OnAdClosed listener no longer finds this ad
        // listed as full-screen.
        std::erase(fullScreen_, u.id());
        Dispatch(u, [](auto& ad) { ad.OnAdClosed.Emit(); });
    });
}

void AdNetwork::LeftApplication(AdUnit& unit) {
    Queue(unit, [](AdUnit& u) {
        switch (u.format()) {
            case AdFormat::Banner: static_cast<BannerView&>(u).OnAdLeavingApplication.Emit(); break;
            case AdFormat::Interstitial: static_cast<InterstitialAd&>(u).OnAdLeavingApplication.Emit(); break;
            case AdFormat::RewardBasedVideo: static_cast<RewardBasedVideoAd&>(u).OnAdLeavingApplication.Emit(); break;
            case AdFormat::Rewarded: break;
        }
    });
}

}  // namespace platform
