#include "game/rewards/CurrencyController.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/Prefs.h"

// Encryption is a process-wide switch of the store; it is on only around the
// two accesses of the balance so that every other key stays plain.

int32_t CurrencyController::GetBalance() {
    CPrefStore::useRijndael(true);
    const int32_t balance = CPrefStore::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY);
    CPrefStore::useRijndael(false);
    return balance;
}

void CurrencyController::SetBalance(int32_t value) {
    CPrefStore::useRijndael(true);
    CPrefStore::SetInt(PrefKeys::CURRENCY, value);
    CPrefStore::Save();
    CPrefStore::useRijndael(false);
}

void CurrencyController::CreditBalance(int32_t value) {
    // The balance stops at the int32 limit rather than wrapping around.
    SetBalance(engine::SaturatingAdd(GetBalance(), value));
    onBalanceChanged.Emit();
    onBallanceIncreased.Emit(value);
}

bool CurrencyController::DebitBalance(int32_t value) {
    if (value < 0) {
        engine::Log::Error("A debit of " + std::to_string(value) + " coins is refused: amounts are not negative");
        return false;
    }
    const int32_t balance = GetBalance();
    if (balance < value) return false;
    SetBalance(balance - value);
    onBalanceChanged.Emit();
    return true;
}
