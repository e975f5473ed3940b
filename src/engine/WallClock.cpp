/*
 * Gives local time as a count of seconds, or the override while one is set. The override is one
 * process-wide value that Stamp also follows, since it reads the time through NowLocalSeconds.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
std::optional<double>& Value() {
    static std::optional<double> value;
    return value;
}
}  // namespace

std::optional<double> WallClock::Override() { return Value(); }

double WallClock::NowLocalSeconds() {
    if (Value()) return *Value();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local calendar fields reinterpreted as UTC give "local time since 1970".
    const double localAsUtc = static_cast<double>(timegm(&local));
    // Puts back the part of a second that time_t lacks: at UTC+2, 1000.25 gives 8200 + 0.25.
    const double fraction =
        duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return localAsUtc + fraction;
}

std::string WallClock::Stamp() {
    // Floor keeps times before 1970 in the right second: -0.5 becomes -1, where a plain cast gives
    // 0.
    const auto seconds = static_cast<std::time_t>(std::floor(NowLocalSeconds()));
    std::tm fields{};
    gmtime_r(&seconds, &fields);  // the clock already counts local time
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields) == 0) return "unknown";
    return text;
}

void WallClock::SetOverride(std::optional<double> seconds) { Value() = seconds; }

void WallClock::Advance(double seconds) {
    if (Value()) *Value() += seconds;
}

}  // namespace engine
