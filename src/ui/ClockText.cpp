#include "ui/ClockText.h"

#include "game/flow/CUtils.h"
#include "ui/TimerText.h"

engine::Text* ClockText::Label() {
    if (!label) label = gameObject().GetComponent<engine::Text>();
    return label;
}

int32_t ClockText::ComputeRemaining() const {
    return duration - static_cast<int32_t>(CUtils::GetCurrentTime() - CUtils::GetActionTime(action));
}

void ClockText::ShowClockText() {
    if (CUtils::IsActionAvailable(action, duration, availableFirstTime)) {
        ClockComplete();
        return;
    }
    remainingTime = ComputeRemaining();
    StartRoutine(ClockRoutine());
}

engine::Routine ClockText::ClockRoutine() {
    while (remainingTime >= 1) {
        UpdateText();
        co_await engine::WaitForSeconds{1};
        --remainingTime;
    }
    ClockComplete();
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
