// Connections to parts of the game that are built later (dialogs, ads,
// extra words, the tutorial). Each hook stays empty until the
// part that answers it installs itself; callers skip an empty hook, so
// nothing pretends to have happened.
#pragma once
#include <functional>
#include <string>

namespace seams {

// Dialog framework: whether a dialog is open, and opening one by name
// ("Pause", "Shop", "RewardedVideo"); the int is an amount where one applies.
inline std::function<bool()> isDialogShowing;
inline std::function<void(const std::string& dialog, int amount)> showDialog;

inline bool DialogShowing() { return isDialogShowing && isDialogShowing(); }
inline void ShowDialog(const std::string& dialog, int amount = 0) {
    if (showDialog) showDialog(dialog, amount);
}

// Advertising: the banner, the interstitial pacing step, and the level
// counter of the ad policy (the player-facing number of the level in play).
inline std::function<void()> showBanner;
inline std::function<void()> runInterstitialPacing;
inline int adLevelCounter = 0;

// Extra words: a valid word that is not on the board.
inline std::function<void(const std::string& word)> processExtraWord;

}  // namespace seams
