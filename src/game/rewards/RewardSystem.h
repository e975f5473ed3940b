// The daily gift's clock: the date from which the 24-hour wait runs, kept
// in the store as the 64-bit serialised form of a local date (bit 63 set,
// the UTC tick count of 100 ns since 0001-01-01 in bits 0-61, written as
// signed decimal text).
#pragma once
#include <cstdint>
#include <string>

#include "engine/Object.h"

class RewardSystem : public engine::Component, public engine::SceneInstance<RewardSystem> {
public:
    int64_t currentDate = 0;  // local ticks of the last check
    int64_t oldDate = 0;      // not written
    std::string saveLocation = "lastSavedDate1";

    // Seconds from the stored date to now (negative when it lies ahead).
    float CheckDate();
    void SaveDate();

    // The encoding. Ticks are 100 ns units since 0001-01-01 00:00:00.
    static int64_t NowLocalTicks();
    static int64_t ToBinary(int64_t localTicks);
    // A value with bit 63 set is a local date stored by its UTC ticks; any
    // other is a plain tick count.
    static int64_t FromBinary(int64_t binary);
    static int64_t LocalOffsetTicks();  // local time minus UTC, now
};
