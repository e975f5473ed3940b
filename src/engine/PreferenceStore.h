// Persistent key-value store with int32 and text values: the platform's
// preference store. Reads and writes work on an in-memory copy; Save() writes
// every change made since the previous save to an SQLite database in a single
// transaction, so a crash at any moment leaves each key with its old or its
// new saved value. A store without a file (the default) keeps everything in
// memory and Save() does nothing.
//
// The engine commits once at the end of every frame: Save() calls made while
// a frame runs only join that commit, so everything one frame changed reaches
// the disk together or not at all.
//
// One running program owns a store: Open() locks the folder that holds the
// file, which the program keeps open while it runs and which no tidying up
// removes. A store whose folder another program has locked is read but
// never written (lockedByOther()).
//
// A store that cannot be written keeps working in memory: saveProblem() says
// why in words for the player, and saves are retried. A store file that
// could not be read is never written over: the run plays on in memory
// (unread()) until the file can be read; then its values wait for
// TakeRead(), which drops what the run changed meanwhile. A file written
// by a newer version of the program is neither read nor written (tooNew()).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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
    // are left as they are, unread.
    static constexpr int kSchemaVersion = 1;
    // A failed save is tried again by SaveIfDue() after this long.
    static constexpr std::chrono::milliseconds kRetryInterval{2000};

    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Binds the store to the database at `path`, creating directories and
    // the file as needed, and loads its entries (unsaved values of the
    // previous state are dropped). A file that is not a readable store of a
    // known schema version is renamed to "<file>.broken-<YYYYmmdd-HHMMSS>"
    // (with ".N" appended if taken) and a fresh store is created in its place.
    // One stored row that does not fit (a type that does not match its value,
    // an integer outside 32 bits) is skipped alone, with a log line.
    // Returns false when a file is there that could not be read (unread(),
    // tooNew()) or no file can be made; the store then runs in memory and
    // later saves try the file again. True does not promise that saves will
    // work: see saveProblem().
    bool Open(const std::filesystem::path& path);

    // Reads the entries of the store file at `path` without changing
    // anything there: no file is created, renamed or written beside it (a
    // private copy of the file and its write-ahead log is what gets read).
    // A missing file reads as no entries. Returns nothing, with the reason,
    // when the file is not a readable store; `tooNew` says whether it is
    // one of a newer version.
    static std::optional<std::vector<Entry>> ReadFile(const std::filesystem::path& path, std::string& error,
                                                      bool* tooNew = nullptr);

    // Drops the file binding, the lock and every value: an empty in-memory store.
    void ResetInMemory();

    // Saves reach the file (the file is open for writing).
    bool IsFileBacked() const;
    const std::optional<std::filesystem::path>& FilePath() const { return path_; }
    // Another running program holds the lock of this store: it was read (if
    // it could be) but nothing will be written.
    bool lockedByOther() const { return lockedByOther_; }
    // A store file is there that this run has not read (saveProblem() says
    // why it cannot be): nothing is written to it, and the values in memory
    // are not what it holds.
    bool unread() const { return unread_; }
    // The unread file can be read now; its values wait for TakeRead().
    bool readPending() const { return pendingRead_.has_value(); }
    // Replaces every value by what the file holds (changes since Open() are
    // dropped) and saves from then on. Whatever was built from the values
    // in memory must be built again.
    void TakeRead();
    // The file was written by a newer version of the program (its schema
    // version is storedVersion()): it is left as it is, neither read nor
    // ever written.
    bool tooNew() const { return tooNew_; }
    int64_t storedVersion() const { return storedVersion_; }
    // Why changes do not reach the disk, said for the player (e.g. "the disk
    // is full"); empty while saving works or the store has no file.
    // A problem set from outside (below) is told when the file itself is fine.
    const std::string& saveProblem() const { return problem_.empty() ? outsideProblem_ : problem_; }
    // The file of the problem above (the store file or its folder).
    const std::string& problemPath() const { return problem_.empty() ? outsidePath_ : problemPath_; }
    // Why saves that reach the file still do not last, said for the player
    // and told like a failed save (a browser that refuses the page its
    // storage keeps the file in memory only); empty clears it.
    void SetOutsideProblem(std::string problem, std::string place) {
        outsideProblem_ = std::move(problem);
        outsidePath_ = std::move(place);
    }
    // Transactions written since the program started: a platform that must
    // copy the file elsewhere after each save watches it.
    uint64_t commits() const { return commits_; }
    // The damaged file that Open() moved aside before it started a fresh
    // store: the progress kept in it is what the player has lost. Kept
    // until ForgetSetAside(), so the game can say so once.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
    void ForgetSetAside() { setAside_.reset(); }
    // Some save since Open() failed (even if a later one worked).
    bool anySaveFailed() const { return anySaveFailed_; }
    // Changes not yet on disk.
    bool HasUnsavedChanges() const { return !dirty_.empty() || clearPending_; }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A missing key, or one that holds the other type, reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    // The entry under a key with its type, or nothing.
    std::optional<Entry> Find(std::string_view key) const;

    // Writes all changes since the last save in one transaction. On failure
    // the changes stay pending for the next save and false is returned.
    // While saves are held (a frame runs) it only marks the changes for the
    // commit at the end of the hold and returns true.
    bool Save();
    // The frame's commit: saves when something changed, or when the store
    // is not writable yet, but after a failure only once kRetryInterval has
    // passed, and never while another program holds the lock.
    bool SaveIfDue();
    // Seconds until SaveIfDue() would try a failed save again, while one
    // waits for its retry; none otherwise.
    std::optional<double> SecondsUntilRetry() const;
    // While held, Save() waits for SaveIfDue(); the engine holds saves for
    // the length of a frame.
    void HoldSaves(bool hold) { held_ = hold; }

    // Every entry, sorted by key.
    std::vector<Entry> Entries() const;

private:
    using Value = std::variant<int32_t, std::string>;
    using Clock = std::chrono::steady_clock;

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last save
    bool clearPending_ = false;                  // DeleteAll since the last save
    bool fromFile_ = false;                      // values_ holds what the file held
    std::optional<std::filesystem::path> path_;
    std::unique_ptr<detail::PreferenceDatabase> db_;
    int lockFd_ = -1;
    bool lockedByOther_ = false;
    bool unread_ = false;
    bool tooNew_ = false;
    int64_t storedVersion_ = 0;
    std::optional<std::map<std::string, Value, std::less<>>> pendingRead_;
    std::unique_ptr<detail::PreferenceDatabase> pendingDb_;  // the connection that read pendingRead_
    bool held_ = false;
    bool anySaveFailed_ = false;
    std::string problem_;
    std::string problemPath_;
    std::optional<std::filesystem::path> setAside_;
    std::string loggedProblem_;  // the last problem written to the log
    std::string outsideProblem_, outsidePath_;
    uint64_t commits_ = 0;
    std::optional<Clock::time_point> retryAt_;

    void MarkDirty(std::string_view key);
    bool TakeLock();
    void ReleaseLock();
    // Opens the file for writing; first reads it when nothing was read yet.
    bool Attach();
    // A file was found that cannot be read now (unread) or ever (tooNew).
    bool Unread(int rc, int systemErrno, const std::string& detail);
    bool TooNew(int64_t version, const std::string& detail);
    bool Commit();
    bool Failed(std::string problem, const std::string& problemPath, const std::string& detail);
    bool FailedSql(int rc, int systemErrno, const std::string& detail);
    void Recovered();
};

const char* ToString(PreferenceStore::ValueType type);  // "int" or "text"

// The process-wide store used by the game. In memory until Open() is called.
PreferenceStore& Preferences();

}  // namespace engine
