/*
 * Turns the local clock into a calendar date and a date into a level record through the shared
 * planner.
 */
#include "game/flow/DailyLevel.h"

#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/flow/WordPlanner.h"

words::CalendarDate DailyLevel::Today() {
    const double seconds = engine::WallClock::NowLocalSeconds();
    // Floor, not a bare cast, keeps times before 1970 on the right day: -1 second is day -1, where
    // a cast would give 0.
    return words::CalendarDate::FromDayNumber(static_cast<int64_t>(std::floor(seconds / 86400.0)));
}

std::optional<GameLevel> DailyLevel::ForDate(const words::CalendarDate& date) {
    const words::LevelPlanner* planner = WordPlanner::Get();
    if (!planner) return std::nullopt;
    try {
        return WordPlanner::ToRecord(planner->PlanDaily(date));
    } catch (const std::runtime_error& e) {
        engine::Log::Error("Cannot make the daily level of " + date.ToString() + ": " + e.what());
        return std::nullopt;
    }
}
