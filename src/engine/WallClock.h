// The device's local wall-clock time as seconds since 1970-01-01 00:00:00
// read as if it were UTC (no time-zone conversion): the time base of every
// cooldown. Tests set a fixed time.
#pragma once
#include <optional>
#include <string>

namespace engine {

class WallClock {
public:
    static double NowLocalSeconds();
    // Overrides the clock until cleared with std::nullopt.
    static void SetOverride(std::optional<double> seconds);
    static std::optional<double> Override();
    static void Advance(double seconds);  // moves an override forward
    // Now as "YYYYMMDD-HHMMSS" (local time), for the names of what is set aside.
    static std::string Stamp();
};

}  // namespace engine
