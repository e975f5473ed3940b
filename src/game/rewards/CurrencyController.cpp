#include "game/rewards/CurrencyController.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/Prefs.h"

// Encryption is a process-wide switch of the store; a scope turns it on
// around each access of the balance only, so every other key stays plain.

int32_t CurrencyController::GetBalance() {
    const CPrefStore::RijndaelScope encrypted;
    return CPrefStore::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY);
}

void CurrencyController::SetBalance(int32_t value) {
    {
        const CPrefStore::RijndaelScope encrypted;
        CPrefStore::SetInt(PrefKeys::CURRENCY, value);
    }
    // During a frame this joins the frame's commit, so the balance reaches
    // the disk together with what the same step revealed.
    CPrefStore::Save();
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
