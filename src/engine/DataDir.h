// Where a program keeps its persistent files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The first of: `flag` (a command-line value), the environment variable
// `envVar` (by default appName upper-cased with "_DATA_DIR" appended, e.g.
// WORDGAME_DATA_DIR), $XDG_DATA_HOME/appName, ~/.local/share/appName.
// Empty values count as unset; a relative XDG_DATA_HOME is ignored, as the
// XDG base-directory rules ask. The directory is not created here.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag,
                                     std::string_view appName, std::string_view envVar = {});

// Where a program keeps what it can make again: $XDG_CACHE_HOME/appName,
// else ~/.cache/appName. Not created here.
std::filesystem::path ResolveCacheDir(std::string_view appName);

// appName upper-cased, other characters than letters and digits as '_',
// followed by "_DATA_DIR".
std::string DataDirEnvVar(std::string_view appName);

}  // namespace engine
