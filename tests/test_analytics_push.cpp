// Analytics events and their counters, the JSON-lines writer, the push
// client's start-up and log lines, and how the game scene wires them.
#include <gtest/gtest.h>

#include <atomic>
#ifndef __EMSCRIPTEN__
#include <httplib.h>
#endif

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/Analytics.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameRun.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "scenes/Scenes.h"
#include "services/PushNotificationController.h"

using namespace engine;
using Event = std::tuple<std::string, std::string, int32_t>;

namespace {

// Stands in for the real client and keeps the events in call order, so a test can compare the
// whole list at once: a missing, extra or reordered event all fail the same comparison.
class FakeAnalytics : public platform::AnalyticsClient {
public:
    std::vector<Event> events;
    // Counts the calls that switch collection on. Calls with false leave it unchanged, so a value
    // of 1 means it was switched on exactly once.
    int enabled = 0;
    void SetAnalyticsCollectionEnabled(bool on) override { enabled += on ? 1 : 0; }
    void LogEvent(std::string_view e, std::string_view p, int32_t v) override {
        // The views are copied into strings because the text they point at need not outlive the
        // call.
        events.emplace_back(std::string(e), std::string(p), v);
    }
};

// A fresh install with the fake installed.
struct FreshInstall {
    // Declared before the run, so it is destroyed after it: members go in reverse order, and the
    // installed pointer stays valid until the run has ended.
    FakeAnalytics analytics;
    // A run of its own: a fresh store, and the fake for as long as it lasts.
    GameRun run;
    // Installing happens in the constructor body, when both members already exist, so the fake is
    // set within the new run.
    FreshInstall() { Analytics::Install(&analytics); }
};

// Returns the lines without their line breaks. A file that can't be opened gives an empty list
// rather than an error, so callers check the size before indexing.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Each kind of event has its own counter, raised before it is sent: the first shop visit reports 1
// and the second 2, while settings and rewards count separately.
TEST(Analytics, EventsCarryTheirParameterAndCounter) {
    FreshInstall app;
    Analytics::LogGameShop();
    Analytics::LogGameShop();
    Analytics::LogGameSetting();
    Analytics::LogRewardAds();
    Analytics::LogRewardAds();
    Analytics::LogRewardAds();
    // With the level stored as 4, LogGameLevel reports 5, one more than the stored number, while
    // LogCurrentLevel reports the stored 4 itself.
    Prefs::SetCurrentLevel(4);
    // Choosing the same level twice from the map: the same value twice, as
    // it is the level's number and not a counter.
    Analytics::LogGameLevel();
    Analytics::LogGameLevel();
    Analytics::LogCurrentLevel();
    const std::vector<Event> expected = {
        {"Game_Shop", "How_Many_Time_Enter_In_Shop", 1},
        {"Game_Shop", "How_Many_Time_Enter_In_Shop", 2},
        {"Game_Setting", "How_Many_Time_Enter_In_Game_Setting", 1},
        {"Reward_Ads", "How_Many_Time_Watch_Reward_Ads", 1},
        {"Reward_Ads", "How_Many_Time_Watch_Reward_Ads", 2},
        {"Reward_Ads", "How_Many_Time_Watch_Reward_Ads", 3},
        {"GameLevel", "LevelNo", 5},
        {"GameLevel", "LevelNo", 5},
        {"Current_Level", "User_Current_Level", 4},
    };
    EXPECT_EQ(app.analytics.events, expected);
    // The counters are plain integer entries, kept for the next run.
    EXPECT_EQ(Preferences().GetInt("Shop"), 2);
    EXPECT_EQ(Preferences().GetInt("Setting"), 1);
    EXPECT_EQ(Preferences().GetInt("Reward Ads"), 3);
}

// The stored value is the starting point, so 41 becomes 42. At the largest int32_t the counter
// stays where it is, since one more would overflow; the event is still sent.
TEST(Analytics, CounterContinuesFromTheStoreAndStopsAtItsTop) {
    FreshInstall app;
    Preferences().SetInt("Shop", 41);
    Preferences().SetInt("Reward Ads", std::numeric_limits<int32_t>::max());
    Analytics::LogGameShop();
    Analytics::LogRewardAds();
    const std::vector<Event> expected = {
        {"Game_Shop", "How_Many_Time_Enter_In_Shop", 42},
        {"Reward_Ads", "How_Many_Time_Watch_Reward_Ads", std::numeric_limits<int32_t>::max()},
    };
    EXPECT_EQ(app.analytics.events, expected);
}

// The event is tied to time and not to OnComplete itself: nothing is logged 0.9 s after the call,
// and exactly one event is there at 1.1 s.
TEST(Analytics, LevelCompletionLogsTheLevelWhenTheScreenShows) {
    FreshInstall app;
    Prefs::SetCurrentLevel(3);
    Prefs::SetUnlockedLevel(3);
    TestDriver driver{scenes::RegisterAll};
    driver.Boot(scenes::kGame);
    MainController::instance->OnComplete();
    driver.Advance(0.9f);
    EXPECT_TRUE(app.analytics.events.empty());
    driver.Advance(0.2f);
    EXPECT_EQ(app.analytics.events, (std::vector<Event>{{"Current_Level", "User_Current_Level", 3}}));
}

TEST(JsonlAnalytics, WritesOneLinePerEventOnceCollectionIsOn) {
    // The process id keeps test processes that run side by side out of each other's files, and the
    // removal clears what an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::JsonlAnalytics writer;
    writer.Open(dir / "analytics.jsonl");
    writer.LogEvent("Game_Shop", "How_Many_Time_Enter_In_Shop", 1);  // waits for collection
    // Until collection is on, nothing may reach the disk, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(writer.file()));
    writer.SetAnalyticsCollectionEnabled(true);
    writer.LogEvent("Current_Level", "User_Current_Level", 7);
    // Two lines are expected although only one event was logged since collection came on: the
    // waiting one is written too, and ahead of the newer one.
    const auto lines = ReadLines(writer.file());
    ASSERT_EQ(lines.size(), 2u);
    // The ordered variant keeps the keys as they stand in the text. Plain nlohmann::json sorts
    // them, which would put "event" first and hide the written order.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first.begin().key(), "time");
    // The time differs on every run, so only its length is compared, 24 characters.
    EXPECT_EQ(first["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
    EXPECT_EQ(first["event"], "Game_Shop");
    EXPECT_EQ(first["parameter"], "How_Many_Time_Enter_In_Shop");
    EXPECT_EQ(first["value"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["value"], 7);

    // Once collection is off again, a further event leaves the file at two lines.
    writer.SetAnalyticsCollectionEnabled(false);
    writer.LogEvent("Game_Shop", "How_Many_Time_Enter_In_Shop", 2);
    EXPECT_EQ(ReadLines(writer.file()).size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(JsonlAnalytics, RotatesBeforeTheFilePassesItsLimit) {
    const auto dir = std::filesystem::temp_directory_path() / ("analytics-rot-" + std::to_string(::getpid()));
    const auto file = dir / "analytics.jsonl";
    // This length is used to fill the file to the byte. It holds for both events below because
    // their values, 1 and 2, have one digit each.
    const std::string line = platform::JsonlAnalytics::FormatLine("GameLevel", "LevelNo", 1);
    // The usual mebibyte, and a smaller limit given to Open.
    for (const uintmax_t limit : {platform::JsonlAnalytics::kRotateBytes, uintmax_t{4096}}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            // Both streams close at the end of this block, so their bytes are on disk before the
            // writer looks at the file size.
            std::ofstream old(file.string() + ".1");
            old << "older\n";
            std::ofstream out(file);
            out << std::string(limit - line.size(), 'x');  // exactly full with one more line
        }
        platform::JsonlAnalytics writer;
        // Leaving the limit out checks that the default of Open is kRotateBytes; the other pass
        // hands over 4096.
        if (limit == platform::JsonlAnalytics::kRotateBytes) writer.Open(file);
        else writer.Open(file, limit);
        writer.SetAnalyticsCollectionEnabled(true);
        writer.LogEvent("GameLevel", "LevelNo", 1);
        EXPECT_EQ(std::filesystem::file_size(file), limit);  // still fits
        writer.LogEvent("GameLevel", "LevelNo", 2);
        // The full file has taken the place of the older backup. Had that one survived, its size
        // would be the 6 bytes of "older" and a line break.
        EXPECT_EQ(std::filesystem::file_size(file.string() + ".1"), limit);
        // The event that no longer fitted is the only line of the new file, so rotation comes
        // before the write and loses nothing.
        const auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(lines[0])["value"], 2);
    }
    std::filesystem::remove_all(dir);
}

TEST(PushNotifications, LogsTokenAndMessagesButNeverTheToken) {
    FreshInstall app;
    platform::LocalPushClient client;
    PushNotificationController::Install(&client);
    // Created before the engine and outside its block, so the lines can still be searched after
    // the engine is gone.
    engine::LogCapture log;
    {
        engine::Engine engine;
        GameObject& object = engine.CreateObject("Push");
        object.AddComponent<PushNotificationController>();
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        EXPECT_EQ(app.analytics.enabled, 1);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Received Registery Token: "});

        // A line break in the sender's name would split the entry into two log lines. It is
        // written as '?', so one message stays one line.
        client.Deliver({.from = "sender-7\nforged line", .data = {{"body", "hello"}}});
        engine.Step(1.0f / 60);
        EXPECT_EQ(log.Lines().back(), "Received a new message from : sender-7?forged line");

        // The object is destroyed and a step run before the next message. Polling by hand then
        // gives the client its chance to deliver, and the log must stay at two lines.
        engine.Destroy(object);
        engine.Step(1.0f / 60);
        client.Deliver({.from = "after", .data = {}});
        client.Poll();
        EXPECT_EQ(log.Lines().size(), 2u);  // no listener left
    }
    // The length is asserted first so that the search runs with a real token; an empty string
    // would be found in every line.
    ASSERT_EQ(client.token().size(), 64u);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(client.token()), std::string::npos) << line;
}

TEST(OnlineServices, GameSceneStartsPushAndEverySceneFetchesTheRemoteConfiguration) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "serves the document from an HTTP server on a socket; the browser build has no HTTP client";
#else
    FreshInstall app;
    httplib::Server server;
    // Atomic because the handler runs on a server thread while the test thread reads the count.
    std::atomic<int> served{0};
    server.Get("/ads.json", [&served](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content(R"({"ba":"banner-1","ri":"rewarded-2"})", "application/json");
    });
    // Binding comes before the thread starts, so the port is known and bound before a scene asks
    // for it. Listening blocks, hence the thread of its own.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    engine::LogCapture log;
    TestDriver driver{scenes::RegisterAll};
    driver.Boot(scenes::kGame);  // the shipped configuration has no address
    driver.Frame(2);
    EXPECT_TRUE(log.Contains("no address is configured"));
    EXPECT_TRUE(log.Contains("Received Registery Token: "));
    EXPECT_EQ(app.analytics.enabled, 1);
    EXPECT_FALSE(Preferences().HasKey("ba"));

    // Only the address is changed on a copy of the current configuration. Scenes booted from here
    // on use it; the first boot has already shown that without an address "ba" stays unset.
    GameConfig config = ConfigController::Config();
    config.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(port) + "/ads.json";
    ConfigController::Install(config);
    // Every scene that shows dialogs fetches when it starts.
    int fetches = 0;
    for (const int scene : {scenes::kGame, scenes::kHome, scenes::kMap}) {
        // Removed before each boot, so finding the key again proves that this scene's fetch stored
        // it and not an earlier one.
        Preferences().DeleteKey("ba");
        driver.Boot(scene);
        // The reply comes over a real socket, while frames take no fixed real time. The short
        // sleep gives the server room, and 2000 passes bound the wait if no reply is ever stored.
        for (int i = 0; i < 2000 && !Preferences().HasKey("ba"); ++i) {
            driver.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Raising the expected count by one per scene catches a scene that fetches twice as well
        // as one that doesn't fetch.
        EXPECT_EQ(served.load(), ++fetches) << "scene " << scene;
        EXPECT_EQ(Preferences().GetString("ba"), "banner-1") << "scene " << scene;
    }
    EXPECT_EQ(Preferences().GetString("ri"), "rewarded-2");
    // A key the document doesn't contain is not created, which matches the 2 values named in the
    // log line.
    EXPECT_FALSE(Preferences().HasKey("ia"));
    EXPECT_TRUE(log.Contains("Remote configuration from http://127.0.0.1:" + std::to_string(port) + ": stored 2 values"));

    // stop() lets the listening call return, and only then can join() finish. A std::thread
    // destroyed while still joinable would end the whole test process.
    server.stop();
    serving.join();
#endif
}
