/*
 * Counts seconds in a routine and writes them to a label as a clock. Run starts CountRoutine with
 * a fresh generation number, and the routine checks isRunning and that number around each wait, so
 * Stop and OnDisable need only clear the flag.
 */
#include "kit/TimerText.h"

#include <cstdio>

std::string TimerText::Format(int32_t seconds, bool showHour, bool showMinute, bool showSecond) {
    const int32_t s = seconds < 0 ? 0 : seconds;
    // Hours wrap at a day: 90061 seconds is 25:01:01 and shows as "01:01:01". Without hours the
    // minutes still wrap, so 3661 shows as "01:01".
    const int hours = (s / 3600) % 24, minutes = (s / 60) % 60, secs = s % 60;
    char text[16];
    if (showHour && showMinute && showSecond) std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    else if (showHour && showMinute) std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    else std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

engine::Text* TimerText::Label() {
    if (!label) label = gameObject().GetComponent<engine::Text>();
    return label;
}

void TimerText::Start() {
    UpdateText();
    if (runOnStart) Run();
}

void TimerText::Run() {
    if (isRunning) return;
    if (timeValue > 0) {
        isRunning = true;
        // The new number outdates a stopped routine that is still waiting, so two routines never
        // count at once.
        StartRoutine(CountRoutine(++generation_));
    } else if (onCountDownComplete) {
        onCountDownComplete();
    }
}

engine::Routine TimerText::CountRoutine(uint64_t generation) {
    // Current() rather than isRunning: a Stop and a Run while this routine
    // waits set isRunning again, but for the routine that Run started.
    while (Current(generation)) {
        UpdateText();
        co_await engine::WaitForSeconds{1};
        if (!Current(generation)) break;  // stopped (or restarted) while waiting: no callback
        if (countUp) {
            ++timeValue;
        } else if (timeValue > 0) {
            // Zero is shown for a full second too: from 3 the label reads 3, 2, 1, 0 and the
            // callback comes after the fourth wait.
            --timeValue;
        } else {
            // Cleared before the callback so that it can set a new time and call Run, which
            // returns early while isRunning is true.
            isRunning = false;
            if (onCountDownComplete) onCountDownComplete();
        }
    }
}

void TimerText::SetTime(int32_t value) {
    timeValue = value < 0 ? 0 : value;
    UpdateText();
}

void TimerText::AddTime(int32_t value) {
    timeValue += value;
    UpdateText();
}

void TimerText::UpdateText() {
    if (engine::Text* t = Label()) t->text = Format(timeValue, showHour, showMinute, showSecond);
}
