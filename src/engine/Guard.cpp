/*
 * Turns an exception that escaped game code into one log line, then passes that line to a
 * replaceable handler if one is set.
 */
#include "engine/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

namespace {
EscapeHandler gEscapeHandler = nullptr;
}

EscapeHandler SetEscapeHandler(EscapeHandler handler) { return std::exchange(gEscapeHandler, handler); }

void LogEscapedException(const std::string& where) noexcept {
    try {
        std::string report;
        try {
            // Raises the exception in flight again so that its type can be told apart. Outside a
            // catch block there is none, and this would end the program.
            throw;
        } catch (const std::exception& e) {
            report = where + ": " + e.what();
        } catch (...) {
            report = where + ": an exception that is not a std::exception";
        }
        Log::Error(report);
        if (gEscapeHandler) gEscapeHandler(report);
    } catch (...) {
        // Nothing is left to report with (the log itself failed).
    }
}

std::string ComponentPlace(const Component& c, const char* step) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it. When it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string place = status == 0 && readable ? readable.get() : mangled;
    place += '.';
    place += step;
    place += " on \"" + c.gameObject().name() + "\"";
    return place;
}

}  // namespace engine
