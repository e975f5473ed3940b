// Coins of an extra-words claim that are claimed but have not landed on the
// balance yet, kept in the store so that a stop of the game in the middle of
// a flight does not lose them; the next scene to open pays them.
#pragma once
#include <cstdint>

namespace UnlandedCoins {
int32_t Stored();
void Store(int32_t coins);  // 0 or less clears the record
void Pay();                 // credits the stored coins and clears the record
}  // namespace UnlandedCoins
