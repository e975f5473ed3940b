// Where the engine calls game code (a component's steps, routines, tween
// and pointer callbacks, scene builders), an exception that escapes is
// logged with the place it came from and the frame goes on: one failing
// call never ends the game. Game code should not throw in the first place
// (parsers return a value or an error text); this is the last line. The test
// programs make it fatal (SetEscapeHandler): there a thrown fault fails the
// test instead of passing unseen.
#pragma once
#include <string>
#include <utility>

namespace engine {

class Component;

// Logs the exception being handled as "<where>: <what>" and hands that line
// to the escape handler when one is set. Call it only from a catch block.
void LogEscapedException(const std::string& where) noexcept;

// What else an escaping exception does, besides its log line: nothing while
// no handler is set (the game), and in the test programs, a failure of the
// running test. Returns the handler it replaces.
using EscapeHandler = void (*)(const std::string& report);
EscapeHandler SetEscapeHandler(EscapeHandler handler);
// "<Type>.<step> on \"<object>\"", for the log line of a component's call.
std::string ComponentPlace(const Component& c, const char* step);

// Runs `call`; an exception from it is logged with the place `where()`
// names (built only then) and goes no further.
template <class Where, class Call>
void Guarded(Where&& where, Call&& call) noexcept {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        try {
            LogEscapedException(where());
        } catch (...) {
        }
    }
}

// The same for one of a component's steps.
template <class Call>
void GuardedStep(const Component& c, const char* step, Call&& call) noexcept {
    Guarded([&] { return ComponentPlace(c, step); }, std::forward<Call>(call));
}

}  // namespace engine
