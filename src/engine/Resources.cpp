#include "engine/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<std::string> ResourceStore::LoadText(std::string_view name) const {
    // Names are plain relative paths inside the data folder; anything that
    // climbs out of it is refused.
    const std::filesystem::path rel(name);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::ifstream in(root_ / rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool ResourceStore::Exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / std::filesystem::path(name), ec);
}

std::filesystem::path ResourceStore::FindDataRoot(const std::string& envVar) {
    std::error_code ec;
    if (const char* env = std::getenv(envVar.c_str()); env && *env) return env;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "data" / "levels", ec)) return dir / "data";
            if (std::filesystem::is_directory(dir / "share" / "wordgame" / "data", ec))
                return dir / "share" / "wordgame" / "data";
        }
    }
#ifdef WORDGAME_SOURCE_DIR
    return std::filesystem::path(WORDGAME_SOURCE_DIR) / "data";
#else
    return "data";
#endif
}

}  // namespace engine
