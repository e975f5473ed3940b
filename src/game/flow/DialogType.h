// Names of the game's dialogs and how a new dialog treats the one already
// open. A dialog is registered with the scene's dialog controller under its
// DialogType, a name made from a string literal; the names below are the
// ones the game's code opens and asks about. A new dialog brings its own
// name and needs no change here.
#pragma once
#include <cstdint>
#include <string_view>

class DialogType {
public:
    // No dialog.
    constexpr DialogType() = default;
    // Only a literal (or another constant) names a dialog, so a name never
    // outlives its text.
    consteval explicit DialogType(const char* id) : id_(id) {}

    constexpr std::string_view id() const { return id_; }
    constexpr bool empty() const { return id_.empty(); }
    friend constexpr bool operator==(const DialogType& a, const DialogType& b) { return a.id_ == b.id_; }

    static const DialogType PromoteQuit, PromotePopup, QuitGame, Pause, Settings, YesNo, Ok, Shop, InviteFriends,
        HowtoPlay, ExtraWord, Win, RewardedVideo, RateGame, facebook, watchAd, Meaning, Calendar, Statistics;

private:
    std::string_view id_;
};

inline constexpr DialogType DialogType::PromoteQuit{"PromoteQuit"};
inline constexpr DialogType DialogType::PromotePopup{"PromotePopup"};
inline constexpr DialogType DialogType::QuitGame{"QuitGame"};
inline constexpr DialogType DialogType::Pause{"Pause"};
inline constexpr DialogType DialogType::Settings{"Settings"};
inline constexpr DialogType DialogType::YesNo{"YesNo"};
inline constexpr DialogType DialogType::Ok{"Ok"};
inline constexpr DialogType DialogType::Shop{"Shop"};
inline constexpr DialogType DialogType::InviteFriends{"InviteFriends"};
inline constexpr DialogType DialogType::HowtoPlay{"HowtoPlay"};
inline constexpr DialogType DialogType::ExtraWord{"ExtraWord"};
inline constexpr DialogType DialogType::Win{"Win"};
inline constexpr DialogType DialogType::RewardedVideo{"RewardedVideo"};
inline constexpr DialogType DialogType::RateGame{"RateGame"};
inline constexpr DialogType DialogType::facebook{"facebook"};
inline constexpr DialogType DialogType::watchAd{"watchAd"};
inline constexpr DialogType DialogType::Meaning{"Meaning"};
inline constexpr DialogType DialogType::Calendar{"Calendar"};
inline constexpr DialogType DialogType::Statistics{"Statistics"};

enum class DialogShow : int32_t {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,  // if a dialog is current, the new one is destroyed unshown
    REPLACE_CURRENT = 1,              // the current dialog closes, the new one takes its place
    STACK = 2,                        // the current dialog hides at once and comes back later
    SHOW_PREVIOUS = 3,                // the controller re-shows the dialog below a closed one
    OVER_CURRENT = 4,                 // shown over the current one, which stays as it is
};
