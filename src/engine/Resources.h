// Read-only game data (level records, configuration) reached by name from
// the data folder.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The bytes of the file at `path` when it holds at most `limit` of them.
// A longer file, or an endless one such as /dev/zero, is refused once
// limit + 1 bytes have come in, so a read never grows past the limit.
// `error` says why nothing came back, to follow the file's name: "is
// longer than the limit of 1 MiB", "is missing or cannot be opened".
std::optional<std::string> ReadFileCapped(const std::filesystem::path& path, size_t limit, std::string& error);
// A byte count as the README writes its limits: "1 MiB", "64 KiB", "100 bytes".
std::string ByteLimitText(size_t bytes);

class ResourceStore {
public:
    // No level record or settings file is anywhere near this long.
    static constexpr size_t kMaxTextBytes = 1024 * 1024;
    // A pack holds the whole data folder.
    static constexpr size_t kMaxPackBytes = 64 * 1024 * 1024;

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }
    // The text of `name`: from the pack when one is open and holds it, else
    // root/name; nothing when neither has it, the file is unreadable or the
    // text is longer than kMaxTextBytes; `error` (when given) says which.
    std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr) const;
    bool Exists(std::string_view name) const;

    // Opens a pack: many named texts in one file, so that a page downloads
    // and unpacks one file instead of one for each record. It is a run of
    // entries, each a line "<name> <length in bytes>" and then that many
    // bytes. False (and no pack) when the file is unreadable or malformed.
    bool OpenPack(const std::filesystem::path& file);
    // The same from the pack's text; `error` says what is wrong.
    bool SetPackText(std::string text, std::string& error);

    // A name whose text comes later (the page downloads the big tables after
    // its first frame). Until AddLaterText brings it, LoadText of it fails
    // with "is still loading" and asks `wanted` for it, at every read: a
    // download that failed is asked for again by the next one.
    void ExpectLater(std::string name);
    void AddLaterText(std::string_view name, std::string text);
    bool StillLoading(std::string_view name) const;
    void SetWanted(std::function<void(std::string_view name)> wanted) { wanted_ = std::move(wanted); }

    // The data folder that FindGameFiles finds with only the environment
    // variable and the folder beside the executable (tests, benchmarks), or
    // "data" when there is none.
    static std::filesystem::path FindDataRoot(const std::string& envVar);

private:
    std::filesystem::path root_;
    std::string pack_;  // the pack's text; entries_ point into it
    std::map<std::string, std::string_view, std::less<>> entries_;
    std::map<std::string, std::optional<std::string>, std::less<>> later_;  // nothing while still loading
    std::function<void(std::string_view)> wanted_;
};

// Where a program looks for its read-only game files: a data folder (one
// holding `marker`, e.g. levels/) and an assets folder (fonts). The places,
// in this fixed order:
//   1. `option`, the program's command-line value;
//   2. the environment variable `envVar`;
//   3. the install prefix's share folder, found from the executable:
//      <executable's folder>/<shareFromBin>/data (e.g. ../share/app/data);
//   4. the folder beside the executable: <executable's folder>/data (a
//      build tree gets a link to the source tree's data there).
// The first place that holds the marker wins. A place named by the option
// or the variable that does not hold it is an error: nothing later is tried.
// The assets are the assets/ folder beside the chosen data folder, or else
// the one of place 3 or 4; a folder counts when it holds `assetsMarker`.
struct GameFilesSearch {
    std::optional<std::filesystem::path> option;
    std::string optionName;                  // for messages, e.g. --resource-dir
    std::string envVar;                      // empty: no variable
    std::filesystem::path executable;        // empty: this process's own
    std::filesystem::path shareFromBin;      // empty: no installed place
    std::string marker = "levels";
    std::string assetsMarker = "fonts";
};

struct GameFiles {
    std::filesystem::path data;    // empty when none was found
    std::filesystem::path assets;  // empty when none was found
    std::string error;             // why data is empty: each place tried
    bool found() const { return !data.empty(); }
};

GameFiles FindGameFiles(const GameFilesSearch& search);

}  // namespace engine
