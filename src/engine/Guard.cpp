#include "engine/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

void LogEscapedException(const std::string& where) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            Log::Error(where + ": " + e.what());
        } catch (...) {
            Log::Error(where + ": an exception that is not a std::exception");
        }
    } catch (...) {
        // Nothing is left to report with (the log itself failed).
    }
}

std::string ComponentPlace(const Component& c, const char* step) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string place = status == 0 && readable ? readable.get() : mangled;
    place += '.';
    place += step;
    place += " on \"" + c.gameObject().name() + "\"";
    return place;
}

}  // namespace engine
