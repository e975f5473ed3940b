// The local house-ad network: there is no ad service on this platform, so
// ads are the game's own cards. A load completes after a short delay and
// fills at a set rate; showing an interstitial or a rewarded ad hands a
// full-screen card to the presenter, which counts down and closes it; a
// rewarded ad pays only when its countdown ran to the end. Banners are
// strips the presenter draws. Without a presenter nothing can be shown: a
// show then fails (rewarded) or opens and closes at once.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "platform/AdNetwork.h"

namespace platform {

// What the window shows for the network; the game's scenes implement it.
class AdPresenter {
public:
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        int creative = 0;        // which of the house cards
        float seconds = 5;       // the countdown
        bool rewarded = false;   // the card tells the player what watching earns
        // The countdown ran out (the ad was watched to its end).
        std::function<void()> watched;
        // The player closed the card (a rewarded one before its end pays nothing).
        std::function<void()> closed;
    };
    virtual ~AdPresenter() = default;
    virtual void Present(const Showing& showing) = 0;
    // Banners: shown while loaded, taken away when destroyed.
    virtual void ShowBanner(uint64_t bannerId, const BannerView& banner, int creative) = 0;
    virtual void RemoveBanner(uint64_t bannerId) = 0;
};

class HouseAdNetwork : public AdNetwork {
public:
    struct Settings {
        float loadDelay = 1.5f;          // seconds from a load request to its result
        int fillRate = 100;              // percent of loads that fill
        float interstitialSeconds = 5;   // countdown before an interstitial can be closed
        float rewardedSeconds = 10;      // a rewarded ad must run this long to pay
        int creatives = 4;               // house cards to rotate through
    };

    // Identifiers of the network's sample units, for test builds: the fixed
    // prefix, a 16-digit publisher number, a slash (a tilde for the app)
    // and a 10-digit unit number.
    static constexpr const char* kSampleAppId = "house-app-pub-0000000000000000~0000000000";
    static constexpr const char* kSampleBannerId = "house-app-pub-0000000000000000/1000000001";
    static constexpr const char* kSampleInterstitialId = "house-app-pub-0000000000000000/1000000002";
    static constexpr const char* kSampleRewardedId = "house-app-pub-0000000000000000/1000000003";

    Settings settings;
    // The seconds clock of the frame loop; the network reads it in Poll.
    std::function<double()> clock;

    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    AdPresenter* presenter() const { return presenter_; }
    void SeedRandom(uint64_t seed) { random_.Seed(seed); }
    // Back to a fresh network (tests): nothing pending, nothing on screen.
    void Reset();

    void RequestLoad(AdUnit& unit) override;
    void RequestShow(AdUnit& unit) override;
    void Forget(AdUnit& unit) override;

protected:
    void Update() override;

private:
    struct PendingLoad {
        uint64_t unit;
        double due;
    };
    double Now() const;

    AdPresenter* presenter_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<uint64_t> bannersShown_;
    engine::Random random_;
    int nextCreative_ = 0;
};

}  // namespace platform
