/*
 * Tests a store of integer and text preferences that lives in memory and is copied to an SQLite
 * file by Save. A typical test puts the file or folder into some state, opens a store, sets
 * values, saves, and then checks the outcome through another store or by comparing raw bytes. The
 * states include damaged and foreign files, a newer format, locks, a full disk, a killed process
 * and folders that cannot be written. The last fixture checks how the data folder is chosen from a
 * flag and the environment. Clock override, full-disk switch and environment variables are
 * process-wide, so a test must put back what it changes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "FullDiskShim.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Owns a uniquely named folder for the life of one object. Stores opened inside it should be gone
// before it is, since the destructor deletes the whole tree.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // matters because an exception leaving a destructor ends the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened also reads as an
// empty string, so a test that compares contents should first know that the expected bytes are not
// empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes have been handed to the system before the function returns. The parent folder must
// exist already.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a database without going through the store, for layouts the store would not write itself.
// ASSERT needs a void function and leaves only this helper, so the calling test goes on after a
// failure here.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Lists set-aside files by the marker in their names. It looks at one folder level only, and the
// iterator throws if the folder does not exist.
std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Gives each test its own empty folder, since gtest builds a new fixture object per test. Stores
// are locals of the test body, so they are closed before dir_ is destroyed.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The override outlives the test that set it, so it is cleared here; gtest runs TearDown even
    // when an ASSERT has ended the body early.
    void TearDown() override { engine::WallClock::SetOverride(std::nullopt); }
    // Neither nested nor dir exists at first. Open has to create them, and a test that writes the
    // file by hand must create them before that.
    fs::path DbPath() const { return dir_.path() / "nested" / "dir" / "prefs.db"; }
    TempDir dir_;
};

TEST(PreferenceStoreMemory, TypeMismatchAndMissingKeysReadAsDefault) {
    // Without a call to Open the store has no file behind it and works from memory alone.
    PreferenceStore store;
    store.SetInt("n", 5);
    store.SetString("s", "x");
    EXPECT_EQ(store.GetString("n", "d"), "d");
    EXPECT_EQ(store.GetInt("s", 7), 7);
    EXPECT_EQ(store.GetInt("missing", -3), -3);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_TRUE(store.HasKey("n"));
    EXPECT_TRUE(store.Save());  // no file: nothing to do, still succeeds

    store.SetString("n", "now text");  // a key may change type
    EXPECT_EQ(store.GetString("n"), "now text");
    EXPECT_EQ(store.GetInt("n", 1), 1);
}

TEST(PreferenceStoreMemory, EntriesAreSortedWithTypes) {
    PreferenceStore store;
    store.SetString("b", "two");
    store.SetInt("c", -3);
    store.SetInt("a", 1);
    const auto entries = store.Entries();
    // An ASSERT and not an EXPECT, because the lines below index the vector and would read past
    // its end if it were shorter.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_STREQ(engine::ToString(entries[1].type), "text");
    EXPECT_EQ(entries[1].value, "two");
    EXPECT_STREQ(engine::ToString(entries[2].type), "int");
    EXPECT_EQ(entries[2].value, "-3");
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveReopenAndUnsavedOnesDoNot) {
    // The length is given because the constructor that takes only a pointer would stop at the zero
    // byte and keep just "a".
    const std::string withNul("a\0b", 3);
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));  // creates the missing directories
        // Both ends of the 32-bit range are stored, so a detour through a narrower type or a text
        // form that loses digits would show up after the reopening.
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetString("empty", "");
        store.SetString("unicode", "h\xC3\xA9llo \xF0\x9F\x98\x80|x");
        store.SetString("nul", withNul);
        store.SetInt("retyped", 1);
        ASSERT_TRUE(store.Save());
        // The key already has an integer row from the first save. The second save must replace its
        // type along with its value, which the two checks on "retyped" below confirm from both
        // sides.
        store.SetString("retyped", "text now");
        ASSERT_TRUE(store.Save());
        // No Save follows these two sets, and the store is destroyed at the end of the block.
        // Destruction must not save by itself: the new key has to be missing later, and "min" has
        // to keep its saved value instead of 0.
        store.SetInt("unsaved", 9);
        store.SetInt("min", 0);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(store.HasKey("empty"));
    // The default "d" tells a stored empty string apart from a missing key, which would give "d".
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(store.GetString("unicode"), "h\xC3\xA9llo \xF0\x9F\x98\x80|x");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("retyped"), "text now");
    EXPECT_EQ(store.GetInt("retyped", -1), -1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, TheLogStaysSmallWhileTheStoreStaysOpen) {
    // A program that never closes its store (the page) keeps the log file:
    // it must not grow with the number of commits.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    const fs::path log = DbPath().string() + "-wal";
    uintmax_t largest = 0;
    for (int i = 0; i < 100; ++i) {
        store.SetInt("count", i);
        // Seven text keys are rewritten in turn, so the data itself stops growing after a few
        // rounds and any further growth comes from the log.
        store.SetString("text" + std::to_string(i % 7), std::string(100, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
        // Measured after every commit, so that a peak in the middle counts even if the log is
        // shorter at the end. file_size throws if the log is missing.
        largest = std::max(largest, fs::file_size(log));
    }
    EXPECT_LE(largest, 200u * 1024) << "the log grows with the commits";
    PreferenceStore reader;  // reads what the file and the log hold now
    // The result is not checked because the first store still has the file open; what counts here
    // is which values the reader sees.
    reader.Open(DbPath());
    EXPECT_EQ(reader.GetInt("count", -1), 99);
    // The last round is i = 99. As 99 % 7 is 1 it wrote "text1", and as 99 % 26 is 21 the text is
    // a hundred times 'v'.
    EXPECT_EQ(reader.GetString("text1"), std::string(100, 'a' + 99 % 26));
}

// The log is kept from one run to the next, each run reading it anew: runs
// of one commit each (a start and an exit) must not make it grow either,
// nor lose a commit.
TEST_F(PreferenceStoreTest, TheLogStaysSmallOverManyShortRuns) {
    const fs::path log = DbPath().string() + "-wal";
    uintmax_t largest = 0;
    for (int run = 0; run < 80; ++run) {
        // Declared inside the loop, so the store is closed at the end of each round and the next
        // one has to start from the file and its log.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        // In round 0 the key does not exist and the omitted default has to give 0. In each later
        // round the value must be the one saved just before, so a single lost commit stops the
        // test at once.
        ASSERT_EQ(store.GetInt("runs"), run);
        store.SetInt("runs", run + 1);
        ASSERT_TRUE(store.Save());
        largest = std::max(largest, fs::file_size(log));
    }
    EXPECT_LE(largest, 160u * 1024) << "the log grows with the runs";
}

TEST_F(PreferenceStoreTest, DeletesSurviveReopen) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // The row for "b" is already in the file, so leaving the key out of memory is not enough:
        // the second save has to remove the row as well.
        store.DeleteKey("b");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        EXPECT_EQ(store.Entries().size(), 2u);
        EXPECT_FALSE(store.HasKey("b"));
        // The order of the two calls has to be kept by the save. If the deletion were applied
        // last, "after" would be lost with the other keys.
        store.DeleteAll();
        store.SetInt("after", 4);  // a set after DeleteAll in the same save is kept
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after");
    EXPECT_EQ(store.GetInt("after"), 4);
}

// A child process saves all keys with the iteration number in each save and
// reports each finished save through a pipe. It is killed after some saves;
// the database must then hold one whole save: the last reported one or the
// one that was being committed.
TEST_F(PreferenceStoreTest, KilledDuringSavesLeavesOneWholeSave) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "kills a child process mid-save (fork); WebAssembly under node has no processes";
#endif
    constexpr int kKeys = 200;
    // The rounds share one database, so from the second round on the child opens what a killed
    // process left behind and counts its iterations from 1 again.
    constexpr int kSavesBeforeKill[] = {3, 11, 17, 29, 41, 53, 67, 83};
    for (const int savesBeforeKill : kSavesBeforeKill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from this branch: it loops until it is killed or leaves through
        // _exit, which skips the exit handlers and buffered output inherited from the test
        // program. The codes 2, 3 and 4 tell the parent which step failed.
        if (child == 0) {
            close(fds[0]);
            PreferenceStore store;
            if (!store.Open(DbPath())) _exit(2);
            // Each round changes all 400 rows to the same number before the save, so a file
            // holding parts of two saves would show two different numbers.
            for (int32_t i = 1;; ++i) {
                for (int k = 0; k < kKeys; ++k) {
                    store.SetInt("int_" + std::to_string(k), i);
                    store.SetString("text_" + std::to_string(k), "iteration " + std::to_string(i));
                }
                if (!store.Save()) _exit(3);
                // The report goes out only after Save has returned and before the next round
                // starts, so the file can be at most one save ahead of the pipe. Four bytes are
                // written to a pipe in one piece, so the parent never gets half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // While the parent held its own copy of the write end, read would never report the end of
        // the pipe, and the loops below could hang after the child's death.
        close(fds[1]);
        int32_t lastSaved = 0;
        int32_t value = 0;
        // Ends either when enough saves are reported or when the pipe closes because the child has
        // quit early; the checks after the kill tell the two apart.
        while (lastSaved < savesBeforeKill && read(fds[0], &value, sizeof value) == sizeof value)
            lastSaved = value;
        kill(child, SIGKILL);
        int status = 0;
        // Waiting comes before the last reading: once the child is gone it can report nothing
        // more, so the loop below collects the reports still in the pipe and then meets its end.
        waitpid(child, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastSaved = value;
        close(fds[0]);
        // The child must have died from the signal. A normal exit means that it gave up at one of
        // its own steps, and its exit code names which.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped early with " << WEXITSTATUS(status);
        ASSERT_GE(lastSaved, savesBeforeKill);

        engine::LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        // A kill is an ordinary event for the store: the next Open has to recover without logging
        // an error and without setting the file aside.
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(BrokenFiles(DbPath().parent_path()).empty());
        const int32_t saved = store.GetInt("int_0", -1);
        // Both numbers are right. If the child finished save 12 but was killed before writing its
        // report, the last reported number is 11 while the file holds 12.
        EXPECT_TRUE(saved == lastSaved || saved == lastSaved + 1)
            << "saved " << saved << ", last reported " << lastSaved;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(store.GetInt("int_" + std::to_string(k), -1), saved) << "key " << k;
            ASSERT_EQ(store.GetString("text_" + std::to_string(k)),
                      "iteration " + std::to_string(saved));
        }
    }
}

// A way to produce a file that the store cannot use. The folder exists when make is called, and
// make must leave a file that is not empty at the given path.
struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};
// CTest and failure messages name the case instead of dumping its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Joins the temporary folder and clock cleanup of the first fixture with the parameter, so each
// case runs in a folder of its own.
class UnreadableDatabaseTest : public PreferenceStoreTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDatabaseTest, IsSetAsideAndTheStoreStartsFresh) {
    const fs::path db = DbPath();
    fs::create_directories(db.parent_path());
    GetParam().make(db);
    const std::string original = ReadFile(db);
    // Guards the comparison below: a missing file reads as empty too, and two empty strings would
    // match without proving anything.
    ASSERT_FALSE(original.empty());
    // The time becomes part of the set-aside name. The value falls on 06:07:08 in UTC, and the
    // quarter second checks that fractions are dropped from the name.
    engine::WallClock::SetOverride(1709618828.25);  // 2024-03-05 06:07:08

    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(db));
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_TRUE(store.Entries().empty());

    const fs::path aside = db.string() + ".broken-20240305-060708";
    EXPECT_TRUE(ReadFile(aside) == original) << "set-aside copy differs from " << db;
    ASSERT_EQ(log.Errors().size(), 1u);
    // The trailing space matters. The set-aside path begins with the database path, so a search
    // without it would succeed even if the message named only the copy.
    EXPECT_NE(log.Errors()[0].find(db.string() + " "), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside.string()), std::string::npos) << log.Errors()[0];

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(db));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // Still one file: the fresh database made by the store is accepted on reopening and is not set
    // aside in turn.
    EXPECT_EQ(BrokenFiles(db.parent_path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDatabaseTest,
    ::testing::Values(
        UnreadableCase{"GarbageBytes",
                       [](const fs::path& p) {
                           // The text has 23 bytes, so the loop stops after 179 copies at 4117
                           // bytes.
                           std::string bytes;
                           while (bytes.size() < 4096) bytes += "this is not a database\n";
                           WriteFile(p, bytes);
                       }},
        UnreadableCase{"ForeignDatabase",
                       [](const fs::path& p) { RunSql(p, "CREATE TABLE other (x);"); }},
        UnreadableCase{"WrongColumns",
                       [](const fs::path& p) {
                           // The version number is the one the store accepts, so only a look at
                           // the columns can tell that this table is not its own.
                           RunSql(p, "CREATE TABLE prefs (a, b); PRAGMA user_version = 1;");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A newer version's store is left exactly as it is, for that version:
// nothing is read from it, nothing written to it, nothing set aside; nor is
// the log it keeps beside it folded into it.
TEST_F(PreferenceStoreTest, AStoreOfANewerVersionIsNeitherReadNorWritten) {
    const fs::path db = DbPath();
    const fs::path log = db.string() + "-wal";
    for (const bool keptLog : {false, true}) {
        SCOPED_TRACE(keptLog ? "with its log kept" : "without a log");
        // Both rounds use the same path, so the first round's files are removed to keep them from
        // deciding the second.
        fs::remove_all(db.parent_path());
        fs::create_directories(db.parent_path());
        sqlite3* newer = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &newer), SQLITE_OK);
        if (keptLog) {
            // By default SQLite folds the log into the database and deletes it when the last
            // connection closes. This switch has to be set before the close, or there would be no
            // log left to test.
            sqlite3_db_config(newer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(sqlite3_exec(newer, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(newer,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value, extra);"
                               "INSERT INTO prefs VALUES ('unlocked_level', 'int', 14, 'x');"
                               "PRAGMA user_version = 2;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(newer);
        // Checks the preparation itself: only the round with the log may find one here, otherwise
        // the comparisons below would prove nothing.
        ASSERT_EQ(fs::exists(log), keptLog);
        // Both contents are taken before the store first touches the files, so that the
        // comparisons at the end cover every call in between.
        const std::string original = ReadFile(db);
        const std::string originalLog = keptLog ? ReadFile(log) : "";
        engine::LogCapture capture;
        PreferenceStore store;
        EXPECT_FALSE(store.Open(db));
        EXPECT_TRUE(store.tooNew());
        EXPECT_EQ(store.storedVersion(), 2);
        EXPECT_TRUE(store.Entries().empty());
        // Memory still accepts the value, which gives the two save calls something to write; they
        // must refuse all the same.
        store.SetInt("unlocked_level", 0);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.SaveIfDue());
        EXPECT_NE(store.saveProblem().find("newer version"), std::string::npos) << store.saveProblem();
        // Called before the bytes are compared, so letting go of the store is covered too: it must
        // neither write nor fold the log.
        store.ResetInMemory();
        bool tooNew = false;
        std::string error;
        // This is the store's static reader and not the helper at the top. It must refuse the file
        // as well and give the reason through the flag.
        EXPECT_FALSE(PreferenceStore::ReadFile(db, error, &tooNew));
        EXPECT_TRUE(tooNew);
        EXPECT_TRUE(ReadFile(db) == original);
        EXPECT_EQ(fs::exists(log), keptLog);
        if (keptLog) {
            EXPECT_TRUE(ReadFile(log) == originalLog);
        }
        EXPECT_TRUE(BrokenFiles(db.parent_path()).empty());
    }
}

// The log kept beside a store belongs to that file alone: a file emptied or
// written over is set aside with its log, which is neither read as the
// store nor left to be read into the fresh one.
TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideWithTheLogKeptBesideIt) {
    const fs::path db = DbPath();
    // An emptied file and one filled with other bytes are separate cases, because SQLite opens an
    // empty file as a new, valid database without any error.
    for (const std::string& damage : {std::string(), std::string(8192, 'x')}) {
        SCOPED_TRACE(damage.empty() ? "emptied" : "written over");
        fs::remove_all(db.parent_path());
        {
            PreferenceStore store;
            ASSERT_TRUE(store.Open(db));
            store.SetInt("unlocked_level", 130);
            ASSERT_TRUE(store.Save());
        }
        // The store leaves its log in place when it closes, so there is something beside the file
        // that could wrongly be read into a new one.
        ASSERT_GT(fs::file_size(db.string() + "-wal"), 0u);
        const std::string log = ReadFile(db.string() + "-wal");
        // Only the database file is damaged. The log is still intact, so SQLite could replay it
        // and bring the level 130 back if it stayed under the old name.
        WriteFile(db, damage);

        engine::LogCapture capture;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(db));
        EXPECT_FALSE(store.HasKey("unlocked_level"));
        ASSERT_TRUE(store.setAside());
        EXPECT_TRUE(ReadFile(*store.setAside()) == damage);
        // The log is moved under the new name plus "-wal", which is where SQLite looks for the log
        // of the set-aside file, so the two stay a pair.
        EXPECT_TRUE(ReadFile(store.setAside()->string() + "-wal") == log);
        store.SetInt("coins", 5);
        ASSERT_TRUE(store.Save());
        // The first store lets go of the file before the second one opens it. This must not touch
        // the saved data, as "coins" is still expected to be 5.
        store.ResetInMemory();
        PreferenceStore reopened;
        ASSERT_TRUE(reopened.Open(db));
        EXPECT_FALSE(reopened.HasKey("unlocked_level"));
        EXPECT_EQ(reopened.GetInt("coins"), 5);
    }
}

TEST_F(PreferenceStoreTest, SetAsideNamesGetACounterWhenTaken) {
    const fs::path db = DbPath();
    fs::create_directories(db.parent_path());
    // The clock stands still for all three rounds, so each of them wants the same name and only
    // the counter can keep them apart.
    engine::WallClock::SetOverride(1709618828.0);
    engine::LogCapture log;
    for (const char* expected : {".broken-20240305-060708", ".broken-20240305-060708.1",
                                 ".broken-20240305-060708.2"}) {
        // The expected suffix is part of the contents, so a match shows that this round's file,
        // and not an earlier one, got the name.
        WriteFile(db, std::string(600, 'x') + expected);
        PreferenceStore store;
        ASSERT_TRUE(store.Open(db));
        EXPECT_TRUE(ReadFile(db.string() + expected) == std::string(600, 'x') + expected) << expected;
    }
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(PreferenceStoreTest, ARowThatDoesNotFitIsLeftOutAloneAndTheRestKept) {
    const fs::path db = DbPath();
    fs::create_directories(db.parent_path());
    // A hand-edited file: no type check on the table, so every kind of bad row fits in.
    RunSql(db,
           "CREATE TABLE prefs (key PRIMARY KEY, type, value);"
           "INSERT INTO prefs VALUES ('unlocked_level', 'int', 130);"
           "INSERT INTO prefs VALUES ('name', 'text', 'kept');"
           "INSERT INTO prefs VALUES ('above', 'int', 4294967299);"
           "INSERT INTO prefs VALUES ('below', 'int', -2147483649);"
           "INSERT INTO prefs VALUES ('int_as_text', 'int', 'abc');"
           "INSERT INTO prefs VALUES ('int_as_real', 'int', 1.5);"
           "INSERT INTO prefs VALUES ('text_as_int', 'text', 12);"
           "INSERT INTO prefs VALUES ('text_as_blob', 'text', x'00');"
           "INSERT INTO prefs VALUES ('unknown_type', 'blob', x'00');"
           "INSERT INTO prefs VALUES ('null_type', NULL, 1);"
           "INSERT INTO prefs VALUES (7, 'int', 1);"
           "PRAGMA user_version = 1;");
    // The order follows the inserts above, because each name is looked for in the error with the
    // same index. Two values sit just outside the 32-bit range: cut to 32 bits, 4294967299 would
    // pass as 3 and -2147483649 as 2147483647. The last row has the number 7 as its key, which
    // stays a number in a column without a type, so its message is found by "row " and not by a
    // key.
    const char* badKeys[] = {"above", "below", "int_as_text", "int_as_real", "text_as_int",
                             "text_as_blob", "unknown_type", "null_type", "row "};
    {
        engine::LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(db));
        EXPECT_EQ(store.GetInt("unlocked_level"), 130);
        EXPECT_EQ(store.GetString("name"), "kept");
        EXPECT_EQ(store.Entries().size(), 2u);
        // Bad rows do not condemn the file: it stays in place and is not set aside.
        EXPECT_TRUE(BrokenFiles(db.parent_path()).empty());
        ASSERT_EQ(log.Errors().size(), std::size(badKeys));
        for (size_t i = 0; i < std::size(badKeys); ++i)
            EXPECT_NE(log.Errors()[i].find(badKeys[i]), std::string::npos) << log.Errors()[i];
        store.SetInt("above", 3);  // a new value replaces the bad row
        ASSERT_TRUE(store.Save());
    }
    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(db));
    EXPECT_EQ(store.GetInt("above"), 3);
    // One error fewer than before. The save replaced the row "above" but left the other bad rows
    // in the file, so they are reported again at each opening.
    EXPECT_EQ(log.Errors().size(), std::size(badKeys) - 1);
}

// A second store on the same file, in this process or another, is the
// second running copy of the program: it reads, it never writes.
// A problem outside the file (a browser that keeps the file in memory only)
// is told like a failed save, but a failure of the file itself comes first;
// commits() counts only transactions that reached the file.
TEST_F(PreferenceStoreTest, AnOutsideProblemIsToldUntilClearedAndCommitsAreCounted) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    // Taken after Open, so the checks do not depend on whether preparing a new file takes commits
    // of its own.
    const uint64_t opened = store.commits();
    store.SetOutsideProblem("the browser does not keep the data", "site storage");
    EXPECT_EQ(store.saveProblem(), "the browser does not keep the data");
    EXPECT_EQ(store.problemPath(), "site storage");
    store.SetInt("a", 1);
    // An outside problem does not stop saving: the commit goes through and is counted, while the
    // message stays until it is cleared.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.commits(), opened + 1);
    ASSERT_TRUE(store.Save());  // nothing changed: no transaction
    EXPECT_EQ(store.commits(), opened + 1);
    EXPECT_EQ(store.saveProblem(), "the browser does not keep the data");
    // Empty texts clear the problem; a successful save does not.
    store.SetOutsideProblem({}, {});
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_EQ(store.problemPath(), "");

    // The file's own problem wins while there is one.
    fs::remove_all(DbPath().parent_path());
    fs::create_directories(DbPath().parent_path().parent_path());
    // Puts a plain file named dir where the folder should be, so the store can neither find nor
    // create its database there.
    std::ofstream(DbPath().parent_path()) << "a file in the way";
    PreferenceStore blocked;
    blocked.Open(DbPath());
    blocked.SetOutsideProblem("outside", "somewhere");
    blocked.SetInt("b", 2);
    EXPECT_FALSE(blocked.Save());
    EXPECT_NE(blocked.saveProblem(), "outside");
    EXPECT_NE(blocked.problemPath(), "somewhere");
}

TEST_F(PreferenceStoreTest, ASecondStoreOnTheSameFileReadsButNeverWrites) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the lock is an flock(), which Emscripten's file system accepts without locking anything";
#endif
    // Held by pointer so that it can be destroyed in the middle of the test, which is what
    // releases the lock.
    auto first = std::make_unique<PreferenceStore>();
    ASSERT_TRUE(first->Open(DbPath()));
    EXPECT_FALSE(first->lockedByOther());
    first->SetInt("unlocked_level", 130);
    ASSERT_TRUE(first->Save());

    engine::LogCapture log;
    PreferenceStore second;
    // The result is left unchecked, since the point is the state afterwards: the values are read
    // although the lock belongs to the first store.
    second.Open(DbPath());
    EXPECT_TRUE(second.lockedByOther());
    EXPECT_EQ(second.GetInt("unlocked_level"), 130);
    second.SetInt("unlocked_level", 101);
    EXPECT_FALSE(second.Save());
    EXPECT_NE(second.saveProblem().find("another running program"), std::string::npos) << second.saveProblem();

    first->SetInt("unlocked_level", 131);
    ASSERT_TRUE(first->Save());
    first.reset();  // the first copy quits: the lock is free
    // SaveIfDue and Save differ here. The periodic call leaves the freed lock alone, while the
    // explicit Save tries for it again and, having got it, clears the problem.
    EXPECT_FALSE(second.SaveIfDue());  // frames do not take it over
    EXPECT_TRUE(second.Save());
    EXPECT_FALSE(second.lockedByOther());
    EXPECT_EQ(second.saveProblem(), "");
}

TEST_F(PreferenceStoreTest, AFileInTheWayOfTheFolderKeepsValuesInMemoryUntilItIsGone) {
    const fs::path folder = DbPath().parent_path();
    fs::create_directories(folder.parent_path());
    WriteFile(folder, "a file, not a folder");
    // Starts before Open, because the single error counted below covers the failed opening as well
    // as the failed save.
    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(DbPath()));
    // The message names the cause and problemPath the culprit, which is the folder's path and not
    // that of the database inside it.
    EXPECT_EQ(store.saveProblem(), "a file is in the way of the folder");
    EXPECT_EQ(store.problemPath(), folder.string());
    store.SetInt("unlocked_level", 4);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.SaveIfDue());  // retried only after the retry interval
    EXPECT_EQ(store.GetInt("unlocked_level"), 4);
    EXPECT_TRUE(store.anySaveFailed());
    ASSERT_EQ(log.Errors().size(), 1u);  // the same problem is logged once
    EXPECT_NE(log.Errors()[0].find("saving is retried"), std::string::npos) << log.Errors()[0];

    // What is removed is the plain file that had the folder's name; the folder itself is then made
    // by the save.
    fs::remove(folder);
    // An explicit Save does not wait for the retry interval. It goes through the opening that
    // failed before and writes the value held in memory since then.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_TRUE(store.IsFileBacked());
    store.ResetInMemory();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.GetInt("unlocked_level"), 4);
}

// A store file that appears after this run found none, while it could not
// make one, is never written over: its values replace the run's.
TEST_F(PreferenceStoreTest, AStoreThatAppearsAfterOpenIsReadNotWrittenOver) {
    const fs::path folder = DbPath().parent_path();
    fs::create_directories(folder.parent_path());
    WriteFile(folder, "in the way");
    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(DbPath()));
    // This value exists only in memory. It stands for progress made in a run that found no store,
    // and it has to give way to the 130 written below.
    store.SetInt("unlocked_level", 2);
    fs::remove(folder);
    {
        PreferenceStore other;
        ASSERT_TRUE(other.Open(DbPath()));
        other.SetInt("unlocked_level", 130);
        ASSERT_TRUE(other.Save());
    }
    // Returns false because nothing is written: the store finds a file that it has never read and
    // reads it instead. The values wait until TakeRead puts them in place of those in memory.
    EXPECT_FALSE(store.Save());
    ASSERT_TRUE(store.readPending());
    store.TakeRead();
    EXPECT_EQ(store.GetInt("unlocked_level"), 130);
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
    store.ResetInMemory();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.GetInt("unlocked_level"), 130);
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    // Looks for leftovers named after the database with a dot, such as set-aside copies. The log
    // and its index do not match, since their names go on with a hyphen.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("prefs.db."), std::string::npos) << entry.path();
}

TEST_F(PreferenceStoreTest, AFileLockedByAnotherProgramIsRetried) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    // A plain SQLite connection does not take the store's own flock, so this tests SQLite's lock
    // on the database, which has a message of its own.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.saveProblem(), "another program has locked the file");
    // Ends the transaction and thereby the lock; the store's failed change is still pending and is
    // written by the Save below.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store.SaveIfDue());  // not yet: the retry waits its interval
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_TRUE(log.Contains("saving works again"));
}

TEST_F(PreferenceStoreTest, AFullDiskKeepsChangesPendingAndTheOldSaveWhole) {
    // Declared before the stores, so it is destroyed after them. The switch itself is static and
    // therefore works on every store in the process.
    FullDisk disk;
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("unlocked_level", 7);
        store.SetInt("coins", 40);
        ASSERT_TRUE(store.Save());

        engine::LogCapture log;
        FullDisk::full = true;
        store.SetInt("unlocked_level", 8);
        // Two keys change together, so the reader below can tell a save that was dropped whole
        // from one that got halfway.
        store.SetInt("coins", 37);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.saveProblem(), "the disk is full");
        EXPECT_EQ(store.GetInt("unlocked_level"), 8);  // play goes on in memory
        EXPECT_TRUE(store.HasUnsavedChanges());
        {
            // Space is back before the reader opens, so that only the failed save, and not a
            // failure of its own, decides what it sees.
            FullDisk::full = false;
            PreferenceStore reader;  // what a kill now would leave: the old save, whole
            reader.Open(DbPath());
            EXPECT_EQ(reader.GetInt("unlocked_level"), 7);
            EXPECT_EQ(reader.GetInt("coins"), 40);
        }
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.saveProblem(), "");
        // Stays true after the successful retry, unlike saveProblem, which is empty again: one
        // tells the past, the other the present.
        EXPECT_TRUE(store.anySaveFailed());
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.GetInt("unlocked_level"), 8);
    EXPECT_EQ(reopened.GetInt("coins"), 37);
}

// A store that cannot be read when the run starts (the disk is full) is
// never written over: the run plays in memory, and once the file can be
// read its values replace the run's.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeReadIsNeverWrittenOverAndIsReadOnceItCanBe) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("unlocked_level", 14);
        ASSERT_TRUE(store.Save());
    }
    // Taken while no store is open; the later comparison shows that neither the failed opening nor
    // the retries changed the database file.
    const std::string before = ReadFile(DbPath());
    FullDisk disk;
    FullDisk::full = true;
    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(DbPath()));
    EXPECT_TRUE(store.unread());
    EXPECT_FALSE(store.HasKey("unlocked_level"));
    EXPECT_FALSE(store.saveProblem().empty());
    // A value for a key that the unread file also holds, and one for a key it lacks. Writing them
    // would turn the stored 14 into 0.
    store.SetInt("unlocked_level", 0);
    store.SetInt("coins", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.readPending());
    EXPECT_TRUE(log.Contains("the file is left as it is, play goes on in memory and reading is retried"));

    FullDisk::full = false;
    // False although the disk has room again. This call only reads the file, and the run's own
    // values are never sent to it.
    EXPECT_FALSE(store.Save());  // it is read now, not written
    ASSERT_TRUE(store.readPending());
    EXPECT_TRUE(ReadFile(DbPath()) == before);
    store.TakeRead();
    EXPECT_FALSE(store.unread());
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_EQ(store.GetInt("unlocked_level"), 14);
    // TakeRead replaces the whole set of values and does not merge: "coins" was known only to this
    // run and is gone.
    EXPECT_FALSE(store.HasKey("coins"));
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
    store.ResetInMemory();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.GetInt("unlocked_level"), 14);
    EXPECT_EQ(reopened.GetInt("coins"), 5);
}

// Runs a check as an ordinary user (the test may run as root, which
// permission bits do not stop); returns its failure text, empty when it passed.
std::string RunUnprivileged(const std::function<std::string()>& check, const fs::path& owned) {
    if (geteuid() != 0) return check();
    std::error_code ec;
    // The files go to the id that the child takes on below, so the owner's permission bits apply
    // to it and it may change them later. The iterator visits only what lies inside the folder, so
    // the folder needs a chown of its own.
    for (const auto& entry : fs::recursive_directory_iterator(owned, ec))
        if (::chown(entry.path().c_str(), 65534, 65534) != 0) return "chown failed";
    if (::chown(owned.c_str(), 65534, 65534) != 0) return "chown failed";
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string failure;
        // The order is fixed: groups and group id can only be changed while the process is still
        // root, so the user id has to go last.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) failure = "cannot drop root";
        else failure = check();
        // The text goes through the pipe because nothing the child keeps in memory reaches the
        // parent. It then leaves with _exit, so that it does not run the rest of the tests a
        // second time.
        if (!failure.empty() && write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
        _exit(failure.empty() ? 0 : 1);
    }
    // Without this the loop below would wait forever, since the parent itself would keep the write
    // end open.
    close(fds[1]);
    std::string failure;
    char buffer[256];
    // The pipe is emptied before waitpid. The other way round, a text larger than the pipe's
    // buffer would block the child in write while the parent waited for its end.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Catches a child that crashed or left without a text; an empty pipe alone would look like a
    // pass.
    if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failure = "the check did not finish";
    return failure;
}

// How a store may lie in a folder that cannot be written: without a log
// beside it (a file copied alone, or one whose log a plain SQLite connection
// folded in at its close), with its log and every file read-only too, or with
// its log but not the log's index, which cannot be made there.
struct ReadOnlyCase {
    const char* name;
    bool foldLog;
    bool filesReadOnly;
    bool dropIndex;
    const char* problem;  // part of what the player is told
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyFolderTest : public PreferenceStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFolderTest, IsReadAndSavedOnceItIsWritable) {
    const ReadOnlyCase& c = GetParam();
    const fs::path folder = dir_.path() / "data";
    const fs::path db = folder / "prefs.db";
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(db));
        store.SetInt("unlocked_level", 130);
        ASSERT_TRUE(store.Save());
    }
    ASSERT_TRUE(fs::exists(db.string() + "-wal"));  // the log is kept
    if (c.foldLog) {
        // Unlike the store, a plain connection folds the log into the database when it closes as
        // the last one, and then deletes it.
        sqlite3* plain = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &plain), SQLITE_OK);
        // sqlite3_open does not read the file yet. The query makes the connection take up the log,
        // without which closing would leave the log where it is.
        ASSERT_EQ(sqlite3_exec(plain, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(plain);
        ASSERT_FALSE(fs::exists(db.string() + "-wal"));
    }
    // The index file can be rebuilt from the log, but only by a process that may create files in
    // the folder.
    if (c.dropIndex) fs::remove(db.string() + "-shm");
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (c.filesReadOnly)
        for (const auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), readOnly);
    // mkdtemp makes a folder that only its owner may enter. Execute permission for the others lets
    // the unprivileged child pass through to the folder inside.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Execute stays on so the files inside can still be reached; only creating, renaming and
    // deleting there is ruled out.
    fs::permissions(folder, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    // The check returns a text instead of using EXPECT, because it may run in a child process
    // whose recorded gtest failures would be lost.
    const std::string failure = RunUnprivileged(
        [&]() -> std::string {
            engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
            auto store = std::make_unique<PreferenceStore>();
            // Open succeeds because the values could be read. That they cannot be saved is told
            // separately through saveProblem.
            if (!store->Open(db)) return "a read-only store should still be read";
            if (store->GetInt("unlocked_level") != 130) return "the stored level was not read";
            if (store->saveProblem().find(c.problem) == std::string::npos)
                return "problem: " + store->saveProblem() + " / " + store->problemPath();
            store->SetInt("unlocked_level", 131);
            if (store->Save()) return "a save into a read-only folder succeeded";
            if (store->GetInt("unlocked_level") != 131) return "the value in memory was lost";
            // Possible because the process owns the folder, either from the start or through the
            // earlier chown. The folder comes first, and then the files, which may be read-only
            // themselves.
            fs::permissions(folder, fs::perms::owner_all);
            for (const auto& entry : fs::directory_iterator(folder))
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
            if (!store->Save()) return "the retry failed: " + store->saveProblem();
            // Closes the store and frees its lock, so that the value checked next comes from the
            // disk.
            store.reset();
            PreferenceStore reopened;
            reopened.Open(db);
            if (reopened.GetInt("unlocked_level") != 131) return "the retried save is not on disk";
            return "";
        },
        folder);
    // The check may have returned early with the folder still read-only, in which case an ordinary
    // user could not delete its contents afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
}

// The three flags stand in the order foldLog, filesReadOnly, dropIndex, and each case sets exactly
// one of them.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderTest,
                         ::testing::Values(ReadOnlyCase{"WithoutALog", true, false, false, "cannot be written"},
                                           ReadOnlyCase{"EveryFileReadOnly", false, true, false, "read-only"},
                                           ReadOnlyCase{"LogWithoutItsIndex", false, false, true, "cannot be opened"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps the variables that decide the data folder as they were before the test, so that neither
// the user's settings nor later tests are affected.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"WORDGAME_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may become invalid
            // once setenv changes the variable. A variable that was unset is kept as nullopt,
            // which is different from an empty one.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    // nullopt removes the variable, while an empty string sets it to empty; the cases below rely
    // on the difference.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, ResolvesInOrderFlagEnvXdgHome) {
    struct Case {
        std::optional<std::string> flag, env, xdg;
        std::string expected;
    };
    // The flag and the program's own variable name the folder itself, while the other two sources
    // get the program name added: /xdg becomes /xdg/wordgame. A relative XDG_DATA_HOME is passed
    // over, so "relative/xdg" leads to the folder under HOME.
    const Case cases[] = {
        {"/flag/dir", "/env/dir", "/xdg", "/flag/dir"},
        {std::nullopt, "/env/dir", "/xdg", "/env/dir"},
        {"", "", "/xdg", "/xdg/wordgame"},  // empty values count as unset
        {std::nullopt, std::nullopt, "relative/xdg", "/home/player/.local/share/wordgame"},
        {std::nullopt, std::nullopt, std::nullopt, "/home/player/.local/share/wordgame"},
    };
    Set("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Set("WORDGAME_DATA_DIR", c.env);
        Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::ResolveDataDir(c.flag, "wordgame"), fs::path(c.expected));
    }
    Set("OTHER_VAR", "/other");
    // The third argument names the variable to ask. The last case above has left WORDGAME_DATA_DIR
    // and XDG_DATA_HOME unset, so without it the result would be the folder under HOME.
    EXPECT_EQ(engine::ResolveDataDir(std::nullopt, "wordgame", "OTHER_VAR"), fs::path("/other"));
    // Removed by hand because SetUp recorded only the three usual variables.
    unsetenv("OTHER_VAR");
    // Letters become capitals, the hyphen becomes an underscore since shells do not accept it in a
    // variable name, and the digit stays.
    EXPECT_EQ(engine::DataDirEnvVar("word-game2"), "WORD_GAME2_DATA_DIR");
}

}  // namespace
