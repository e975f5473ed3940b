#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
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

// Local date and time of the wall clock as YYYYmmdd-HHMMSS.
std::string TimeStamp() {
    const auto seconds = static_cast<std::time_t>(std::floor(WallClock::NowLocalSeconds()));
    std::tm fields{};
    gmtime_r(&seconds, &fields);  // the clock already counts local time
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields) == 0) return "unknown";
    return text;
}

}  // namespace

struct detail::PreferenceDatabase {
    sqlite3* handle = nullptr;
    Statement upsert;
    Statement erase;

    ~PreferenceDatabase() {
        upsert.reset();
        erase.reset();
        if (handle) sqlite3_close_v2(handle);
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
};

namespace {

enum class OpenStatus { Ok, Broken, Unavailable };

struct OpenResult {
    OpenStatus status = OpenStatus::Unavailable;
    std::string reason;
};

OpenResult Fail(int rc, std::string reason) {
    return {IsDamage(rc) ? OpenStatus::Broken : OpenStatus::Unavailable, std::move(reason)};
}

using ValueMap = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

// Reads every row; a row that does not fit the schema makes the file unreadable.
OpenResult LoadRows(detail::PreferenceDatabase& db, ValueMap& values) {
    Statement stmt;
    int rc = db.Prepare("SELECT key, type, value FROM prefs", stmt);
    if (rc != SQLITE_OK) {
        if (IsDamage(rc)) return Fail(rc, db.Error());
        return {OpenStatus::Broken, "unexpected schema: " + db.Error()};
    }
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = stmt.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
            return {OpenStatus::Broken, "an entry has a key that is not text"};
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        const int valueType = sqlite3_column_type(row, 2);
        if (type == "int" && valueType == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return {OpenStatus::Broken, "entry " + key + " is out of the int32 range"};
            values.emplace(std::move(key), static_cast<int32_t>(v));
        } else if (type == "text" && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            values.emplace(std::move(key),
                           std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        } else {
            return {OpenStatus::Broken, "entry " + key + " has an unknown type"};
        }
    }
    if (rc != SQLITE_DONE) return Fail(rc, db.Error());
    return {OpenStatus::Ok, {}};
}

OpenResult OpenDatabase(const std::filesystem::path& path,
                        std::unique_ptr<detail::PreferenceDatabase>& out, ValueMap& values) {
    auto db = std::make_unique<detail::PreferenceDatabase>();
    int rc = sqlite3_open_v2(path.c_str(), &db->handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, 2000);

    // The first read of the file: garbage shows up here.
    int64_t version = 0;
    if ((rc = db->QueryInt("PRAGMA user_version", version)) != SQLITE_OK)
        return Fail(rc, db->Error());
    if (version > PreferenceStore::kSchemaVersion)
        return {OpenStatus::Broken, "schema version " + std::to_string(version) +
                                        " is newer than the supported version " +
                                        std::to_string(PreferenceStore::kSchemaVersion)};
    if (version < 0) return {OpenStatus::Broken, "invalid schema version"};

    int64_t check = 0;
    if ((rc = db->QueryInt("SELECT count(*) FROM pragma_quick_check WHERE quick_check <> 'ok'",
                           check)) != SQLITE_OK)
        return Fail(rc, db->Error());
    if (check != 0) return {OpenStatus::Broken, "integrity check failed"};

    // Everything above and the checks here only read, so a file that turns
    // out to be unusable is set aside exactly as it was found.
    const bool fresh = version == 0;
    if (fresh) {
        int64_t objects = 0;
        if ((rc = db->QueryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
            return Fail(rc, db->Error());
        if (objects != 0) return {OpenStatus::Broken, "not a preference database"};
    } else if (OpenResult loaded = LoadRows(*db, values); loaded.status != OpenStatus::Ok) {
        return loaded;
    }

    // WAL: a commit is one atomic append, and readers never see half of it.
    if ((rc = db->Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc, db->Error());
    if ((rc = db->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(rc, db->Error());

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                                   ";PRAGMA user_version=" +
                                   std::to_string(PreferenceStore::kSchemaVersion) + ";COMMIT;";
        if ((rc = db->Exec(create.c_str())) != SQLITE_OK) {
            std::string reason = db->Error();
            db->Exec("ROLLBACK");
            return Fail(rc, "cannot create the schema: " + reason);
        }
    }

    if ((rc = db->Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                          db->upsert)) != SQLITE_OK ||
        (rc = db->Prepare("DELETE FROM prefs WHERE key = ?1", db->erase)) != SQLITE_OK)
        return Fail(rc, db->Error());

    out = std::move(db);
    return {OpenStatus::Ok, {}};
}

// Renames a broken database and its sidecars to a free "<file>.broken-<stamp>"
// name. Returns that name, or nothing when a rename failed.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string& error) {
    const std::filesystem::path base = WithSuffix(path, ".broken-" + TimeStamp());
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

}  // namespace

const char* ToString(PreferenceStore::ValueType type) {
    return type == PreferenceStore::ValueType::Int ? "int" : "text";
}

std::optional<std::vector<PreferenceStore::Entry>> PreferenceStore::ReadFile(const std::filesystem::path& path,
                                                                           std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::vector<Entry>{};
    // SQLite leaves -shm and -wal files beside a database that it merely
    // reads, so the reading happens on a copy in a private folder.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "prefs-read-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a private folder to read a copy in";
        return std::nullopt;
    }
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
    if (ec) {
        error = "cannot read " + path.string() + " (" + ec.message() + ")";
        return std::nullopt;
    }
    // The write-ahead log holds the latest saves; the shared-memory index is
    // rebuilt from it.
    for (const char* sidecar : {"-wal", "-journal"}) {
        const auto from = WithSuffix(path, sidecar);
        if (std::filesystem::exists(from, ec)) std::filesystem::copy_file(from, WithSuffix(copy, sidecar), ec);
    }

    std::unique_ptr<detail::PreferenceDatabase> db;
    ValueMap values;
    const OpenResult result = OpenDatabase(copy, db, values);
    if (result.status != OpenStatus::Ok) {
        error = result.reason;
        return std::nullopt;
    }
    db.reset();
    PreferenceStore reader;
    reader.values_ = std::move(values);
    return reader.Entries();
}

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Open(const std::filesystem::path& path) {
    ResetInMemory();
    const std::string shown = path.string();

    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error("Preference store " + shown + ": cannot create its directory (" +
                       ec.message() + "); values will not be saved");
            return false;
        }
    }

    std::unique_ptr<detail::PreferenceDatabase> db;
    ValueMap values;
    OpenResult result = OpenDatabase(path, db, values);
    if (result.status == OpenStatus::Broken) {
        db.reset();  // close before renaming
        values.clear();
        std::string error;
        const auto aside = SetAside(path, error);
        if (!aside) {
            Log::Error("Preference store " + shown + " cannot be read (" + result.reason +
                       ") and cannot be set aside (" + error + "); values will not be saved");
            return false;
        }
        Log::Error("Preference store " + shown + " cannot be read (" + result.reason +
                   "); moved it to " + aside->string() + " and started a fresh store");
        result = OpenDatabase(path, db, values);
    }
    if (result.status != OpenStatus::Ok) {
        Log::Error("Preference store " + shown + " cannot be opened (" + result.reason +
                   "); values will not be saved");
        return false;
    }

    db_ = std::move(db);
    values_ = std::move(values);
    path_ = path;
    return true;
}

void PreferenceStore::ResetInMemory() {
    db_.reset();
    path_.reset();
    values_.clear();
    dirty_.clear();
    clearPending_ = false;
}

bool PreferenceStore::IsFileBacked() const { return db_ != nullptr; }

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::MarkDirty(std::string_view key) {
    if (db_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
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
    clearPending_ = db_ != nullptr;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    if (it != values_.end()) it->second = value;
    else values_.emplace(std::string(key), value);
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
    if (it != values_.end()) it->second = std::string(value);
    else values_.emplace(std::string(key), std::string(value));
    MarkDirty(key);
}

bool PreferenceStore::Save() {
    if (!db_) return true;
    if (dirty_.empty() && !clearPending_) return true;

    auto fail = [this](const std::string& what) {
        const std::string reason = db_->Error();
        db_->Exec("ROLLBACK");
        Log::Error("Preference store " + path_->string() + ": save failed (" + what + ": " +
                   reason + "); changes are kept for the next save");
        return false;
    };

    if (db_->Exec("BEGIN IMMEDIATE") != SQLITE_OK) return fail("begin");
    if (clearPending_ && db_->Exec("DELETE FROM prefs") != SQLITE_OK) return fail("clear");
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
                sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return fail("write " + key);
    }
    if (db_->Exec("COMMIT") != SQLITE_OK) return fail("commit");

    dirty_.clear();
    clearPending_ = false;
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
