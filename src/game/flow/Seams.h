// Connections to parts of the game that are built later (ads, the rewarded
// video dialog). Each request is a signal that
// the part answering it connects to when it lands, and is disconnected from
// when it goes; with nobody connected a request does nothing, so nothing
// pretends to have happened. A hook leaves this file when its part calls or
// is called directly.
#pragma once
#include <string>

#include "engine/Signal.h"

namespace seams {

// Rewarded video: the reward dialog with the amount, over the
// level-complete screen; a listener that opened it sets the flag.
inline engine::Signal<int /*amount*/, bool& /*opened*/> rewardedVideoDialogRequested;
inline bool ShowRewardedVideoDialog(int amount) {
    bool opened = false;
    rewardedVideoDialogRequested.Emit(amount, opened);
    return opened;
}

// Advertising: the banner request of each level but the first, the
// interstitial pacing step half a second later, and the level counter of the
// ad policy (the player-facing number of the level in play).
inline engine::Signal<> bannerRequested;
inline engine::Signal<> interstitialPacingDue;
inline int adLevelCounter = 0;

}  // namespace seams
