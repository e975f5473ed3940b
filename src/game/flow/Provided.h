// An interface that game code calls and a higher layer implements (the
// screens, dialogs and ads sit above the game and the game cannot name
// them). The implementing component registers itself with Provide() once it
// is the registered instance of its own type, and is cleared when the engine
// destroys it or when it is deleted, the same rule as engine::SceneInstance.
// Callers reach it through Provider(), which is null while nothing provides.
#pragma once
#include "engine/Object.h"

template <class Interface>
class Provided {
public:
    static Interface* Provider() { return registered_ ? static_cast<Interface*>(registered_) : nullptr; }

protected:
    Provided() = default;
    Provided(const Provided&) = delete;
    Provided& operator=(const Provided&) = delete;
    ~Provided() {
        if (registered_ == this) registered_ = nullptr;
    }
    void Provide(engine::Component& self) {
        registered_ = this;
        self.AddDestroyHook(&Withdraw);
    }

private:
    static void Withdraw(engine::Component& c) {
        if (registered_ && dynamic_cast<Provided*>(&c) == registered_) registered_ = nullptr;
    }
    static inline Provided* registered_ = nullptr;
};
