// The coin balance: one encrypted integer in the preference store, read
// afresh on every access and saved to disk on every change, and the
// notifications raised when it changes.
#pragma once
#include <cstdint>

#include "engine/Signal.h"

class CurrencyController {
public:
    CurrencyController() = delete;

    static constexpr int32_t DEFAULT_CURRENCY = 10;

    // After every successful credit or debit.
    static inline engine::Signal<> onBalanceChanged;
    // After every credit, following onBalanceChanged, with the amount credited.
    static inline engine::Signal<int32_t> onBallanceIncreased;

    // The stored balance, DEFAULT_CURRENCY when none is stored (nothing is
    // written by reading).
    static int32_t GetBalance();
    // Stores the balance and saves the store at once (inside a frame: with
    // the frame's commit); raises nothing.
    static void SetBalance(int32_t value);
    static void CreditBalance(int32_t value);
    // Refuses (false, nothing changes, nothing raised) when the balance is
    // below the amount.
    static bool DebitBalance(int32_t value);

    static void Give5Coins() { CreditBalance(5); }
    static void Give10Coins() { CreditBalance(10); }
    static void Give15Coins() { CreditBalance(15); }
};
