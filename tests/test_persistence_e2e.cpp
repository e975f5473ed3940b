// The built program stopped from outside at known moments: what the player
// saw happen is on disk after a kill, a termination signal stops it cleanly,
// a second copy on the same data folder is refused, a run whose progress
// could not be saved says so and fails, and a full disk at the start never
// costs the stored progress.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/PreferenceStore.h"
#include "game/rewards/CurrencyController.h"
#include "game/words/CalendarDate.h"

namespace fs = std::filesystem;
using engine::Preferences;
using engine::PreferenceStore;

namespace {

// The program running as a child process, its output read through a pipe.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(WORDGAME_BINARY));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(WORDGAME_BINARY, argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) Stop(SIGKILL);
        if (out_ >= 0) close(out_);
    }

    // Reads output until a line equal to `marker` arrives (true) or the
    // program ends or 60 s pass (false).
    bool WaitFor(const std::string& marker) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (output_.find(marker + "\n") != std::string::npos) return true;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return false;
    }

    // Sends the signal and returns the raw wait status.
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

    // Waits for the program to end by itself; the raw wait status.
    int Wait() { return Stop(0); }  // signal 0 sends nothing

    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string output_;
};

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wordgame-persist-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "data" / "prefs.sqlite"; }
    std::string Data() const { return (dir / "data").string(); }
    std::string Script(const std::string& text, const std::string& name = "script.txt") const {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // What the store file holds now, by key.
    std::map<std::string, std::string> Stored() const {
        std::string error;
        const auto entries = PreferenceStore::ReadFile(File(), error);
        EXPECT_TRUE(entries) << error;
        std::map<std::string, std::string> values;
        if (entries)
            for (const auto& e : *entries) values[e.key] = e.value;
        return values;
    }
    // The coin balance of the stored cipher text.
    static int32_t Coins(const std::map<std::string, std::string>& stored) {
        Preferences().ResetInMemory();
        if (stored.count("coins")) Preferences().SetString("coins", stored.at("coins"));
        const int32_t coins = CurrencyController::GetBalance();
        Preferences().ResetInMemory();
        return coins;
    }
    // The cells of the stored board progress ("1" shown, "0" hidden), all lines joined.
    static std::string Cells(const std::map<std::string, std::string>& stored) {
        const auto it = stored.find("level_progress");
        if (it == stored.end()) return "";
        return it->second.substr(it->second.find('|') + 1);
    }

    fs::path dir;
};

// Level 6 as the player counts it, all answers spelled; the program then
// says "solved" and stands still until it is stopped.
std::vector<std::string> SolveAndHold(const std::string& data, const std::string& script) {
    return {"--headless", "--quiet", "--level", "5", "--data-dir", data, "--script", script};
}

}  // namespace

TEST_F(PersistenceTest, KilledRightAfterSolvingALevelTheSolvedBoardIsOnDiskAndCompletes) {
    Child child(SolveAndHold(Data(), Script("solve\necho solved\nsleep 60\n")));
    ASSERT_TRUE(child.WaitFor("solved")) << child.output();
    ASSERT_TRUE(WIFSIGNALED(child.Stop(SIGKILL)));

    // Within the second before the level-complete screen: the next level
    // is not unlocked yet, and the solved board is what is stored.
    auto stored = Stored();
    EXPECT_EQ(stored["unlocked_level"], "5");
    EXPECT_EQ(stored["levelComplete"], "1");
    const std::string cells = Cells(stored);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.find('0'), std::string::npos) << cells;

    // The next start brings the solved board back and completes it.
    const auto again = testsupport::RunProgram("--headless --quiet --scene game --data-dir " + Data() +
                                               " --script " + Script("wait 2\nquit\n", "again.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    stored = Stored();
    EXPECT_EQ(stored["unlocked_level"], "6");
    EXPECT_EQ(stored.count("level_progress"), 0u);
}

TEST_F(PersistenceTest, KilledRightAfterSolvingTheDailyLevelTheDayIsKeptAndPaysNoMore) {
    // The runs' clock stands on 2025-06-15 at noon; the daily level opens from home.
    const int64_t dayNumber = words::CalendarDate{2025, 6, 15}.DayNumber();
    const std::string noon = std::to_string(dayNumber * 86400 + 43200), day = std::to_string(dayNumber);
    const std::string open = "wait 0.5\npress DailyButton\nwait 1.5\n";
    Child child({"--headless", "--quiet", "--wall-clock", noon, "--data-dir", Data(), "--script",
                 Script(open + "solve\necho solved\nsleep 60\n")});
    ASSERT_TRUE(child.WaitFor("solved")) << child.output();
    ASSERT_TRUE(WIFSIGNALED(child.Stop(SIGKILL)));

    // Within the second before the card: the day is solved and paid.
    auto stored = Stored();
    EXPECT_EQ(stored["daily_solved_days"], day);
    EXPECT_EQ(stored["daily_last_paid_day"], day);
    EXPECT_EQ(Coins(stored), 25);  // 10 to start with, 15 for the day
    EXPECT_EQ(stored.count("level_progress"), 0u);  // the numbered level's board is not touched

    // Played again that day, started by --daily on the same held clock: the
    // solved board completes (nothing is left to solve), nothing more is paid.
    const std::string replay = Script("wait 0.5\nsolve\nwait 2\nquit\n", "again.txt");
    const auto again = testsupport::RunProgram("--headless --quiet --daily --wall-clock " + noon + " --data-dir " +
                                               Data() + " --script " + replay);
    ASSERT_EQ(again.status, 0) << again.out;
    stored = Stored();
    EXPECT_EQ(stored["daily_solved_days"], day);
    EXPECT_EQ(Coins(stored), 25);
}

TEST_F(PersistenceTest, KilledRightAfterAPaidHintTheLetterAndThePaymentAreBothOnDisk) {
    ASSERT_TRUE(Preferences().Open(File()));
    Preferences().SetInt("current_level", 5);
    Preferences().SetInt("unlocked_level", 5);
    Preferences().SetInt("onetime", 1);  // the free bulbs are spent
    Preferences().SetInt("localBulbs", 0);
    Preferences().SetInt("localHands", 0);
    CurrencyController::SetBalance(20);
    ASSERT_TRUE(Preferences().Save());
    Preferences().ResetInMemory();

    Child child({"--headless", "--quiet", "--scene", "game", "--data-dir", Data(), "--script",
                 Script("wait 0.2\npress HintButton\necho hinted\nsleep 60\n")});
    ASSERT_TRUE(child.WaitFor("hinted")) << child.output();
    ASSERT_TRUE(WIFSIGNALED(child.Stop(SIGKILL)));

    const auto stored = Stored();
    EXPECT_EQ(Coins(stored), 17);  // the hint costs 3
    const std::string cells = Cells(stored);
    // One letter shown (a crossing cell shows in both its lines), the rest hidden.
    EXPECT_GE(std::count(cells.begin(), cells.end(), '1'), 1) << cells;
    EXPECT_LE(std::count(cells.begin(), cells.end(), '1'), 2) << cells;
    EXPECT_EQ(stored.at("numhint_used_5"), "1");
}

TEST_F(PersistenceTest, ATerminationSignalStopsTheRunWithEverythingSaved) {
    // Signalled while frames run and while the program stands still, and in
    // a window.
    std::vector<std::pair<std::string, bool>> cases = {{"wait 100000", false}, {"sleep 60", false}};
#ifdef WORDGAME_HAVE_SDL
    cases.push_back({"wait 100000", true});
#endif
    for (const auto& [hold, windowed] : cases) {
        fs::remove_all(dir / "data");
        auto args = SolveAndHold(Data(), Script("solve\necho solved\n" + hold + "\n"));
        if (windowed) {
            args[0] = "--video-driver";
            args.insert(args.begin() + 1, "offscreen");
        }
        Child child(args);
        ASSERT_TRUE(child.WaitFor("solved")) << child.output();
        const int status = child.Stop(SIGTERM);
        ASSERT_TRUE(WIFEXITED(status)) << hold;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << hold << child.output();
        const auto stored = Stored();
        const std::string cells = Cells(stored);
        EXPECT_TRUE(stored.at("unlocked_level") == "6" || (!cells.empty() && cells.find('0') == std::string::npos))
            << hold << " " << cells;
        EXPECT_EQ(stored.at("levelComplete"), "1") << hold;
    }
}

TEST_F(PersistenceTest, ASecondCopyOnTheSameDataFolderIsRefusedAndWritesNothing) {
    Child first({"--headless", "--quiet", "--level", "3", "--data-dir", Data(), "--script",
                 Script("echo ready\nsleep 60\n")});
    ASSERT_TRUE(first.WaitFor("ready")) << first.output();
    const auto before = Stored();

    const auto second = testsupport::RunProgram("--headless --frames 30 --level 9 --data-dir " + Data());
    EXPECT_EQ(second.status, 5) << second.out;
    EXPECT_NE(second.out.find("another copy of the game is running with the data folder " + Data()),
              std::string::npos)
        << second.out;
#ifdef WORDGAME_HAVE_SDL
    // A window shows the same on screen, then ends with the same status.
    const auto windowed = testsupport::RunProgram("--video-driver offscreen --frames 10 --data-dir " + Data());
    EXPECT_EQ(windowed.status, 5) << windowed.out;
#endif
    const auto reset = testsupport::RunProgram("prefs --reset --data-dir " + Data());
    EXPECT_EQ(reset.status, 5) << reset.out;
    EXPECT_EQ(Stored(), before);  // --level 9 and the reset changed nothing

    const int status = first.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM);
    EXPECT_EQ(testsupport::RunProgram("--headless --quiet --frames 5 --data-dir " + Data()).status, 0);
}

#ifdef WORDGAME_HAVE_SDL
// A script in a window whose start is refused (another copy holds the data
// folder, or a newer version saved the progress) ends at once with the
// status and the message, instead of waiting for a game that never begins.
TEST_F(PersistenceTest, AScriptInAWindowWhoseStartIsRefusedEndsAtOnceWithItsStatus) {
    Child first({"--headless", "--quiet", "--level", "3", "--data-dir", Data(), "--script",
                 Script("echo ready\nsleep 60\n")});
    ASSERT_TRUE(first.WaitFor("ready")) << first.output();
    const fs::path newer = dir / "newer";
    fs::create_directories(newer);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((newer / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value); PRAGMA user_version=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    struct Case {
        std::string data;
        int status;
        const char* message;
    };
    for (const Case& c : {Case{Data(), 5, "another copy of the game is running with the data folder"},
                          Case{newer.string(), 6, "was saved by a newer version of the game"}}) {
        Child run({"--video-driver", "offscreen", "--data-dir", c.data, "--script",
                   Script("echo played\nquit\n", "refused.txt")});
        EXPECT_FALSE(run.WaitFor("played"));  // false: it ended (or hung for a minute)
        const int status = run.Stop(SIGKILL);
        ASSERT_TRUE(WIFEXITED(status)) << c.message << ": " << run.output();
        EXPECT_EQ(WEXITSTATUS(status), c.status) << run.output();
        EXPECT_NE(run.output().find(c.message), std::string::npos) << run.output();
    }
    first.Stop(SIGTERM);
}
#endif

// What a running copy locks is the data folder it keeps open: deleting the
// files in it that are not the store (as a tidy-up would) lets no second
// copy in.
TEST_F(PersistenceTest, TidyingUpTheDataFolderLetsNoSecondCopyIn) {
    Child first({"--headless", "--quiet", "--level", "3", "--data-dir", Data(), "--script",
                 Script("echo ready\nsleep 60\n")});
    ASSERT_TRUE(first.WaitFor("ready")) << first.output();
    std::ofstream(File().string() + ".lock") << "";  // as an older version left it
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (!entry.path().filename().string().starts_with("prefs.sqlite") ||
            entry.path().extension() == ".lock")
            fs::remove(entry.path());
    const auto second = testsupport::RunProgram("--headless --frames 30 --level 9 --data-dir " + Data());
    EXPECT_EQ(second.status, 5) << second.out;
    EXPECT_EQ(Stored().at("current_level"), "3");
    first.Stop(SIGTERM);
}

TEST_F(PersistenceTest, AHeadlessRunWhoseProgressCannotBeSavedFails) {
    std::ofstream(dir / "in-the-way") << "a file where the data folder should be";
    const auto run = testsupport::RunProgram("--headless --quiet --level 2 --frames 30 --data-dir " +
                                             (dir / "in-the-way" / "data").string());
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("progress could not be saved: a file is in the way of the folder"), std::string::npos)
        << run.out;
}

// A disk of its own, small enough to fill: a tmpfs mounted for the test
// (which needs root, as CI has).
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") != 0) error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (error_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
    }
    // Why it could not be mounted; empty when it is.
    const std::string& error() const { return error_; }
    // Writes a file until the disk is full.
    void Fill(const fs::path& file) const {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(64 * 1024, 'x');
        for (size_t size = block.size(); fd >= 0 && size > 0; size /= 2)
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        if (fd >= 0) ::close(fd);
    }

private:
    fs::path at_;
    std::string error_;
};

// Level 15 is stored on a disk that is full when the game starts: the game
// cannot read the store and plays on in memory under the notice, never
// writing over it; once there is room again it reads the store and goes
// on from level 15.
TEST_F(PersistenceTest, AFullDiskAtTheStartNeverCostsTheStoredProgress) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk (tmpfs) needs root";
    SmallDisk disk(dir / "disk");
    if (!disk.error().empty()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const fs::path data = dir / "disk" / "data";
    const auto made = testsupport::RunProgram("--headless --quiet --level 14 --frames 5 --data-dir " + data.string());
    ASSERT_EQ(made.status, 0) << made.out;
    const fs::path store = data / "prefs.sqlite";
    // The program keeps the store's log beside it, so a full disk does not
    // keep it from being read. A store without its log (copied alone, or
    // one whose log a plain SQLite connection folded in at its close) needs
    // a new log made before it can be read: that is the store a full disk
    // keeps unread.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &plain), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(plain, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);
    ASSERT_FALSE(fs::exists(store.string() + "-wal"));
    // A copy of it is read when the file itself cannot be opened; here the
    // temporary folder is on the full disk too.
    const fs::path temp = dir / "disk" / "tmp";
    fs::create_directories(temp);
    struct RestoreTemp {
        const char* was = std::getenv("TMPDIR");
        std::string saved = was ? was : "";
        ~RestoreTemp() { was ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR"); }
    } restoreTemp;
    ::setenv("TMPDIR", temp.c_str(), 1);
    disk.Fill(dir / "disk" / "filler");
    ASSERT_EQ(fs::space(dir / "disk").available, 0u);

    // Frames run in real time, so that saving (and reading) is retried.
    std::string script = "wait 0.2\necho started\n";
    for (int i = 0; i < 30; ++i) script += "wait 0.05\nsleep 0.1\n";
    script += "expect-pref current_level 14\necho carried\nquit\n";
    Child child({"--headless", "--level", "2", "--data-dir", data.string(), "--script", Script(script)});
    ASSERT_TRUE(child.WaitFor("started")) << child.output();
    EXPECT_NE(child.output().find("the file is left as it is"), std::string::npos) << child.output();
    fs::remove(dir / "disk" / "filler");
    EXPECT_TRUE(child.WaitFor("carried")) << child.output();
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << child.output();  // the first frames were not saved
    EXPECT_NE(child.output().find("play goes on from it"), std::string::npos) << child.output();

    std::string error;
    const auto entries = PreferenceStore::ReadFile(store, error);
    ASSERT_TRUE(entries) << error;
    std::map<std::string, std::string> stored;
    for (const auto& e : *entries) stored[e.key] = e.value;
    EXPECT_EQ(stored["current_level"], "14");
    EXPECT_EQ(stored["unlocked_level"], "14");
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("prefs.sqlite."), std::string::npos) << entry.path();
}
