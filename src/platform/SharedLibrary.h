// A shared library opened while the program runs (instead of being linked)
// for a few of its functions, bound by name. It stays open for the rest of
// the run.
#pragma once
#include <dlfcn.h>

#include <string>

namespace platform {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* file) : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : "?";
        }
    }

    bool opened() const { return handle_ != nullptr; }
    // Why it could not be opened.
    const std::string& error() const { return error_; }

    // Points `fn` at the named function; false when the library has none.
    template <class F>
    bool Bind(const char* name, F& fn) const {
        fn = handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
        return fn != nullptr;
    }

private:
    void* handle_;
    std::string error_;
};

}  // namespace platform
