// Connections to parts of the game that are built later (dialogs, ads,
// extra words). Each request is a signal that the part answering it
// connects to when it lands, and is disconnected from when it goes; with
// nobody connected a request does nothing, so nothing pretends to have
// happened. A hook leaves this file when its part calls or is called
// directly.
#pragma once
#include <string>

#include "engine/Signal.h"

namespace seams {

// Dialog framework: opening a dialog by name ("Pause", "Shop",
// "RewardedVideo"); the int is an amount where one applies.
inline engine::Signal<const std::string& /*dialog*/, int /*amount*/> dialogRequested;
inline void ShowDialog(const std::string& dialog, int amount = 0) { dialogRequested.Emit(dialog, amount); }
// Whether anything answers dialog requests.
inline bool DialogsAnswer() { return !dialogRequested.empty(); }

// Whether a dialog is open (the back key asks): the framework sets the flag
// while one is.
inline engine::Signal<bool& /*showing*/> dialogShowingAsked;
inline bool DialogShowing() {
    bool showing = false;
    dialogShowingAsked.Emit(showing);
    return showing;
}

// Advertising: the banner request of each level but the first, the
// interstitial pacing step half a second later, and the level counter of the
// ad policy (the player-facing number of the level in play).
inline engine::Signal<> bannerRequested;
inline engine::Signal<> interstitialPacingDue;
inline int adLevelCounter = 0;

// Extra words: a valid word that is not on the board.
inline engine::Signal<const std::string& /*word*/> extraWordFound;

}  // namespace seams
