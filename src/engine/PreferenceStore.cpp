#include "engine/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {
namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'text')),"
    // No declared type: integers stay integers and text stays text exactly.
    " value NOT NULL"
    ") WITHOUT ROWID";

// The sidecar files SQLite may keep beside a database. They travel with a
// database that is set aside, so a stale log is never replayed onto a new file.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool ExistsWithSidecars(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return true;
    for (const char* sidecar : kSidecars)
        if (std::filesystem::exists(WithSuffix(path, sidecar), ec)) return true;
    return false;
}

// The log is folded into the file once it holds this many pages.
constexpr int kCheckpointPages = 32;

// The store's file system: SQLite's own, but a log that is there already is
// opened without asking to create it. SQLite syncs the folder at the first
// sync of a log opened to be created, so that a new file's name lasts; a log
// that holds a header had its folder synced by the run that wrote it, and a
// start would sync the folder for nothing. Files are opened by the file
// system in use when they are opened (a test's stand-in for a full disk).
constexpr const char* kStoreVfs = "wordgame-store";
constexpr int kRoomForAFile = 1024;  // bytes SQLite sets aside for each open file

int OpenInStoreVfs(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* used = sqlite3_vfs_find(nullptr);
    if (!used || used->szOsFile > kRoomForAFile) return SQLITE_CANTOPEN;
    struct stat found {};
    constexpr off_t kLogHeader = 32;
    if ((flags & SQLITE_OPEN_WAL) && name && ::stat(name, &found) == 0 && found.st_size >= kLogHeader)
        flags &= ~SQLITE_OPEN_CREATE;
    return used->xOpen(used, name, file, flags, outFlags);
}

const char* StoreVfs() {
    static const bool registered = [] {
        sqlite3_initialize();
        sqlite3_vfs* own = sqlite3_vfs_find("unix");
        static sqlite3_vfs vfs = *(own ? own : sqlite3_vfs_find(nullptr));
        vfs.zName = kStoreVfs;
        vfs.szOsFile = std::max(vfs.szOsFile, kRoomForAFile);
        vfs.pNext = nullptr;
        vfs.xOpen = &OpenInStoreVfs;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kStoreVfs : nullptr;
}

}  // namespace

struct detail::PreferenceDatabase {
    sqlite3* handle = nullptr;
    Statement upsert;
    Statement erase;
    // Pages in the log after the last commit; -1 for a connection that
    // never commits.
    int logPages = -1;

    ~PreferenceDatabase() {
        upsert.reset();
        erase.reset();
        if (!handle) return;
        // The log is kept when the store closes, and the next open reads it
        // anew: a log folded in at the last commit is only started again
        // by a later commit of the same run, so a run of one commit would
        // leave it growing by a page at each start. Once it reached its
        // size it is emptied here (its pages are in the file by then: no
        // sync, unless that commit's fold could not finish).
        if (logPages >= kCheckpointPages)
            sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(handle);
    }

    // After each commit: the autocheckpoint, which also counts the pages.
    static int AfterCommit(void* self, sqlite3* handle, const char* name, int pages) {
        static_cast<PreferenceDatabase*>(self)->logPages = pages;
        if (pages >= kCheckpointPages)
            sqlite3_wal_checkpoint_v2(handle, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

    std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

    int Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Runs a statement that yields one integer row, e.g. a pragma.
    int QueryInt(const char* sql, int64_t& out) {
        Statement stmt;
        int rc = Prepare(sql, stmt);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
        out = sqlite3_column_int64(stmt.get(), 0);
        return SQLITE_OK;
    }

    // SQLite's quick check of the whole file: `whole` is false when it found
    // anything wrong (it then names each fault in a row; a sound file gives
    // the one row "ok"). The pragma itself, not its table-valued form, which
    // costs a virtual table and a query plan at every start.
    int QuickCheck(bool& whole) {
        Statement stmt;
        int rc = Prepare("PRAGMA quick_check", stmt);
        if (rc != SQLITE_OK) return rc;
        int rows = 0;
        whole = true;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            if (++rows > 1 || !text || std::string_view(text) != "ok") whole = false;
        }
        if (rc != SQLITE_DONE) return rc;
        if (rows != 1) whole = false;
        return SQLITE_OK;
    }
};

namespace {

// Ok: read. Broken: not a readable store (set aside). Unavailable: cannot
// be read now (full disk, permissions), maybe later. TooNew: written by a
// newer version of the program, which alone may read or change it.
enum class OpenStatus { Ok, Broken, Unavailable, TooNew };

struct OpenResult {
    OpenStatus status = OpenStatus::Unavailable;
    std::string reason;  // for the log
    int rc = SQLITE_OK;
    int systemErrno = 0;
    int64_t version = 0;  // the file's schema version, for TooNew
};

OpenResult Fail(detail::PreferenceDatabase& db, int rc, std::string reason) {
    return {IsDamage(rc) ? OpenStatus::Broken : OpenStatus::Unavailable, std::move(reason), rc,
            db.handle ? sqlite3_system_errno(db.handle) : 0};
}

using ValueMap = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

// Reads every row. A row that does not fit (a key that is not text, a type
// that does not match its value, an integer outside 32 bits) is left out
// alone, with a log line; the row stays in the file until its key is written.
OpenResult LoadRows(detail::PreferenceDatabase& db, const std::string& shown, ValueMap& values) {
    Statement stmt;
    int rc = db.Prepare("SELECT key, type, value FROM prefs", stmt);
    if (rc != SQLITE_OK) {
        if (IsDamage(rc)) return Fail(db, rc, db.Error());
        return {OpenStatus::Broken, "unexpected schema: " + db.Error(), rc, 0};
    }
    long long rowNumber = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        ++rowNumber;
        sqlite3_stmt* row = stmt.get();
        auto skip = [&](const std::string& what, const std::string& why) {
            Log::Error("Preference store " + shown + ": " + what + " " + why + "; that value is left out");
        };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            skip("row " + std::to_string(rowNumber), "has a key that is not text");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int typeColumn = sqlite3_column_type(row, 1);
        const std::string_view type =
            typeColumn == SQLITE_TEXT
                ? std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(row, 1)))
                : std::string_view();
        const int valueType = sqlite3_column_type(row, 2);
        if (type == "int" && valueType == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                skip("entry " + key, "holds " + std::to_string(v) + ", outside the 32-bit range");
                continue;
            }
            values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
        } else if (type == "text" && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            values.insert_or_assign(std::move(key),
                                    std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        } else {
            skip("entry " + key, "has a type that does not match its value");
        }
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, db.Error());
    return {OpenStatus::Ok, {}, SQLITE_OK, 0};
}

// Opens the file and reads it. Nothing here writes, so a file that turns out
// to be unusable is set aside exactly as it was found. `fresh`: the file
// holds no store yet.
// "file:" URI of a path that opens it as a file nothing changes.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// A log kept beside a file that holds no database (emptied, or written over
// with something else): SQLite would read the log's pages as the store and
// hide the damage, or delete the log of a file with no pages. Such a file is
// damaged; it is set aside with its log.
bool LogBesideNoDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    const auto logSize = std::filesystem::file_size(WithSuffix(path, "-wal"), ec);
    if (ec || logSize == 0) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // not for this check to say: the open tells
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[sizeof kMagic] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    return got >= 0 && (static_cast<size_t>(got) < sizeof header || std::memcmp(header, kMagic, sizeof header) != 0);
}

OpenResult ReadCopy(const std::filesystem::path& path, ValueMap& values, bool& fresh);

OpenResult ReadDatabase(const std::filesystem::path& path, bool writable,
                        std::unique_ptr<detail::PreferenceDatabase>& out, ValueMap& values, bool& fresh,
                        const std::string& shownAs = {}) {
    if (LogBesideNoDatabase(path))
        return {OpenStatus::Broken, "file is not a database (a log is kept beside it)", SQLITE_NOTADB, 0};
    auto db = std::make_unique<detail::PreferenceDatabase>();
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, flags, StoreVfs());
    if (rc != SQLITE_OK) return Fail(*db, rc, db->Error());
    sqlite3_extended_result_codes(db->handle, 1);
    // Only other programs take SQLite's locks (this program owns the store
    // through its own lock), so a commit waits briefly rather than stall a frame.
    sqlite3_busy_timeout(db->handle, 200);
    // Closing leaves the write-ahead log as it is: every commit in it was
    // synced when it was made, and the next open reads it. Folding it into
    // the file and deleting it at every exit cost two syncs then, and a new
    // log (its header and the folder synced) at the next start's first
    // commit; the log is kept small (AfterCommit, and emptied at a close
    // once it reached its size). A connection that only reads (a newer
    // version's store, a copy held by another program) so never writes the
    // file either.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file: garbage shows up here.
    int64_t version = 0;
    rc = db->QueryInt("PRAGMA user_version", version);
    std::error_code ec;
    if (rc != SQLITE_OK && !writable && !IsDamage(rc) && std::filesystem::exists(WithSuffix(path, "-wal"), ec)) {
        // A WAL file in a folder that cannot be written cannot be opened the
        // usual way when its shared-memory index is not there and cannot be
        // made: a copy of the file and its log is read instead. A reader
        // that cannot write keeps no connection, only the values.
        db.reset();
        return ReadCopy(path, values, fresh);
    }
    if (rc != SQLITE_OK && !writable && !IsDamage(rc)) {
        // The same with no log beside it: the file alone holds everything,
        // so read just the file.
        db = std::make_unique<detail::PreferenceDatabase>();
        rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &db->handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             StoreVfs());
        if (rc != SQLITE_OK) return Fail(*db, rc, db->Error());
        sqlite3_extended_result_codes(db->handle, 1);
        rc = db->QueryInt("PRAGMA user_version", version);
    }
    if (rc != SQLITE_OK) return Fail(*db, rc, db->Error());
    // SQLite opens a file it may not write for reading alone: with its log
    // beside it every read works, and only the first commit would fail.
    if (writable && sqlite3_db_readonly(db->handle, "main") == 1)
        return {OpenStatus::Unavailable, "the file can only be read", SQLITE_READONLY, 0};
    if (version > PreferenceStore::kSchemaVersion)
        return {OpenStatus::TooNew,
                "schema version " + std::to_string(version) + " is newer than the supported version " +
                    std::to_string(PreferenceStore::kSchemaVersion),
                SQLITE_OK, 0, version};
    if (version < 0) return {OpenStatus::Broken, "invalid schema version", SQLITE_OK, 0};

    bool whole = false;
    if ((rc = db->QuickCheck(whole)) != SQLITE_OK) return Fail(*db, rc, db->Error());
    if (!whole) return {OpenStatus::Broken, "integrity check failed", SQLITE_OK, 0};

    fresh = version == 0;
    if (fresh) {
        int64_t objects = 0;
        if ((rc = db->QueryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
            return Fail(*db, rc, db->Error());
        if (objects != 0) return {OpenStatus::Broken, "not a preference database", SQLITE_OK, 0};
    } else if (OpenResult loaded = LoadRows(*db, shownAs.empty() ? path.string() : shownAs, values);
               loaded.status != OpenStatus::Ok) {
        return loaded;
    }
    out = std::move(db);
    return {OpenStatus::Ok, {}, SQLITE_OK, 0};
}

// Reads a copy of the file and its log, made in a private folder: SQLite
// leaves an index file beside a log it merely reads, and cannot read a log
// whose index it can neither find nor make (a folder that cannot be written).
OpenResult ReadCopy(const std::filesystem::path& path, ValueMap& values, bool& fresh) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "prefs-read-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {OpenStatus::Unavailable, "cannot make a private folder to read a copy in", SQLITE_CANTOPEN, errno};
    const std::filesystem::path folder = pattern;
    struct RemoveFolder {
        std::filesystem::path folder;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{folder};
    const std::filesystem::path copy = folder / "prefs.sqlite";
    std::filesystem::copy_file(path, copy, ec);
    if (ec)
        return {OpenStatus::Unavailable, "cannot read " + path.string() + " (" + ec.message() + ")", SQLITE_CANTOPEN,
                ec.value()};
    // The write-ahead log holds the latest saves; the shared-memory index is
    // rebuilt from it.
    for (const char* sidecar : {"-wal", "-journal"}) {
        const auto from = WithSuffix(path, sidecar);
        if (std::filesystem::exists(from, ec)) std::filesystem::copy_file(from, WithSuffix(copy, sidecar), ec);
    }
    std::unique_ptr<detail::PreferenceDatabase> db;
    return ReadDatabase(copy, true, db, values, fresh, path.string());
}

// Makes a connection that has read its file ready for commits.
OpenResult PrepareWriting(detail::PreferenceDatabase& db, bool fresh) {
    int rc = SQLITE_OK;
    // WAL: a commit is one atomic append, and readers never see half of it.
    if ((rc = db.Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(db, rc, db.Error());
    if ((rc = db.Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(db, rc, db.Error());
    // The log is folded into the file every 32 pages (SQLite's usual 1000
    // leaves it at 4 MB for good once reached, as a program that is never
    // closed, the page, never deletes it): where the whole folder is copied
    // after each commit and read at each start (the page's IndexedDB), the
    // log then stays near 130 KB.
    db.logPages = 0;
    sqlite3_wal_hook(db.handle, &detail::PreferenceDatabase::AfterCommit, &db);
    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema + ";PRAGMA user_version=" +
                                   std::to_string(PreferenceStore::kSchemaVersion) + ";COMMIT;";
        if ((rc = db.Exec(create.c_str())) != SQLITE_OK) {
            OpenResult failed = Fail(db, rc, "cannot create the schema: " + db.Error());
            db.Exec("ROLLBACK");
            return failed;
        }
    }
    if ((rc = db.Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", db.upsert)) !=
            SQLITE_OK ||
        (rc = db.Prepare("DELETE FROM prefs WHERE key = ?1", db.erase)) != SQLITE_OK)
        return Fail(db, rc, db.Error());
    return {OpenStatus::Ok, {}, SQLITE_OK, 0};
}

// Renames a database and its sidecars to a free "<file><label><stamp>"
// name. Returns that name, or nothing when a rename failed.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view label,
                                              std::string& error) {
    const std::filesystem::path base = WithSuffix(path, std::string(label) + WallClock::Stamp());
    std::filesystem::path target = base;
    for (int n = 1; ExistsWithSidecars(target); ++n) target = WithSuffix(base, "." + std::to_string(n));

    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* sidecar : kSidecars) {
        const auto from = WithSuffix(path, sidecar);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(target, sidecar), ec);
        if (ec) {
            error = "cannot move " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// What keeps a file from being written, in words for the player.
std::string DescribeFailure(int rc, int systemErrno) {
    if (rc == SQLITE_READONLY_DIRECTORY || rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_CANTLOCK)
        return "the folder cannot be written";
    std::string reason;
    switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: reason = "the file is read-only"; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program has locked the file";
        case SQLITE_PERM:
        case SQLITE_AUTH: reason = "permission denied"; break;
        case SQLITE_CANTOPEN: reason = "the file cannot be opened"; break;
        case SQLITE_IOERR: reason = "the disk reported an error"; break;
        default: reason = "the file cannot be written"; break;
    }
    if (systemErrno == ENOSPC) return "the disk is full";
    if (systemErrno == EROFS) return "the disk is read-only";
    if (systemErrno == EACCES && (rc & 0xff) != SQLITE_READONLY) return "permission denied";
    return reason;
}

std::string DescribeErrno(int error) {
    switch (error) {
        case ENOSPC: return "the disk is full";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "the folder cannot be written (permission denied)";
        case ENOTDIR:
        case EEXIST: return "a file is in the way of the folder";
        default: return std::generic_category().message(error);
    }
}

}  // namespace

const char* ToString(PreferenceStore::ValueType type) {
    return type == PreferenceStore::ValueType::Int ? "int" : "text";
}

std::optional<std::vector<PreferenceStore::Entry>> PreferenceStore::ReadFile(const std::filesystem::path& path,
                                                                           std::string& error, bool* tooNew) {
    if (tooNew) *tooNew = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::vector<Entry>{};
    ValueMap values;
    bool fresh = false;
    const OpenResult result = ReadCopy(path, values, fresh);
    if (result.status != OpenStatus::Ok) {
        error = result.reason;
        if (tooNew) *tooNew = result.status == OpenStatus::TooNew;
        return std::nullopt;
    }
    PreferenceStore reader;
    reader.values_ = std::move(values);
    return reader.Entries();
}

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() { ReleaseLock(); }

bool PreferenceStore::Failed(std::string problem, const std::string& problemPath, const std::string& detail) {
    anySaveFailed_ = true;
    retryAt_ = Clock::now() + kRetryInterval;
    const std::string line = "Preference store " + path_->string() + ": " + problem + " (" + problemPath +
                             (detail.empty() ? "" : ": " + detail) +
                             (unread_ ? "); the file is left as it is, play goes on in memory and reading is retried"
                                      : "); values are kept in memory and saving is retried");
    if (line != loggedProblem_) {
        Log::Error(line);
        loggedProblem_ = line;
    }
    problem_ = std::move(problem);
    problemPath_ = problemPath;
    return false;
}

bool PreferenceStore::FailedSql(int rc, int systemErrno, const std::string& detail) {
    std::string problem = DescribeFailure(rc, systemErrno);
    const bool folder = problem.find("folder") != std::string::npos && path_->has_parent_path();
    return Failed(std::move(problem), folder ? path_->parent_path().string() : path_->string(), detail);
}

void PreferenceStore::Recovered() {
    retryAt_.reset();
    if (problem_.empty()) return;
    Log::Info("Preference store " + path_->string() + ": saving works again");
    problem_.clear();
    problemPath_.clear();
    loggedProblem_.clear();
}

bool PreferenceStore::TakeLock() {
    if (lockFd_ >= 0) return true;
    // The folder, not a file in it: a running program keeps it open, and
    // deleting files there (a lock file, the store itself) lifts nothing.
    // SQLite's own locks are on the files and never meet this one.
    const std::filesystem::path folder = path_->has_parent_path() ? path_->parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Failed(DescribeErrno(error), folder.string(),
                      "cannot open the folder to lock it: " + std::generic_category().message(error));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            // The owner of the store is told by the program, not by a log
            // line about retries.
            lockedByOther_ = true;
            anySaveFailed_ = true;
            retryAt_ = Clock::now() + kRetryInterval;
            problem_ = "another running program is using it";
            problemPath_ = path_->string();
            return false;
        }
        // A file system without locks (some network ones) still keeps the
        // progress; only a second copy is not kept out.
        Log::Error("Preference store " + path_->string() + ": the folder " + folder.string() +
                   " cannot be locked (" + std::generic_category().message(error) +
                   "); a second copy of the program on it would not be kept out");
    }
    lockFd_ = fd;
    lockedByOther_ = false;
    return true;
}

bool PreferenceStore::Unread(int rc, int systemErrno, const std::string& detail) {
    unread_ = true;
    return FailedSql(rc, systemErrno, detail);
}

bool PreferenceStore::TooNew(int64_t version, const std::string& detail) {
    tooNew_ = true;
    unread_ = true;
    storedVersion_ = version;
    anySaveFailed_ = true;
    problem_ = "it was saved by a newer version of the game";
    problemPath_ = path_->string();
    // The program tells the player; the log keeps the detail.
    Log::Info("Preference store " + path_->string() + ": " + detail + "; it is left as it is and never written");
    return false;
}

void PreferenceStore::ReleaseLock() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // closing drops the flock
    lockFd_ = -1;
}

bool PreferenceStore::Open(const std::filesystem::path& path) {
    ResetInMemory();
    path_ = path;
    const std::string shown = path.string();

    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            const bool fileInTheWay = std::filesystem::exists(path.parent_path()) &&
                                      !std::filesystem::is_directory(path.parent_path());
            Failed(fileInTheWay ? "a file is in the way of the folder" : DescribeErrno(ec.value()),
                   path.parent_path().string(), "cannot create the folder: " + ec.message());
            return false;
        }
    }

    // Without the lock the file is only read: another program may own it, or
    // the folder cannot be opened.
    const bool writable = TakeLock();
    // A file that cannot even be looked for counts as there.
    const bool there = std::filesystem::exists(path, ec) || ec;
    if (!writable && !there) return !lockedByOther_;  // nothing stored yet

    std::unique_ptr<detail::PreferenceDatabase> db;
    ValueMap values;
    bool fresh = false;
    OpenResult result = ReadDatabase(path, writable, db, values, fresh);
    if (result.status == OpenStatus::Unavailable && writable && there) {
        // It cannot be opened for writing (a read-only file or folder): the
        // values are still read, and writing is retried later.
        const OpenResult writing = result;
        db.reset();
        values.clear();
        result = ReadDatabase(path, false, db, values, fresh);
        if (result.status == OpenStatus::Ok) {
            values_ = std::move(values);
            fromFile_ = true;
            FailedSql(writing.rc, writing.systemErrno, writing.reason);
            return true;
        }
        if (result.status == OpenStatus::Unavailable) result = writing;
    }
    if (result.status == OpenStatus::TooNew) return TooNew(result.version, result.reason);
    if (result.status == OpenStatus::Broken && writable) {
        db.reset();  // close before renaming
        values.clear();
        std::string error;
        const auto aside = SetAside(path, ".broken-", error);
        if (!aside) {
            Log::Error("Preference store " + shown + " cannot be read (" + result.reason +
                       ") and cannot be set aside (" + error + ")");
            Failed("the file is damaged and cannot be moved aside", shown, error);
            return false;
        }
        Log::Error("Preference store " + shown + " cannot be read (" + result.reason + "); moved it to " +
                   aside->string() + " and started a fresh store");
        setAside_ = *aside;
        result = ReadDatabase(path, writable, db, values, fresh);
    }
    if (result.status == OpenStatus::Broken) {
        Failed("the file is damaged", shown, result.reason);
        return false;
    }
    if (result.status != OpenStatus::Ok) {
        // A store that is there but cannot be read now is never written
        // over: it is read when it can be.
        if (there) return Unread(result.rc, result.systemErrno, result.reason);
        FailedSql(result.rc, result.systemErrno, result.reason);
        return false;
    }
    values_ = std::move(values);
    fromFile_ = true;
    if (!writable) return true;

    result = PrepareWriting(*db, fresh);
    if (result.status != OpenStatus::Ok) {
        FailedSql(result.rc, result.systemErrno, result.reason);
        return true;
    }
    db_ = std::move(db);
    return true;
}

bool PreferenceStore::Attach() {
    if (!path_) return true;
    if (db_) return true;
    // A newer version's file is never written; a file read just now waits
    // for TakeRead().
    if (tooNew_ || pendingRead_) return false;
    const std::string shown = path_->string();
    std::error_code ec;
    if (path_->has_parent_path() && !std::filesystem::is_directory(path_->parent_path(), ec)) {
        std::filesystem::create_directories(path_->parent_path(), ec);
        if (ec) {
            const bool fileInTheWay = std::filesystem::exists(path_->parent_path()) &&
                                      !std::filesystem::is_directory(path_->parent_path());
            return Failed(fileInTheWay ? "a file is in the way of the folder" : DescribeErrno(ec.value()),
                          path_->parent_path().string(), "cannot create the folder: " + ec.message());
        }
    }
    if (!TakeLock()) return false;

    std::unique_ptr<detail::PreferenceDatabase> db;
    ValueMap found;
    bool fresh = false;
    OpenResult result = ReadDatabase(*path_, true, db, found, fresh);
    if (result.status == OpenStatus::TooNew) return TooNew(result.version, result.reason);
    if (result.status == OpenStatus::Ok && !fresh && !fromFile_) {
        // A store this run has not read (it could not be read at Open, or
        // appeared since): it is never written over. The run goes on from it.
        Log::Info("Preference store " + shown +
                  ": the stored progress can be read now; play goes on from it (what this run did before is not kept)");
        pendingRead_ = std::move(found);
        pendingDb_ = std::move(db);
        return false;
    }
    if (result.status == OpenStatus::Broken) {
        db.reset();
        std::string error;
        const auto aside = SetAside(*path_, ".broken-", error);
        if (!aside) return Failed("the file is damaged and cannot be moved aside", shown, error);
        Log::Error("Preference store " + shown + ": the file cannot be read (" + result.reason + "); moved it to " +
                   aside->string() + " and wrote this run's values in its place");
        setAside_ = *aside;
        fromFile_ = false;
        found.clear();
        result = ReadDatabase(*path_, true, db, found, fresh);
    }
    if (result.status != OpenStatus::Ok)
        return unread_ ? Unread(result.rc, result.systemErrno, result.reason)
                       : FailedSql(result.rc, result.systemErrno, result.reason);
    result = PrepareWriting(*db, fresh);
    if (result.status != OpenStatus::Ok) return FailedSql(result.rc, result.systemErrno, result.reason);

    if (fresh || !fromFile_) {
        // The file holds nothing of this store (new, or recreated since):
        // write every value, not only the changed ones.
        for (const auto& entry : values_) dirty_.insert(entry.first);
        clearPending_ = true;
        fromFile_ = true;
    }
    unread_ = false;
    db_ = std::move(db);
    return true;
}

void PreferenceStore::TakeRead() {
    if (!pendingRead_) return;
    values_ = std::move(*pendingRead_);
    pendingRead_.reset();
    dirty_.clear();
    clearPending_ = false;
    fromFile_ = true;
    unread_ = false;
    std::unique_ptr<detail::PreferenceDatabase> db = std::move(pendingDb_);
    const OpenResult result = PrepareWriting(*db, false);
    if (result.status != OpenStatus::Ok) {
        FailedSql(result.rc, result.systemErrno, result.reason);
        return;
    }
    db_ = std::move(db);
    Recovered();
}

void PreferenceStore::ResetInMemory() {
    db_.reset();
    ReleaseLock();
    path_.reset();
    values_.clear();
    dirty_.clear();
    clearPending_ = false;
    fromFile_ = false;
    lockedByOther_ = false;
    unread_ = false;
    tooNew_ = false;
    storedVersion_ = 0;
    pendingRead_.reset();
    pendingDb_.reset();
    held_ = false;
    anySaveFailed_ = false;
    problem_.clear();
    problemPath_.clear();
    setAside_.reset();
    loggedProblem_.clear();
    retryAt_.reset();
}

bool PreferenceStore::IsFileBacked() const { return db_ != nullptr; }

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::MarkDirty(std::string_view key) {
    if (path_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = path_.has_value();
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        const auto* old = std::get_if<int32_t>(&it->second);
        if (old && *old == value) return;  // unchanged: nothing to commit
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    MarkDirty(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        const auto* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
        it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    MarkDirty(key);
}

std::optional<PreferenceStore::Entry> PreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* i = std::get_if<int32_t>(&it->second)) return Entry{it->first, ValueType::Int, std::to_string(*i)};
    return Entry{it->first, ValueType::Text, std::get<std::string>(it->second)};
}

bool PreferenceStore::Save() {
    if (held_) return true;  // the commit at the end of the hold takes it
    return Commit();
}

std::optional<double> PreferenceStore::SecondsUntilRetry() const {
    if (!path_ || lockedByOther_ || !retryAt_ || !HasUnsavedChanges()) return std::nullopt;
    return std::chrono::duration<double>(*retryAt_ - Clock::now()).count();
}

bool PreferenceStore::SaveIfDue() {
    if (!path_) return true;
    // A copy refused for another's lock stays refused; only an explicit
    // Save() tries the lock again.
    if (lockedByOther_) return false;
    if (retryAt_ && Clock::now() < *retryAt_) return false;
    if (db_ && !HasUnsavedChanges()) return true;
    return Commit();
}

bool PreferenceStore::Commit() {
    if (!path_) return true;
    if (!db_ && !Attach()) return false;
    if (!HasUnsavedChanges()) {
        Recovered();
        return true;
    }

    auto fail = [this](int rc, const std::string& what) {
        const int systemErrno = sqlite3_system_errno(db_->handle);
        const std::string detail = what + ": " + db_->Error();
        db_->Exec("ROLLBACK");
        // The next attempt opens the file afresh: a connection that met a
        // read-only file or a vanished folder never recovers by itself.
        db_.reset();
        return FailedSql(rc, systemErrno, detail);
    };

    int rc = db_->Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc, "begin");
    if (clearPending_ && (rc = db_->Exec("DELETE FROM prefs")) != SQLITE_OK) return fail(rc, "clear");
    for (const auto& key : dirty_) {
        const auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? db_->erase.get() : db_->upsert.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            if (const auto* i = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 3, *i);
            } else {
                const auto& text = std::get<std::string>(it->second);
                sqlite3_bind_text(stmt, 2, "text", 4, SQLITE_STATIC);
                sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            rc = sqlite3_extended_errcode(db_->handle);
            const std::string detail = "write " + key;
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return fail(rc, detail);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if ((rc = db_->Exec("COMMIT")) != SQLITE_OK) return fail(rc, "commit");

    dirty_.clear();
    clearPending_ = false;
    ++commits_;
    Recovered();
    return true;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int32_t>(&value))
            entries.push_back({key, ValueType::Int, std::to_string(*i)});
        else
            entries.push_back({key, ValueType::Text, std::get<std::string>(value)});
    }
    return entries;
}

PreferenceStore& Preferences() {
    static PreferenceStore store;
    return store;
}

}  // namespace engine
