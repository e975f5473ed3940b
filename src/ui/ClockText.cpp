/*
 * Counts down to the moment an action is available again, then shows the completion text.
 * ShowClockText computes the time left and starts a routine that lowers remainingTime once a
 * second; UpdateTimeClockText recomputes the same field from the clock, which also corrects a
 * running count.
 */
#include "ui/ClockText.h"

#include <algorithm>
#include <cstdint>

#include "engine/Math.h"
#include "game/flow/CUtils.h"
#include "kit/TimerText.h"

engine::Text* ClockText::Label() {
    if (!label) label = gameObject().GetComponent<engine::Text>();
    return label;
}

int32_t ClockText::ComputeRemaining() const {
    const int64_t elapsed = engine::TruncateToInt32(CUtils::GetCurrentTime() - CUtils::GetActionTime(action));
    // Worked in 64 bits, since duration minus a negative elapsed time (a clock set back) can pass
    // the 32-bit range. A duration of 60 with 45 elapsed gives 15.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{duration} - elapsed, INT32_MIN, INT32_MAX));
}

void ClockText::ShowClockText() {
    const uint64_t generation = ++generation_;  // a routine still counting ends
    if (CUtils::IsActionAvailable(action, duration, availableFirstTime)) {
        ClockComplete();
        return;
    }
    remainingTime = ComputeRemaining();
    StartRoutine(ClockRoutine(generation));
}

engine::Routine ClockText::ClockRoutine(uint64_t generation) {
    // A routine whose generation is no longer the current one (stopped, or
    // replaced by a later ShowClockText) ends without counting or completing.
    while (generation == generation_ && remainingTime >= 1) {
        UpdateText();
        co_await engine::WaitForSeconds{1};
        // The count may have been stopped or restarted during the wait; without this test an old
        // routine would take a second off the new count.
        if (generation != generation_) co_return;
        --remainingTime;
    }
    if (generation == generation_) ClockComplete();
}

void ClockText::UpdateTimeClockText() {
    if (CUtils::IsActionAvailable(action, duration, availableFirstTime)) return;
    remainingTime = ComputeRemaining();
    UpdateText();
}

void ClockText::UpdateText() {
    if (engine::Text* t = Label()) t->text = TimerText::Format(remainingTime, true, true, true);
}

void ClockText::ClockComplete() {
    if (engine::Text* t = Label()) t->text = contentWhenComplete;
    if (onClockComplete) onClockComplete();
}
