/*
 * Measures the seconds since a saved date, which SaveDate writes to the store and CheckDate reads
 * back. The arithmetic uses local ticks, but the stored form is UTC ticks with a flag bit, so
 * ToBinary subtracts the local offset and FromBinary adds it again.
 */
#include "game/rewards/RewardSystem.h"

#include <charconv>
#include <ctime>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks since 0001-01-01
constexpr uint64_t kLocalKind = 1ull << 63;
constexpr uint64_t kTicksMask = (1ull << 62) - 1;
}  // namespace

int64_t RewardSystem::LocalOffsetTicks() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t RewardSystem::NowLocalTicks() {
    return kEpochTicks + static_cast<int64_t>(engine::WallClock::NowLocalSeconds() * kTicksPerSecond);
}

int64_t RewardSystem::ToBinary(int64_t localTicks) {
    // The mask clears the top two bits, so the flag can be set without mixing with the tick count.
    const uint64_t utc = static_cast<uint64_t>(localTicks - LocalOffsetTicks()) & kTicksMask;
    return static_cast<int64_t>(utc | kLocalKind);
}

int64_t RewardSystem::FromBinary(int64_t binary) {
    const uint64_t bits = static_cast<uint64_t>(binary);
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    return (bits & kLocalKind) ? ticks + LocalOffsetTicks() : ticks;
}

float RewardSystem::CheckDate() {
    currentDate = NowLocalTicks();
    // The default is tick 1 with no flag, so with nothing saved the elapsed time spans centuries.
    const std::string text = engine::Preferences().GetString(saveLocation, "1");
    int64_t binary = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The whole text must be a number: "12x" parses as 12 but stops before the end, so it is
    // rejected.
    if (error != std::errc{} || end != text.data() + text.size()) {
        engine::Log::Info("The daily gift's saved date \"" + saveLocation + "\" does not read; taken as long ago");
        binary = 1;
    }
    const int64_t saved = FromBinary(binary);
    return static_cast<float>(static_cast<double>(currentDate - saved) / kTicksPerSecond);
}

void RewardSystem::SaveDate() {
    engine::Preferences().SetString(saveLocation, std::to_string(ToBinary(NowLocalTicks())));
}
