/*
 * Turns what a routine awaits into wake conditions stored on its promise. Each overload stamps the
 * current engine's time and frame count and then suspends, so a wait is measured from the moment
 * of its co_await.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/Guard.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    const Engine& e = Engine::Current();
    wakeAt = e.time() + w.seconds;
    wakeFrame = e.frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    const Engine& e = Engine::Current();
    wakeAt = e.time();
    wakeFrame = e.frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    const Engine& e = Engine::Current();
    wakeAt = e.time();
    wakeFrame = e.frameCount();
    // Kept in the promise, which lasts across the suspension.
    until = std::move(w.condition);
    return {};
}

void Routine::promise_type::unhandled_exception() noexcept { LogEscapedException("A routine"); }

}  // namespace engine
