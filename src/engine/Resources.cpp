/*
 * Finds the game's data and assets folders and reads named texts from them with a size cap.
 * LoadText looks in three places in a fixed order: the open pack, the texts that arrive later,
 * then the disk under the root. Pack entries are views into one string the store owns, so the
 * index and that string are always replaced or cleared together. Failures come back as text for
 * the caller to show; OpenPack alone logs its own.
 */
#include "engine/Resources.h"

#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/Log.h"

namespace engine {

// Uses the largest unit that divides the count evenly, so nothing is rounded: 1048576 gives "1
// MiB", 65536 gives "64 KiB", and 1536 stays "1536 bytes".
std::string ByteLimitText(size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadFileCapped(const std::filesystem::path& path, size_t limit, std::string& error) {
    std::error_code ec;
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so
    // folders are caught here to get a clearer message. An error in the check itself counts as
    // "not a folder" and is left for fopen to report.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return std::nullopt;
    }
    // C's streams: the page's program then needs none of the C++ ones.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = "is missing or cannot be opened";
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) {
        // Checked before the append, so text never grows past the limit; a file of exactly limit
        // bytes still passes.
        if (text.size() + got > limit) {
            error = "is longer than the limit of " + ByteLimitText(limit);
            return std::nullopt;
        }
        text.append(buffer, got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // Without this, a half-read file would be returned as complete.
    if (std::ferror(in.get())) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view name, std::string* error) const {
    std::string why;
    // The reasons are phrased to follow "the file", as ReadFileCapped's are, so both kinds of
    // failure read alike.
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error) *error = "the file " + std::move(reason);
        return std::nullopt;
    };
    if (const auto it = entries_.find(name); it != entries_.end()) {
        if (it->second.size() > kMaxTextBytes) return fail("is longer than the limit of " + ByteLimitText(kMaxTextBytes));
        // Copied out, because the entry points into pack_ and would dangle once another pack is
        // set.
        return std::string(it->second);
    }
    // A name registered here is answered here, loading or not, and never falls through to the
    // disk.
    if (const auto it = later_.find(name); it != later_.end()) {
        if (!it->second) {
            if (wanted_) wanted_(name);
            return fail("is still loading");
        }
        if (it->second->size() > kMaxTextBytes) return fail("is longer than the limit of " + ByteLimitText(kMaxTextBytes));
        return *it->second;
    }
    // Names are plain relative paths inside the data folder; anything that
    // climbs out of it is refused.
    const std::filesystem::path rel(name);
    // Joining an absolute path to root_ would replace the root altogether, so it is refused before
    // the join.
    if (rel.is_absolute()) return fail("is outside the data folder");
    // Works on the path's parts, not its characters: "a..b" is allowed, while "x/../y" is refused
    // even though it would end up inside the root.
    for (const auto& part : rel)
        if (part == "..") return fail("is outside the data folder");
    auto text = ReadFileCapped(root_ / rel, kMaxTextBytes, why);
    if (!text) return fail(why);
    return text;
}

bool ResourceStore::Exists(std::string_view name) const {
    if (entries_.count(name)) return true;
    // A later text exists only once it has arrived. Unlike LoadText, asking here does not request
    // the download.
    if (const auto it = later_.find(name); it != later_.end()) return it->second.has_value();
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / std::filesystem::path(name), ec);
}

bool ResourceStore::OpenPack(const std::filesystem::path& file) {
    std::string error;
    auto text = ReadFileCapped(file, kMaxPackBytes, error);
    if (text && SetPackText(std::move(*text), error)) return true;
    // Moving the string out leaves the optional engaged, so it still tells the two failures apart:
    // a malformed pack has a full message, an unreadable file needs "the file" in front.
    Log::Error("Cannot read the pack " + file.string() + ": " + (text ? "" : "the file ") + error);
    return false;
}

bool ResourceStore::SetPackText(std::string text, std::string& error) {
    // The old views point into pack_, so they go before the string is replaced. The new ones are
    // cut from pack_ after the move, never from the parameter.
    entries_.clear();
    pack_ = std::move(text);
    auto fail = [&](std::string why) {
        error = std::move(why);
        entries_.clear();
        pack_.clear();
        return false;
    };
    const std::string_view all(pack_);
    if (all.empty()) return fail("the pack is empty");
    // One entry per turn. For "a.txt 5\nhello" the line ends at 7, the text is bytes 8 to 12, and
    // the next entry would start at 13.
    for (size_t at = 0; at < all.size();) {
        const size_t eol = all.find('\n', at);
        const std::string_view head = all.substr(at, eol == std::string_view::npos ? all.size() - at : eol - at);
        // The last space splits the line, so a name may itself contain spaces.
        const size_t space = head.rfind(' ');
        const char* end = head.data() + head.size();
        size_t length = 0;
        std::from_chars_result number{nullptr, std::errc::invalid_argument};
        if (space != std::string_view::npos && space > 0 && space + 1 < head.size())
            number = std::from_chars(head.data() + space + 1, end, length);
        // The number must reach the end of the line: "12x" and "-1" are both refused, as is a last
        // line without a newline.
        if (eol == std::string_view::npos || number.ec != std::errc() || number.ptr != end)
            return fail("entry " + std::to_string(entries_.size() + 1) + " does not start with a \"<name> <length>\" line");
        const std::string name(head.substr(0, space));
        // Compared with the bytes that remain instead of adding to the offset, so a huge length
        // cannot overflow past the check.
        if (length > all.size() - (eol + 1)) return fail(name + " runs past the end of the pack");
        // A name that occurs twice keeps its last text.
        entries_[name] = all.substr(eol + 1, length);
        at = eol + 1 + length;
    }
    return true;
}

// Leaves an existing entry alone, so expecting a name again does not discard text that has already
// arrived.
void ResourceStore::ExpectLater(std::string name) { later_.try_emplace(std::move(name)); }

// The name need not have been expected; an unknown one is added with its text.
void ResourceStore::AddLaterText(std::string_view name, std::string text) {
    if (const auto it = later_.find(name); it != later_.end()) it->second = std::move(text);
    else later_.emplace(std::string(name), std::move(text));
}

bool ResourceStore::StillLoading(std::string_view name) const {
    const auto it = later_.find(name);
    return it != later_.end() && !it->second;
}

std::filesystem::path ResourceStore::FindDataRoot(const std::string& envVar) {
    GameFilesSearch search;
    search.envVar = envVar;
    const GameFiles files = FindGameFiles(search);
    return files.found() ? files.data : std::filesystem::path("data");
}

GameFiles FindGameFiles(const GameFilesSearch& search) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto holds = [&](const fs::path& dir, const std::string& marker) {
        return !dir.empty() && fs::is_directory(dir / marker, ec);
    };
    fs::path exe = search.executable;
    // When the link cannot be read, exe stays empty and the two places derived from it are
    // skipped.
    if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path exeDir = exe.empty() ? fs::path() : exe.parent_path();
    // For /opt/app/bin/game and ../share/app this gives /opt/app/share/app.
    const fs::path installed = exeDir.empty() || search.shareFromBin.empty()
                                   ? fs::path()
                                   : (exeDir / search.shareFromBin).lexically_normal();
    const fs::path beside = exeDir;

    GameFiles files;
    std::string tried;
    auto attempt = [&](const fs::path& given, const std::string& from) {
        // "dir/" and "dir" are the same folder, and its parent is the same.
        fs::path dataDir = given.lexically_normal();
        // A trailing slash leaves an empty file name. Without dropping it, the parent of
        // "/srv/game/data/" would be the data folder itself and the assets would be sought inside
        // it.
        if (!dataDir.has_filename() && dataDir.has_parent_path()) dataDir = dataDir.parent_path();
        if (holds(dataDir, search.marker)) {
            files.data = dataDir;
            return true;
        }
        tried += "\n  " + (dataDir.empty() ? std::string("(none)") : dataDir.string()) + " (" + from + "): no " +
                 search.marker + "/ folder";
        return false;
    };
    // The else chain keeps a named place final: once an option or a non-empty variable is present,
    // its failure is not followed by the executable's folders.
    if (search.option) {
        attempt(*search.option, search.optionName.empty() ? "option" : search.optionName);
    } else if (const char* env = search.envVar.empty() ? nullptr : std::getenv(search.envVar.c_str()); env && *env) {
        attempt(env, search.envVar);
    } else if (!(!installed.empty() && attempt(installed / "data", "install prefix"))) {
        if (!beside.empty()) attempt(beside / "data", "beside the program");
    }
    if (!files.found())
        files.error = "cannot find the game data (a folder holding " + search.marker + "/); looked in:" + tried;
    const fs::path besideData = files.found() ? files.data.parent_path() / "assets" : fs::path();
    // Empty paths stand for places that do not apply and fail holds. The search also runs when no
    // data was found.
    for (const fs::path& dir : {besideData, installed.empty() ? fs::path() : installed / "assets",
                                beside.empty() ? fs::path() : beside / "assets"})
        if (holds(dir, search.assetsMarker)) {
            files.assets = dir;
            break;
        }
    return files;
}

}  // namespace engine
