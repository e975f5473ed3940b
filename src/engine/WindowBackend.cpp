#include "engine/WindowBackend.h"

#include <dlfcn.h>

#include <system_error>

namespace engine {

const WindowApi* LoadWindowBackend(const std::string& fileName, const std::string& moduleDirFromBin,
                                   std::string& error) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / fileName);
        if (!moduleDirFromBin.empty()) candidates.push_back(exe.parent_path() / moduleDirFromBin / fileName);
    }
    std::string tried;
    for (const auto& file : candidates) {
        if (!std::filesystem::is_regular_file(file, ec)) {
            tried += (tried.empty() ? "" : ", ") + file.lexically_normal().string();
            continue;
        }
        // Kept loaded for the life of the process. Its functions and those
        // of its libraries are bound when first called (binding them all at
        // once is a good part of a start); a module built apart is caught by
        // its version below.
        void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            error = "Cannot load the window backend " + file.string() + ": " + dlerror();
            return nullptr;
        }
        auto entry = reinterpret_cast<WindowApiEntry>(dlsym(module, kWindowApiSymbol));
        const WindowApi* api = entry ? entry() : nullptr;
        if (!api || api->version != kWindowApiVersion) {
            error = "The window backend " + file.string() + " does not fit this program (built apart?)";
            return nullptr;
        }
        return api;
    }
    error = "The window backend " + fileName + " is not installed (looked for " + tried +
            "); the game can still run with --headless.";
    return nullptr;
}

}  // namespace engine
