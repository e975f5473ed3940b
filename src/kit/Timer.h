// Runs a task once after a delay of game time, hosted on a component: if the
// host is destroyed or deactivated first, the task never runs.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Object.h"

class Timer {
public:
    using Task = std::function<void()>;
    // The host of the most recent schedule while it exists, else nullptr.
    static engine::Component* behaviour();

    // A delay of 0 runs the task on the next frame.
    static void Schedule(engine::Component& host, float delay, Task task);

private:
    static engine::Routine DoTask(float delay, Task task);
    static inline uint64_t behaviourId_ = 0;  // by id, so it cannot dangle
};
