// Short messages shown one at a time in a strip that fits the text; requests
// that waited more than two seconds for their turn are dropped.
#pragma once
#include <deque>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/UI.h"

// The messages the game shows.
namespace ToastText {
inline constexpr const char* kAdNotAvailable = "Ad is not available at the moment";
inline constexpr const char* kTapOnABox = "Tap on a box to open it";
inline constexpr const char* kShareUnavailable =
    "Sharing needs a component that is not installed. See the log for how to set it up.";
inline constexpr const char* kAllSolved = "Every level is solved! Pick any level to play it again.";
inline constexpr const char* kNewLevelsComing = "All 721 levels solved! New levels keep coming.";
inline std::string Locked(int level) {
    return "Solve the levels before " + std::to_string(level + 1) + " to open it";
}
inline std::string GiftComesIn(const std::string& wait) { return "Your daily gift comes in " + wait; }
}  // namespace ToastText

class Toast : public engine::Component, public engine::SceneInstance<Toast> {
public:
    struct AToast {
        std::string msg;
        float duration;
        double requestTime;
    };

    engine::GameObject* backgroundTransform = nullptr;
    engine::GameObject* messageTransform = nullptr;
    engine::Animator* animator = nullptr;  // the animation with the flag "show"
    bool isShowing = false;
    std::deque<AToast> queue;

    void ShowMessage(const std::string& msg, float duration);

private:
    void ShowOldestToast();
    void Show(const AToast& request);
    void SetMessage(const std::string& msg);
    void Hide();
    void CompleteHiding();
    void SetChildrenActive(bool active);
};
