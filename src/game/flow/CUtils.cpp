#include "game/flow/CUtils.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "game/flow/CPrefStore.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

template <class F>
void ForEachPiece(std::string_view values, char split, F&& f) {
    size_t start = 0;
    while (start <= values.size()) {
        size_t end = values.find(split, start);
        if (end == std::string_view::npos) end = values.size();
        if (end > start) f(values.substr(start, end - start));
        start = end + 1;
    }
}

int32_t ParseInt32(std::string_view piece) {
    std::string_view digits = piece;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("not an int32: \"" + std::string(piece) + "\"");
    return value;
}

// Truncation toward zero, saturating at the int32 limits (NaN gives 0).
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::string TimeKey(std::string_view action) { return std::string(action) + "_time"; }

}  // namespace

template <>
std::vector<std::string> CUtils::BuildListFromString<std::string>(std::string_view values, char split) {
    std::vector<std::string> list;
    ForEachPiece(values, split, [&](std::string_view piece) { list.emplace_back(piece); });
    return list;
}

template <>
std::vector<int32_t> CUtils::BuildListFromString<int32_t>(std::string_view values, char split) {
    std::vector<int32_t> list;
    ForEachPiece(values, split, [&](std::string_view piece) { list.push_back(ParseInt32(piece)); });
    return list;
}

double CUtils::GetCurrentTime() { return engine::WallClock::NowLocalSeconds(); }

double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / kSecondsPerDay; }

void CUtils::SetActionTime(std::string_view action) { SetActionTime(action, GetCurrentTime()); }

void CUtils::SetActionTime(std::string_view action, double time) {
    CPrefStore::SetDouble(TimeKey(action), time);
}

double CUtils::GetActionTime(std::string_view action) { return CPrefStore::GetDouble(TimeKey(action)); }

double CUtils::GetActionDeltaTime(std::string_view action) {
    const double stored = GetActionTime(action);
    if (stored == 0.0) return 0.0;
    return GetCurrentTime() - stored;
}

bool CUtils::IsActionAvailable(std::string_view action, int32_t time, bool availableFirstTime) {
    // Double entries live under the plain key (never hashed), so look there.
    if (engine::Preferences().HasKey(TimeKey(action)))
        return TruncateToInt32(GetCurrentTime() - GetActionTime(action)) >= time;
    if (availableFirstTime) return true;
    SetActionTime(action);
    return false;
}
