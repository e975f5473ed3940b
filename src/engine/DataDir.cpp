/*
 * Works out per-user directories from a flag, environment variables and the home directory, in
 * that order of preference. Env treats empty variables as unset, which lets each lookup fall
 * through to the next. Paths are only computed, never created.
 */
#include "engine/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

std::optional<std::string> Env(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::filesystem::path HomeDir() {
    if (auto home = Env("HOME")) return *home;
    // No $HOME (e.g. started by a service manager): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user entry also returns 0 but leaves found null, so both are tested. The strings
    // live in buffer, and the returned path copies them.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::string DataDirEnvVar(std::string_view appName) {
    std::string name;
    for (const char c : appName) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // For example, "my-game2" becomes "MY_GAME2"; a character of several bytes gives one
        // underscore per byte.
        name += !alnum ? '_' : (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name + "_DATA_DIR";
}

std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag,
                                     std::string_view appName, std::string_view envVar) {
    // The flag and the variable name the directory itself, so appName is not appended and a
    // relative path is accepted.
    if (flag && !flag->empty()) return *flag;
    const std::string var = envVar.empty() ? DataDirEnvVar(appName) : std::string(envVar);
    if (auto dir = Env(var)) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / appName;
    return HomeDir() / ".local" / "share" / appName;
}

std::filesystem::path ResolveCacheDir(std::string_view appName) {
    if (auto xdg = Env("XDG_CACHE_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / appName;
    return HomeDir() / ".cache" / appName;
}

}  // namespace engine
