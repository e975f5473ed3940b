/*
 * Looks up a dialog's name by its number in a fixed table, whose order must follow the numbering;
 * numbers outside it give "?".
 */
#include "game/flow/DialogType.h"

const char* DialogTypeName(DialogType type) {
    static const char* const names[kDialogTypeCount] = {
        "PromoteQuit", "PromotePopup", "QuitGame", "Pause",     "Settings", "YesNo",       "Ok",       "Shop",
        "InviteFriends", "HowtoPlay", "ExtraWord", "Win",       "RewardedVideo", "RateGame", "facebook", "watchAd"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kDialogTypeCount ? names[i] : "?";
}
