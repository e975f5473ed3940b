// Time-sliced routines as C++20 coroutines. A routine is started on a host
// component, runs on the main loop and is dropped, never to resume, when its
// host is deactivated or destroyed.
//
//   Routine Blink(float period) {            // a member of a component
//       for (;;) { Toggle(); co_await WaitForSeconds{period}; }
//   }
//   StartRoutine(Blink(0.5f));
//
// Write routines as member functions or free functions taking their inputs by
// value: a lambda's captures do not live in the coroutine frame.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds = 0;  // game time; 0 waits for the next frame
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        double wakeAt = 0;        // game clock at which the routine may resume
        long long wakeFrame = 0;  // first frame at which it may resume
        std::function<bool()> until;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // An exception that leaves the routine is logged and ends it; the
        // host and the frame go on.
        void unhandled_exception() noexcept;
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace engine
