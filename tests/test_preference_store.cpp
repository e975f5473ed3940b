#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void TearDown() override { engine::WallClock::SetOverride(std::nullopt); }
    fs::path DbPath() const { return dir_.path() / "nested" / "dir" / "prefs.db"; }
    TempDir dir_;
};

TEST(PreferenceStoreMemory, TypeMismatchAndMissingKeysReadAsDefault) {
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
    const std::string withNul("a\0b", 3);
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));  // creates the missing directories
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetString("empty", "");
        store.SetString("unicode", "h\xC3\xA9llo \xF0\x9F\x98\x80|x");
        store.SetString("nul", withNul);
        store.SetInt("retyped", 1);
        ASSERT_TRUE(store.Save());
        store.SetString("retyped", "text now");
        ASSERT_TRUE(store.Save());
        store.SetInt("unsaved", 9);
        store.SetInt("min", 0);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(store.GetString("unicode"), "h\xC3\xA9llo \xF0\x9F\x98\x80|x");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("retyped"), "text now");
    EXPECT_EQ(store.GetInt("retyped", -1), -1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, DeletesSurviveReopen) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        EXPECT_EQ(store.Entries().size(), 2u);
        EXPECT_FALSE(store.HasKey("b"));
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
    constexpr int kKeys = 200;
    constexpr int kSavesBeforeKill[] = {3, 11, 17, 29, 41, 53, 67, 83};
    for (const int savesBeforeKill : kSavesBeforeKill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PreferenceStore store;
            if (!store.Open(DbPath())) _exit(2);
            for (int32_t i = 1;; ++i) {
                for (int k = 0; k < kKeys; ++k) {
                    store.SetInt("int_" + std::to_string(k), i);
                    store.SetString("text_" + std::to_string(k), "iteration " + std::to_string(i));
                }
                if (!store.Save()) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        int32_t lastSaved = 0;
        int32_t value = 0;
        while (lastSaved < savesBeforeKill && read(fds[0], &value, sizeof value) == sizeof value)
            lastSaved = value;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastSaved = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped early with " << WEXITSTATUS(status);
        ASSERT_GE(lastSaved, savesBeforeKill);

        engine::LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(BrokenFiles(DbPath().parent_path()).empty());
        const int32_t saved = store.GetInt("int_0", -1);
        EXPECT_TRUE(saved == lastSaved || saved == lastSaved + 1)
            << "saved " << saved << ", last reported " << lastSaved;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(store.GetInt("int_" + std::to_string(k), -1), saved) << "key " << k;
            ASSERT_EQ(store.GetString("text_" + std::to_string(k)),
                      "iteration " + std::to_string(saved));
        }
    }
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class UnreadableDatabaseTest : public PreferenceStoreTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDatabaseTest, IsSetAsideAndTheStoreStartsFresh) {
    const fs::path db = DbPath();
    fs::create_directories(db.parent_path());
    GetParam().make(db);
    const std::string original = ReadFile(db);
    ASSERT_FALSE(original.empty());
    engine::WallClock::SetOverride(1709618828.25);  // 2024-03-05 06:07:08

    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(db));
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_TRUE(store.Entries().empty());

    const fs::path aside = db.string() + ".broken-20240305-060708";
    EXPECT_TRUE(ReadFile(aside) == original) << "set-aside copy differs from " << db;
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(db.string() + " "), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside.string()), std::string::npos) << log.Errors()[0];

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(db));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(BrokenFiles(db.parent_path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDatabaseTest,
    ::testing::Values(
        UnreadableCase{"GarbageBytes",
                       [](const fs::path& p) {
                           std::string bytes;
                           while (bytes.size() < 4096) bytes += "this is not a database\n";
                           WriteFile(p, bytes);
                       }},
        UnreadableCase{"NewerSchemaVersion",
                       [](const fs::path& p) {
                           RunSql(p,
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
                                  "INSERT INTO prefs VALUES ('coins', 'int', 5);"
                                  "PRAGMA user_version = 2;");
                       }},
        UnreadableCase{"ForeignDatabase",
                       [](const fs::path& p) { RunSql(p, "CREATE TABLE other (x);"); }},
        UnreadableCase{"WrongColumns",
                       [](const fs::path& p) {
                           RunSql(p, "CREATE TABLE prefs (a, b); PRAGMA user_version = 1;");
                       }},
        UnreadableCase{"UnknownEntryType",
                       [](const fs::path& p) {
                           RunSql(p,
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
                                  "INSERT INTO prefs VALUES ('k', 'blob', x'00');"
                                  "PRAGMA user_version = 1;");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, SetAsideNamesGetACounterWhenTaken) {
    const fs::path db = DbPath();
    fs::create_directories(db.parent_path());
    engine::WallClock::SetOverride(1709618828.0);
    engine::LogCapture log;
    for (const char* expected : {".broken-20240305-060708", ".broken-20240305-060708.1",
                                 ".broken-20240305-060708.2"}) {
        WriteFile(db, std::string(600, 'x') + expected);
        PreferenceStore store;
        ASSERT_TRUE(store.Open(db));
        EXPECT_TRUE(ReadFile(db.string() + expected) == std::string(600, 'x') + expected) << expected;
    }
    EXPECT_EQ(log.Errors().size(), 3u);
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"WORDGAME_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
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
    const Case cases[] = {
        {"/flag/dir", "/env/dir", "/xdg", "/flag/dir"},
        {std::nullopt, "/env/dir", "/xdg", "/env/dir"},
        {"", "", "/xdg", "/xdg/wordgame"},  // empty values count as unset
        {std::nullopt, std::nullopt, "relative/xdg", "/home/player/.local/share/wordgame"},
        {std::nullopt, std::nullopt, std::nullopt, "/home/player/.local/share/wordgame"},
    };
    Set("HOME", "/home/player");
    for (const auto& c : cases) {
        Set("WORDGAME_DATA_DIR", c.env);
        Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::ResolveDataDir(c.flag, "wordgame"), fs::path(c.expected));
    }
    Set("OTHER_VAR", "/other");
    EXPECT_EQ(engine::ResolveDataDir(std::nullopt, "wordgame", "OTHER_VAR"), fs::path("/other"));
    unsetenv("OTHER_VAR");
    EXPECT_EQ(engine::DataDirEnvVar("word-game2"), "WORD_GAME2_DATA_DIR");
}

}  // namespace
