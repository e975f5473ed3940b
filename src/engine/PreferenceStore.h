// Persistent key-value store with int32 and text values: the platform's
// preference store. Reads and writes work on an in-memory copy; Save() writes
// every change made since the previous save to an SQLite database in a single
// transaction, so a crash at any moment leaves each key with its old or its
// new saved value. A store without a file (the default) keeps everything in
// memory and Save() does nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

namespace detail {
struct PreferenceDatabase;  // the SQLite connection, defined in the .cpp
}

class PreferenceStore {
public:
    enum class ValueType { Int, Text };

    struct Entry {
        std::string key;
        ValueType type = ValueType::Int;
        std::string value;  // the text, or the integer in decimal
    };

    // Database schema version written by this code; files with a newer one
    // are set aside rather than misread.
    static constexpr int kSchemaVersion = 1;

    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Binds the store to the database at `path`, creating directories and
    // the file as needed, and loads its entries (unsaved values of the
    // previous state are dropped). A file that is not a readable store of a
    // known schema version is renamed to "<file>.broken-<YYYYmmdd-HHMMSS>"
    // (with ".N" appended if taken) and a fresh store is created in its place.
    // Returns false when no file could be used; the store then runs in memory.
    bool Open(const std::filesystem::path& path);

    // Reads the entries of the store file at `path` without changing
    // anything there: no file is created, renamed or written beside it (a
    // private copy of the file and its write-ahead log is what gets read).
    // A missing file reads as no entries. Returns nothing, with the reason,
    // when the file is not a readable store.
    static std::optional<std::vector<Entry>> ReadFile(const std::filesystem::path& path, std::string& error);

    // Drops the file binding and every value: an empty in-memory store.
    void ResetInMemory();

    bool IsFileBacked() const;
    const std::optional<std::filesystem::path>& FilePath() const { return path_; }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A missing key, or one that holds the other type, reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    // Writes all changes since the last save in one transaction. On failure
    // the changes stay pending for the next save and false is returned.
    bool Save();

    // Every entry, sorted by key.
    std::vector<Entry> Entries() const;

private:
    using Value = std::variant<int32_t, std::string>;

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last save
    bool clearPending_ = false;                  // DeleteAll since the last save
    std::optional<std::filesystem::path> path_;
    std::unique_ptr<detail::PreferenceDatabase> db_;

    void MarkDirty(std::string_view key);
};

const char* ToString(PreferenceStore::ValueType type);  // "int" or "text"

// The process-wide store used by the game. In memory until Open() is called.
PreferenceStore& Preferences();

}  // namespace engine
