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
    engine::Routine CountRoutine();
    engine::Text* Label();
};
