// A label that shows a number of seconds as a clock and counts up or down
// once per second.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Object.h"
#include "engine/UI.h"

class TimerText : public engine::Component {
public:
    bool countUp = true;
    bool runOnStart = false;
    int32_t timeValue = 0;
    bool showHour = false;
    bool showMinute = true;
    bool showSecond = true;
    std::function<void()> onCountDownComplete;
    bool isRunning = false;

    engine::Text* label = nullptr;  // the label on this object unless set

    // Starts counting unless already running; with nothing left, reports
    // completion at once. A Run after a Stop starts afresh: the stopped
    // routine never counts again, however soon the Run comes.
    void Run();
    void SetTime(int32_t value);
    void AddTime(int32_t value);
    void Stop() { isRunning = false; }
    void UpdateText();

    // "HH:MM:SS", "HH:MM" or "MM:SS" of a number of seconds (days dropped).
    static std::string Format(int32_t seconds, bool showHour, bool showMinute, bool showSecond);

protected:
    void Start() override;
    void OnDisable() override { isRunning = false; }

private:
    // Each Run starts a routine with a new generation; a routine whose
    // generation is no longer the current one ends at its next step.
    engine::Routine CountRoutine(uint64_t generation);
    bool Current(uint64_t generation) const { return isRunning && generation == generation_; }
    engine::Text* Label();

    uint64_t generation_ = 0;
};
