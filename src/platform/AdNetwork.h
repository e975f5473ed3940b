// The mobile-ads interface the game is written against: initialise, banner
// views, interstitials, rewarded ads and the older shared rewarded video,
// each with the events it raises. A network decides when an ad loads,
// whether one is available and what showing it means; every event it raises
// is queued and reaches its listeners inside Poll(), which the game calls
// from its frame loop: on the main thread. An ad object that is destroyed
// takes its queued events with it.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Signal.h"

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardBasedVideo };
const char* AdFormatName(AdFormat format);

// Standard banner placements.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Density-independent size; 320 x 50 is the standard banner.
struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

struct AdRequest {};  // the game's requests carry nothing

struct Reward {
    std::string type;
    double amount = 0;
};

class AdNetwork;

// One ad object: its unit identifier, its format and whether it can be shown
// now. The network owns this state; the format classes add the events.
class AdUnit {
public:
    AdUnit(AdNetwork& network, AdFormat format, std::string unitId);
    virtual ~AdUnit();
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    uint64_t id() const { return id_; }
    // True only while a loaded ad waits to be shown.
    bool IsLoaded() const { return loaded_; }

protected:
    friend class AdNetwork;
    AdNetwork& network_;
    AdFormat format_;
    std::string unitId_;
    uint64_t id_ = 0;
    bool loaded_ = false;
};

class BannerView : public AdUnit {
public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    BannerView(AdNetwork& network, std::string unitId, AdSize size, int x, int y);
    ~BannerView() override;

    engine::Signal<> OnAdLoaded;
    engine::Signal<const std::string&> OnAdFailedToLoad;
    engine::Signal<> OnAdOpening, OnAdClosed, OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Destroy();

    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool customPosition = false;
    int x = 0, y = 0;
};

class InterstitialAd : public AdUnit {
public:
    InterstitialAd(AdNetwork& network, std::string unitId) : AdUnit(network, AdFormat::Interstitial, std::move(unitId)) {}

    engine::Signal<> OnAdLoaded;
    engine::Signal<const std::string&> OnAdFailedToLoad;
    engine::Signal<> OnAdOpening, OnAdClosed, OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Show();
};

class RewardedAd : public AdUnit {
public:
    RewardedAd(AdNetwork& network, std::string unitId) : AdUnit(network, AdFormat::Rewarded, std::move(unitId)) {}

    engine::Signal<> OnAdLoaded;
    engine::Signal<const std::string&> OnAdFailedToLoad;
    engine::Signal<> OnAdOpening;
    engine::Signal<const std::string&> OnAdFailedToShow;
    engine::Signal<const Reward&> OnUserEarnedReward;
    engine::Signal<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    void Show();
};

// The older rewarded video: one shared object per network, loaded by unit.
class RewardBasedVideoAd : public AdUnit {
public:
    explicit RewardBasedVideoAd(AdNetwork& network) : AdUnit(network, AdFormat::RewardBasedVideo, "") {}

    engine::Signal<> OnAdLoaded;
    engine::Signal<const std::string&> OnAdFailedToLoad;
    engine::Signal<> OnAdOpening, OnAdStarted;
    engine::Signal<const Reward&> OnAdRewarded;
    engine::Signal<> OnAdClosed, OnAdLeavingApplication;

    void LoadAd(const AdRequest& request, const std::string& unitId);
    void Show();
};

class AdNetwork {
public:
    AdNetwork();
    virtual ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // `done` runs in a later Poll().
    virtual void Initialize(std::function<void()> done);
    virtual void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool initialized() const { return initialized_; }

    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, int x, int y);
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId);
    RewardBasedVideoAd& RewardBasedVideo();

    // Delivers the queued events, then lets the network advance (Update).
    void Poll();

    // What the ad objects ask of the network. A load of an ad that is loaded
    // or loading starts again.
    virtual void RequestLoad(AdUnit& unit) = 0;
    virtual void RequestShow(AdUnit& unit) = 0;
    virtual void Forget(AdUnit& unit);

    AdUnit* Find(uint64_t unitId) const;
    // An interstitial or rewarded ad is in front of the game: from its show
    // until its closed event.
    bool FullScreenAdShowing() const { return !fullScreen_.empty(); }

protected:
    virtual void Update() {}

    // For implementations: queue the events of each step of an ad's life.
    void Loaded(AdUnit& unit);
    void FailedToLoad(AdUnit& unit, const std::string& message);
    void Opening(AdUnit& unit);
    void FailedToShow(AdUnit& unit, const std::string& message);
    void Started(AdUnit& unit);
    void Earned(AdUnit& unit, const Reward& reward);
    void Closed(AdUnit& unit);
    void LeftApplication(AdUnit& unit);
    // Queues any event for an ad; dropped when the ad is gone by then.
    void Queue(AdUnit& unit, std::function<void(AdUnit&)> event);

private:
    friend class AdUnit;
    void Register(AdUnit& unit);

    std::map<uint64_t, AdUnit*> units_;
    std::vector<uint64_t> fullScreen_;
    std::deque<std::pair<uint64_t, std::function<void(AdUnit&)>>> queue_;
    std::deque<std::function<void()>> initDone_;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;
    uint64_t nextId_ = 0;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
};

}  // namespace platform
