/*
 * Follow notes the current day and starts a chain of timers, each of which checks the date and
 * books the next.
 */
#include "ui/DayWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/WallClock.h"
#include "game/flow/DailyPlay.h"
#include "kit/Timer.h"

void DayWatch::Follow(engine::Component& host, std::function<void()> onNewDay) {
    host_ = &host;
    onNewDay_ = std::move(onNewDay);
    day_ = DailyPlay::TodayNumber();
    ScheduleNext();
}

void DayWatch::Check() {
    if (!host_) return;
    const int64_t today = DailyPlay::TodayNumber();
    if (today == day_) return;
    // Stored before the call, so a Check made from the callback finds nothing new.
    day_ = today;
    if (onNewDay_) onNewDay_();
}

void DayWatch::ScheduleNext() {
    const double seconds = engine::WallClock::NowLocalSeconds();
    // The double fmod keeps negative times in range: -10 becomes 86390, so 10 + 1 = 11 seconds
    // remain.
    const double toMidnight = 86400.0 - std::fmod(std::fmod(seconds, 86400.0) + 86400.0, 86400.0) + 1.0;
    Timer::Schedule(*host_, static_cast<float>(std::min(toMidnight, DailyPlay::kDateCheckSeconds)), [this] {
        Check();
        ScheduleNext();
    });
}
