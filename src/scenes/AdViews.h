// What the local ad network looks like: the full-screen house-ad card of an
// interstitial or rewarded ad (a feature of the game, a countdown, a close
// button) and the banner strip at the bottom of the game scene.
#pragma once
#include "engine/Engine.h"

namespace scenes {

// Height of the banner strip in layout units: the standard 320 x 50 banner
// across the 720-wide design.
inline constexpr float kBannerStripHeight = 112;

// The ad controllers and the card presenter, on the persistent root.
void BuildAdServices(engine::GameObject& root);
// The strip under the game scene's design area where banners show.
void BuildBannerStrip(engine::GameObject& canvas);

}  // namespace scenes
