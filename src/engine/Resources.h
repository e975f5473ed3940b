// Read-only game data (level records, configuration) reached by name from
// the data folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ResourceStore {
public:
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }
    // The text of root/name, or nothing when the file is missing or unreadable.
    std::optional<std::string> LoadText(std::string_view name) const;
    bool Exists(std::string_view name) const;

    // The first folder that exists among: the override (if any), the
    // WORDGAME_RESOURCE_DIR-style environment variable given, ./data next to
    // the executable's parent folders, and the source tree's data folder.
    static std::filesystem::path FindDataRoot(const std::string& envVar);

private:
    std::filesystem::path root_;
};

}  // namespace engine
