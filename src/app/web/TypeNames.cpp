// The page goes without the C++ runtime's demangler, a twentieth of its
// WebAssembly: what would ask it for a readable type name (the log line of
// an exception escaping a component, the runtime's last words before it
// stops) gets the mangled name, which they already fall back to when
// demangling fails. The tests under node keep the runtime's own.
#include <cstddef>

extern "C" char* __cxa_demangle(const char*, char*, size_t*, int* status) {
    if (status) *status = -2;  // "not a valid mangled name"
    return nullptr;
}
