/*
 * Runs delayed tasks as routines on a host component and remembers the latest host by its id.
 */
#include "kit/Timer.h"

#include "engine/Engine.h"

engine::Routine Timer::DoTask(float delay, Task task) {
    co_await engine::WaitForSeconds{delay};
    if (task) task();
}

engine::Component* Timer::behaviour() {
    if (!behaviourId_ || !engine::Engine::Exists()) return nullptr;
    engine::Component* host = engine::Engine::Current().ComponentById(behaviourId_);
    if (!host || host->destroyed()) return nullptr;
    // A destroyed ancestor also rules the host out, even if the host's own flag is not set.
    for (const engine::GameObject* o = &host->gameObject(); o; o = o->parent())
        if (o->destroyed()) return nullptr;
    return host;
}

void Timer::Schedule(engine::Component& host, float delay, Task task) {
    // Replaces the remembered host only; tasks scheduled earlier keep running on theirs.
    behaviourId_ = host.id();
    host.StartRoutine(DoTask(delay, std::move(task)));
}
