// The steps of the guided first level, announced by the control that
// finishes each one (the hint and pick-box buttons, the shuffle, a picked
// cell, the extra-words button and dialog) and heard by the tutorial, which
// decides what each means. The announcements go out on every level; only the
// tutorial's level acts on them. The channel belongs to the run (GameRun).
#pragma once
#include <functional>

#include "engine/Signal.h"

enum class TutorialStep {
    HintPressed,               // the hint button
    ShufflePressed,            // the shuffle control
    PickBoxPressed,            // the pick-box button
    CellOpened,                // a cell opened with the pick box
    ExtraWordDialogOpened,     // the extra-words button
    ExtraWordDialogClosed,     // the dialog's close button
    ExtraWordDialogDismissed,  // the dialog closed another way (the back key)
};

namespace TutorialSteps {
void Announce(TutorialStep step);
[[nodiscard]] engine::Connection Listen(std::function<void(TutorialStep)> listener);
}  // namespace TutorialSteps
