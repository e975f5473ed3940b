// A label that shows the time left until a named action is available again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"

class ClockText : public engine::Component {
public:
    std::string action;
    int32_t duration = 0;
    std::string contentWhenComplete;
    bool availableFirstTime = true;
    std::function<void()> onClockComplete;
    int32_t remainingTime = 0;

    engine::Text* label = nullptr;  // the label on this object unless set

    // Shows the time left and counts it down, or completes at once when the
    // action is available. Calling it again restarts the count: one routine
    // counts at any time.
    void ShowClockText();
    void UpdateTimeClockText();
    void UpdateText();
    void ClockComplete();
    // Ends the count without completing; the label keeps its text.
    void Stop() { ++generation_; }

private:
    engine::Routine ClockRoutine(uint64_t generation);
    uint64_t generation_ = 0;
    int32_t ComputeRemaining() const;
    engine::Text* Label();
};
