#include "kit/Timer.h"

engine::Routine Timer::DoTask(float delay, Task task) {
    co_await engine::WaitForSeconds{delay};
    if (task) task();
}

void Timer::Schedule(engine::Component& host, float delay, Task task) {
    behaviour = &host;
    host.StartRoutine(DoTask(delay, std::move(task)));
}
