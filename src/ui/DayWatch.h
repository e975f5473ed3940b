// Tells a screen that the player's local date has turned, so what it shows
// of today (the daily entry, the calendar, the streak) turns with it. Timers
// count game time, which stands still while the program is suspended or its
// page hidden, and the clock or its zone may be changed: so the date is read
// a second after midnight, every few seconds, and when the program comes
// back to the front (the host passes that on through Check).
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Object.h"

class DayWatch {
public:
    // Watches from today on, on `host`'s timers (a DayWatch lives in its
    // host, so the host outlives every check).
    void Follow(engine::Component& host, std::function<void()> onNewDay);
    // Reads the date now; calls back if it has turned.
    void Check();

private:
    void ScheduleNext();

    engine::Component* host_ = nullptr;
    std::function<void()> onNewDay_;
    int64_t day_ = 0;
};
