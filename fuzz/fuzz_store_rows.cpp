// The rows of the preference store's SQLite file: whatever a damaged or
// foreign file holds in its tables (any key, type and value, of any SQLite
// type) is read without a crash, the read-only listing and the store agree
// on what they keep, and what the store keeps survives a save.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        // In memory where there is a tmpfs: the store syncs every save to
        // disk, and its read-only listing copies the file to the temporary folder.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
        fs::path f = fs::temp_directory_path() / ("wordgame-fuzz-rows-" + std::to_string(::getpid()));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return f;
    }();
    return folder;
}

using Entries = std::vector<engine::PreferenceStore::Entry>;

bool Same(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].value != b[i].value) return false;
    return true;
}

// The bytes of a fresh store file holding one entry, made once by the store itself.
const std::string& Template() {
    static const std::string bytes = [] {
        const fs::path file = Folder() / "template.sqlite";
        fs::remove_all(Folder());
        {
            engine::PreferenceStore store;
            if (!store.Open(file)) fuzz::Fail("cannot create a store file in", Folder().string());
            store.SetInt("seed", 1);
            if (!store.Save()) fuzz::Fail("cannot save the template store");
        }
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void Bind(sqlite3_stmt* statement, int column, fuzz::Input& input) {
    switch (input.Byte() % 5) {
        case 0: sqlite3_bind_null(statement, column); break;
        case 1: sqlite3_bind_int64(statement, column, input.Number<int64_t>()); break;
        case 2: sqlite3_bind_double(statement, column, input.Number<double>()); break;
        case 3: {
            const std::string text = input.Text();
            sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const std::string blob = input.Text();
            sqlite3_bind_blob(statement, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

// Adds the input's rows to every table of the file, whatever its schema.
void WriteRows(const fs::path& file, fuzz::Input& input) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) fuzz::Fail("cannot open the copy of the template");
    std::vector<std::pair<std::string, int>> tables;  // name, column count
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
    while (list && sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)), 0);
    sqlite3_finalize(list);
    for (auto& [name, columns] : tables) {
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info(?1)", -1, &info, nullptr);
        sqlite3_bind_text(info, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (info && sqlite3_step(info) == SQLITE_ROW) columns = sqlite3_column_int(info, 0);
        sqlite3_finalize(info);
    }
    std::erase_if(tables, [](const auto& t) { return t.second == 0; });

    const uint8_t flags = input.Byte();
    if (flags & 1) sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    if (flags & 2) {
        const std::string version = "PRAGMA user_version = " + std::to_string(static_cast<int8_t>(input.Byte()));
        sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
    }
    // Without the CHECK and NOT NULL constraints a foreign or damaged file may lack.
    if (flags & 4) sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    while (!input.empty() && !tables.empty()) {
        const auto& [name, columns] = tables[input.Byte() % tables.size()];
        std::string sql = "INSERT OR REPLACE INTO \"" + name + "\" VALUES (";
        for (int c = 0; c < columns; ++c) sql += c ? ",?" : "?";
        sql += ")";
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) break;
        for (int c = 1; c <= columns; ++c) Bind(insert, c, input);
        sqlite3_step(insert);  // a row the constraints refuse is simply not there
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    const std::string& bytes = Template();
    const fs::path folder = Folder() / "run";
    const fs::path file = folder / "prefs.sqlite";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzz::Input input(data, size);
    WriteRows(file, input);

    std::string error;
    const auto listed = engine::PreferenceStore::ReadFile(file, error);
    Entries kept;
    {
        engine::PreferenceStore store;
        if (!store.Open(file)) return 0;  // the file could not be used at all: the store runs in memory
        kept = store.Entries();
        if (listed && !Same(*listed, kept)) fuzz::Fail("the listing and the store keep different rows");
        for (const auto& entry : kept) {
            (void)store.GetInt(entry.key, -1);
            (void)store.GetString(entry.key, "default");
        }
        store.SetString("fuzz.written", "after the rows");
        if (!store.Save()) return 0;
        kept = store.Entries();
    }
    const auto reread = engine::PreferenceStore::ReadFile(file, error);
    if (!reread) fuzz::Fail("a saved store cannot be read back", error);
    if (!Same(*reread, kept)) fuzz::Fail("a saved store reads back different rows");
    return 0;
}
