/*
 * Plays an ad network inside the game, with a delay and a random draw in place of a server.
 * RequestLoad only notes a due time in loads_; Update later takes the entries that are due and
 * queues their loaded or failed events. RequestShow queues the opening and hands presenter_ a
 * card, whose callbacks queue the reward and the closing. Loads and callbacks keep an ad's id and
 * look it up with Find, so an ad destroyed meanwhile is skipped.
 */
#include "platform/HouseAdNetwork.h"

#include <algorithm>

#include "engine/Engine.h"

namespace platform {

double HouseAdNetwork::Now() const {
    if (clock) return clock();
    return engine::Engine::Exists() ? engine::Engine::Current().time() : 0.0;
}

// Dropped loads raise no event, and the ads themselves stay registered.
void HouseAdNetwork::Reset() {
    for (uint64_t id : bannersShown_)
        if (presenter_) presenter_->RemoveBanner(id);
    bannersShown_.clear();
    loads_.clear();
}

void HouseAdNetwork::RequestLoad(AdUnit& unit) {
    // A new load replaces one in progress; what was loaded is spent.
    std::erase_if(loads_, [&](const PendingLoad& l) { return l.unit == unit.id(); });
    // A banner being reloaded leaves the screen now, not when its successor arrives. Otherwise
    // Update would list its id in bannersShown_ twice.
    if (unit.format() == AdFormat::Banner && presenter_ &&
        std::find(bannersShown_.begin(), bannersShown_.end(), unit.id()) != bannersShown_.end()) {
        presenter_->RemoveBanner(unit.id());
        std::erase(bannersShown_, unit.id());
    }
    loads_.push_back({unit.id(), Now() + settings.loadDelay});
}

void HouseAdNetwork::Update() {
    const double now = Now();
    // The frame loop wakes when the next load is due.
    if (!loads_.empty() && engine::Engine::Exists()) {
        engine::Engine& engine = engine::Engine::Current();
        // With clock set, due times are not in engine time, so a frame is requested on each update
        // instead.
        if (clock) {
            engine.RequestFrame();
        } else {
            double due = loads_.front().due;
            for (const PendingLoad& l : loads_) due = std::min(due, l.due);
            engine.RequestFrameAt(due);
        }
    }
    // Due loads leave loads_ before any is handled, so nothing called below can disturb this walk.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingLoad& load : due) {
        AdUnit* unit = Find(load.unit);
        if (!unit) continue;
        if (unit->unitId().empty()) {
            FailedToLoad(*unit, "No ad unit identifier is set");
            continue;
        }
        // At a fillRate of 70, a draw of 69 loads and 70 fails.
        if (random_.Range(0, 100) >= settings.fillRate) {
            FailedToLoad(*unit, "No fill");
            continue;
        }
        Loaded(*unit);
        if (unit->format() == AdFormat::Banner && presenter_) {
            // A banner has no show step: loading displays it, before its listeners hear of it in a
            // later Poll().
            presenter_->ShowBanner(unit->id(), static_cast<const BannerView&>(*unit), nextCreative_++);
            bannersShown_.push_back(unit->id());
        }
    }
}

void HouseAdNetwork::RequestShow(AdUnit& unit) {
    if (!unit.IsLoaded()) {
        FailedToShow(unit, "The ad is not loaded");
        return;
    }
    const bool rewarded = unit.format() == AdFormat::Rewarded || unit.format() == AdFormat::RewardBasedVideo;
    if (!presenter_) {
        // Nowhere to show a card (no window): an interstitial passes at once;
        // a rewarded ad cannot be watched, so it cannot pay.
        if (rewarded) {
            FailedToShow(unit, "No screen to show the ad on");
            return;
        }
        Opening(unit);
        Closed(unit);
        return;
    }
    Opening(unit);
    if (unit.format() == AdFormat::RewardBasedVideo) Started(unit);
    AdPresenter::Showing showing;
    showing.format = unit.format();
    // max keeps the divisor above zero; with 3 creatives the cards go 0, 1, 2, 0.
    showing.creative = nextCreative_++ % std::max(1, settings.creatives);
    showing.rewarded = rewarded;
    showing.seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    const uint64_t id = unit.id();
    showing.watched = [this, id, rewarded] {
        if (AdUnit* u = Find(id); u && rewarded) Earned(*u, Reward{"coins", 1});
    };
    showing.closed = [this, id] {
        if (AdUnit* u = Find(id)) Closed(*u);
    };
    presenter_->Present(showing);
}

void HouseAdNetwork::Forget(AdUnit& unit) {
    std::erase_if(loads_, [&](const PendingLoad& l) { return l.unit == unit.id(); });
    if (std::find(bannersShown_.begin(), bannersShown_.end(), unit.id()) != bannersShown_.end()) {
        // Without this the presenter would keep showing a banner whose ad is gone.
        if (presenter_) presenter_->RemoveBanner(unit.id());
        std::erase(bannersShown_, unit.id());
    }
    AdNetwork::Forget(unit);
}

}  // namespace platform
