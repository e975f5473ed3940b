// The coin balance: one encrypted integer in the preference store, read
// afresh on every access and saved to disk on every change, and the
// notifications raised when it changes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Listeners kept by handle so that any of them can leave at any time, even
// from inside a notification: a listener removed during a raise is skipped,
// one added during a raise waits for the next.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        callbacks_[++next_] = std::move(callback);
        return next_;
    }
    void Remove(int handle) { callbacks_.erase(handle); }
    bool empty() const { return callbacks_.empty(); }
    std::size_t size() const { return callbacks_.size(); }

    void Raise(Args... args) {
        std::vector<int> handles;
        handles.reserve(callbacks_.size());
        for (const auto& entry : callbacks_) handles.push_back(entry.first);
        for (int handle : handles) {
            auto it = callbacks_.find(handle);
            if (it == callbacks_.end()) continue;
            Callback callback = it->second;  // a copy: the listener may remove itself
            callback(args...);
        }
    }

private:
    std::map<int, Callback> callbacks_;
    int next_ = 0;
};

class CurrencyController {
public:
    CurrencyController() = delete;

    static constexpr int32_t DEFAULT_CURRENCY = 10;

    // After every successful credit or debit.
    static inline CallbackList<> onBalanceChanged;
    // After every credit, following onBalanceChanged, with the amount credited.
    static inline CallbackList<int32_t> onBallanceIncreased;

    // The stored balance, DEFAULT_CURRENCY when none is stored (nothing is
    // written by reading).
    static int32_t GetBalance();
    // Stores the balance and saves the store at once; raises nothing.
    static void SetBalance(int32_t value);
    static void CreditBalance(int32_t value);
    // Refuses (false, nothing changes, nothing raised) when the balance is
    // below the amount.
    static bool DebitBalance(int32_t value);

    static void Give5Coins() { CreditBalance(5); }
    static void Give10Coins() { CreditBalance(10); }
    static void Give15Coins() { CreditBalance(15); }
};
