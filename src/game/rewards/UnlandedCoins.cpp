/*
 * Keeps one positive coin count in the preference store, where a missing key reads as 0, and moves
 * it to the balance when it is paid.
 */
#include "game/rewards/UnlandedCoins.h"

#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/rewards/CurrencyController.h"

namespace {
constexpr const char* kUnlandedKey = "extra_claim_unlanded";
}  // namespace

namespace UnlandedCoins {

int32_t Stored() { return engine::Preferences().GetInt(kUnlandedKey, 0); }

void Store(int32_t coins) {
    if (coins > 0) engine::Preferences().SetInt(kUnlandedKey, coins);
    else engine::Preferences().DeleteKey(kUnlandedKey);
}

void Pay() {
    const int32_t coins = Stored();
    if (coins <= 0) return;
    engine::Log::Info("Crediting " + std::to_string(coins) + " coins of an extra-words claim that did not land");
    // The record goes first, so a Pay reached again during the credit finds nothing to pay twice.
    Store(0);
    CurrencyController::CreditBalance(coins);
}

}  // namespace UnlandedCoins
