// Two scene components on the action clock: one that fires at most once per
// period (the first time `inTimeSeconds` after the first start), and one
// that fires on the first start of a day at least `dayInterval` days after
// it last fired.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/Signal.h"

class RepeatingAction : public engine::Component {
public:
    std::string actionName;
    int32_t repeatRateSeconds = 1;
    int32_t inTimeSeconds = 0;
    engine::Signal<> onActionReached;

    // Fires when the period has passed; the scene decides when to ask.
    void UpdateAction();

protected:
    void Start() override;
};

class DayAction : public engine::Component {
public:
    int32_t dayInterval = 1;
    std::string actionName;
    engine::Signal<> onActionReached;

    static std::string DayKey(const std::string& actionName) { return "day_action_" + actionName; }

protected:
    void Start() override;
};
