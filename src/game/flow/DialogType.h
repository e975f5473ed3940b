// Names of the game's dialogs (also the index of each template in the
// dialog controller) and how a new dialog treats the one already open.
#pragma once
#include <cstdint>

enum class DialogType : int32_t {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    HowtoPlay = 9,
    ExtraWord = 10,
    Win = 11,
    RewardedVideo = 12,
    RateGame = 13,
    facebook = 14,
    watchAd = 15,
};
inline constexpr int kDialogTypeCount = 16;

enum class DialogShow : int32_t {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,  // if a dialog is current, the new one is destroyed unshown
    REPLACE_CURRENT = 1,              // the current dialog closes, the new one takes its place
    STACK = 2,                        // the current dialog hides at once and comes back later
    SHOW_PREVIOUS = 3,                // the controller re-shows the dialog below a closed one
    OVER_CURRENT = 4,                 // shown over the current one, which stays as it is
};

const char* DialogTypeName(DialogType type);
