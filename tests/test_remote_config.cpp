// The remote configuration fetch against a local server: which documents
// are stored and which leave the earlier values, the body cap, a server
// that never answers, redirects, and that TLS verification is on.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Workers.h"
#include "game/flow/GameRun.h"
#include "platform/HttpClient.h"
#include "services/GTil.h"

using namespace std::chrono_literals;

namespace {

// Serves the test documents on 127.0.0.1 from a thread of its own.
class DocumentServer {
public:
    // Takes the server by pointer so a TLS server can stand in for the plain one, since both serve
    // the same routes. The routes are registered before the listening thread starts, so no request
    // can meet a half-filled table.
    explicit DocumentServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        httplib::Server& s = *server_;
        // The handler keeps its own copies of the body and the status, because it runs later on
        // the server's threads, when the arguments of this call are gone. It must not capture them
        // by reference.
        auto serve = [&s](const std::string& path, std::string body, int status = 200) {
            s.Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "application/json");
            });
        };
        // "xx" is not among the expected members. It is there to show that an unknown name is left
        // out of the store.
        serve("/full", R"({"ba":"b-1","ia":"i-1","ra":"r-1","bi":"b-2","ii":"i-2","ri":"r-2","xx":"ignored"})");
        serve("/only-ra", R"({"ra":"r-new"})");
        // Plain values that are not strings are stored as text: 42 becomes "42", 2.5 stays "2.5"
        // and true becomes "true".
        serve("/ba-number", R"({"ba": 42, "ia": 2.5, "ra": true})");
        serve("/nested", R"({"ba": {"k": 1}, "ia": [1], "ra": null, "bi": "b-ok"})");
        serve("/empty", "");
        serve("/invalid", R"({"ba": "b-1",)");
        serve("/array", R"(["ba", "ia"])");
        serve("/server-error", R"({"ba":"b-err"})", 500);
        // The numbers beyond a double sit in three places: directly in "ba", inside an array in
        // "ra" and as a negative in "bi". Those three keep their old values, while "ia" and "ii"
        // in the same document are still stored.
        serve("/ba-overflow", R"({"ba": 1e999, "ia": "i-ok", "ra": [1e999], "bi": -1e999, "ii": 2.5})");
        // A valid object, so only its size can be the reason it is refused.
        serve("/huge", R"({"ba":"b-huge","pad":")" + std::string(5 * 1024 * 1024, 'x') + R"("})");
        // The filler is the cap less the length of the document with an empty pad, so the body is
        // exactly as long as the cap and must be accepted. The frame is 23 bytes, so a cap of
        // 65536 leaves 65513 bytes of filler. Changing the frame means changing it in all the
        // literals here.
        serve("/at-cap", R"({"ba":"b-cap","pad":")" +
                             std::string(GTil::kMaxBodyBytes - std::string(R"({"ba":"b-cap","pad":""})").size(), 'x') +
                             R"("})");
        // No length announced: the cap must stop the body as it streams in.
        s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Called again and again with the number of bytes sent so far. The first call opens
            // the object, later ones add 64 KiB of filler, and past 5 MiB the stream is ended. The
            // string is never closed, since the client should give up long before the end. A
            // failed write returns false, which stops the provider.
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                const std::string piece = offset == 0 ? R"({"ba":"b-huge","pad":")" : std::string(64 * 1024, 'x');
                return offset > 5 * 1024 * 1024 ? (sink.done(), true) : sink.write(piece.data(), piece.size());
            });
        });
        // A path ending in N takes N + 1 redirects to reach the document: /hop/2 goes to /hop/1,
        // /hop/0 and then /only-ra, which makes three, and /hop/3 makes four.
        s.Get("/hop/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left == 0 ? "/only-ra" : "/hop/" + std::to_string(left - 1));
        });
        // The name ends in .invalid, which is reserved and does not resolve, so no real host is
        // contacted even if the redirect were followed. The tests that check the reason tell a
        // refused redirect from a failed lookup.
        s.Get("/to-remote", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://example.invalid/full");
        });
        // Binding happens here and not on the thread, so the port is known before the constructor
        // returns and a test can build its addresses at once. Connections made before the thread
        // gets going wait in the socket's queue.
        port_ = s.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([&s] { s.listen_after_bind(); });
    }
    ~DocumentServer() {
        // Stopping comes first because it makes the listening call return; joining before that
        // would wait forever. The join must happen before the members go, as destroying a thread
        // that is still joinable ends the program.
        server_->stop();
        thread_.join();
    }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// Accepts connections (the kernel does) and never says a word.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still zero, so the kernel picks a free one. getsockname below
        // reads back which one it was.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The backlog lets the kernel complete the handshake although accept is never called. A
        // client therefore connects and sends its request, then waits for an answer until its own
        // time limit.
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        // The address holds the port in network byte order, while the URL needs it in the
        // machine's own.
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/full"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An empty component, needed because a routine is started on a component. Destroying its object is
// how a test ends the routine early.
class Host : public engine::Component {};

using Entries = std::map<std::string, std::string>;

Entries StoredEntries() {
    Entries out;
    for (const char* name : GTil::kMembers)
        out[name] = engine::Preferences().HasKey(name) ? engine::Preferences().GetString(name) : "<none>";
    return out;
}

// Every key starts with a value of its own, so a comparison shows which key was overwritten, kept
// or mixed up with another.
const Entries kOld = {{"ba", "old-ba"}, {"ia", "old-ia"}, {"ra", "old-ra"},
                      {"bi", "old-bi"}, {"ii", "old-ii"}, {"ri", "old-ri"}};

// One engine with a host for the routine, on a store seeded with the old values. The host is a
// plain pointer into the engine's objects and must not be used after its object is destroyed.
struct Fetch {
    engine::Engine engine;
    Host* host = nullptr;

    Fetch() {
        // The store is shared by the whole process, so seeding it here also overwrites what an
        // earlier case left under these six names. Other names are not cleared.
        for (const auto& [key, value] : kOld) engine::Preferences().SetString(key, value);
        host = &engine.CreateObject("Host").AddComponent<Host>();
    }
    // Runs frames until the fetch routine has ended; false if it is still
    // running after `limit` of wall time.
    bool Run(const std::string& url, double timeoutSeconds = 5, std::chrono::milliseconds limit = 20s) {
        host->StartRoutine(GTil::PushInfo(url, timeoutSeconds));
        return RunFrames(limit);
    }
    // The limit is measured on the real clock, not in game time, because the transfer runs in real
    // time whatever step the engine is given.
    bool RunFrames(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (engine.runningRoutines() > 0 && std::chrono::steady_clock::now() < until) {
            engine.Step(1.0f / 60);
            // The short sleep leaves the transfer time to progress between frames instead of
            // spinning through them.
            std::this_thread::sleep_for(2ms);
        }
        // Asks the engine again rather than reporting how the loop ended, so a routine that
        // finishes in the last frame before the limit still counts as ended.
        return engine.runningRoutines() == 0;
    }
};

// The expected store after a partial update: the old values with the named ones replaced. With
// "ra" given as "r-new", the other five members stay at their old values.
Entries With(std::initializer_list<std::pair<const std::string, std::string>> changes) {
    Entries e = kOld;
    for (const auto& [k, v] : changes) e[k] = v;
    return e;
}

}  // namespace

TEST(RemoteConfig, StoresWhatEachDocumentAllows) {
    DocumentServer server;
    struct Case {
        const char* path;
        Entries expected;
    };
    const Case cases[] = {
        {"/full", {{"ba", "b-1"}, {"ia", "i-1"}, {"ra", "r-1"}, {"bi", "b-2"}, {"ii", "i-2"}, {"ri", "r-2"}}},
        {"/only-ra", With({{"ra", "r-new"}})},
        {"/ba-number", With({{"ba", "42"}, {"ia", "2.5"}, {"ra", "true"}})},
        // Objects, arrays and null are not plain values: skipped, the rest kept.
        {"/nested", With({{"bi", "b-ok"}})},
        {"/empty", kOld},
        {"/invalid", kOld},
        {"/array", kOld},
        {"/server-error", kOld},
        // A number too large for a double skips its member alone.
        {"/ba-overflow", With({{"ia", "i-ok"}, {"ii", "2.5"}})},
        {"/huge", kOld},
        {"/huge-chunked", kOld},
        {"/at-cap", With({{"ba", "b-cap"}})},
        {"/missing", kOld},  // 404
        {"/hop/0", With({{"ra", "r-new"}})},  // one redirect
        {"/hop/2", With({{"ra", "r-new"}})},  // three, the most followed
        {"/hop/3", kOld},                     // one too many
        {"/to-remote", kOld},       // a redirect to plain http off this machine
    };
    for (const Case& c : cases) {
        // A new one for each case puts the old values back, so what one document stored cannot
        // make the next case pass.
        Fetch fetch;
        ASSERT_TRUE(fetch.Run(server.Url(c.path))) << c.path;
        EXPECT_EQ(StoredEntries(), c.expected) << c.path;
        EXPECT_FALSE(engine::Preferences().HasKey("xx")) << c.path;
    }
}

// What a document stores and what the log says of each member left out.
TEST(RemoteConfig, EachMemberLeftOutAndEachDocumentRefusedIsToldTruly) {
    // One document, the number of members it should store, and the log lines it should cause, in
    // order. An empty list means that nothing may be logged.
    struct Case {
        std::string body;
        int stored;
        std::vector<std::string> lines;  // the log, line by line (parts of each)
    };
    // Nine members out of range, n0 to n8, and then a good "ba". The ninth goes over the limit of
    // eight, so the document is refused as a whole and "ba" is not stored either.
    std::string many = "{";
    for (int i = 0; i < 9; ++i) many += "\"n" + std::to_string(i) + "\": 1e999, ";
    many += "\"ba\": \"b\"}";
    const Case cases[] = {
        {R"({"ba": 1e999})", 0, {"\"ba\" holds a number out of range (1e999); skipped"}},
        {R"({"ba": 1e999, "ia": "i", "ra": -2e400, "x": 1e999})", 1,
         {"\"ba\" holds a number out of range (1e999)", "\"ra\" holds a number out of range (-2e400)"}},
        {"{\"ba\": 1" + std::string(400, '0') + "}", 0, {"\"ba\" holds a number out of range (100000000000000000000000...)"}},
        {R"({"ba": {"deep": [1e999]}, "ia": 7})", 1, {"\"ba\" is not a plain value"}},
        {R"({"ba": null, "ia": 1e999})", 0, {"\"ba\" is not a plain value", "\"ia\" holds a number out of range"}},
        {R"({"ba": 1e999, "ba": "later"})", 1, {}},  // the last of a name wins, as in any JSON reader
        {R"([1e999])", 0, {"not a JSON object"}},
        {R"({"ba": 1e999,)", 0, {"not valid JSON (at line 1, column 14)"}},
        {"{\n  \"ba\": \"s3cret\" x}", 0, {"not valid JSON (at line 2, column 18)"}},
        {many, 0, {"more than 8 numbers out of range; nothing is stored"}},
        {"\xEF\xBB\xBF{\"ba\": 1e999, \"ia\": \"i\"}", 1, {"\"ba\" holds a number out of range"}},
    };
    for (const Case& c : cases) {
        GameRun run;  // each case from a fresh store
        engine::LogCapture log;
        EXPECT_EQ(GTil::StoreDocument(c.body), c.stored) << c.body;
        // The store began empty, so its size must equal the returned count. This would catch a
        // member written under an unexpected name.
        EXPECT_EQ(engine::Preferences().Entries().size(), static_cast<size_t>(c.stored)) << c.body;
        // Stops the test when the counts differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(log.Lines().size(), c.lines.size()) << c.body;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_NE(log.Lines()[i].find(c.lines[i]), std::string::npos) << c.body << ": " << log.Lines()[i];
            // One malformed document holds this text as a value. The log should give the position
            // of the error without quoting the document.
            EXPECT_EQ(log.Lines()[i].find("s3cret"), std::string::npos) << log.Lines()[i];
        }
    }
    // Looks at what the last case left behind: the document that starts with a byte order mark is
    // still read, and its "ia" is stored.
    EXPECT_EQ(engine::Preferences().GetString("ia"), "i");
}

// Every fetch that stores nothing says why in one line, naming the server
// but nothing of the address that may carry a key.
TEST(RemoteConfig, EveryRefusalAndFailureIsLoggedInOneLineWithoutTheAddressesKeys) {
    DocumentServer server;
    SilentServer silent;
    const std::string secret = "user:s3cret@";
    // Puts a user and password right after the "://" and a key in the query, the two places where
    // an address carries secrets.
    auto withKey = [&](std::string url) {
        url.insert(url.find("://") + 3, secret);
        return url + "?key=s3cret";
    };
    struct Case {
        std::string url;
        const char* line;
    };
    const Case cases[] = {
        {"file:///etc/passwd?key=s3cret", "from file://: not fetched (only https addresses are fetched)"},
        {"ftp://" + secret + "config.example/ads.json", "from ftp://config.example: not fetched (only https"},
        {"http://" + secret + "config.example/ads.json?key=s3cret",
         "from http://config.example: not fetched (plain http is only fetched from this machine"},
        {withKey(silent.Url()), "timed out"},
        {withKey(server.Url("/server-error")), "not fetched (HTTP status 500)"},
        {withKey(server.Url("/huge")), "not fetched (the body is longer than 65536 bytes)"},
        {withKey(server.Url("/hop/3")), "not fetched (more than 3 redirects)"},
        {withKey(server.Url("/to-remote")), "not fetched (plain http is only fetched from this machine"},
        {withKey(server.Url("/missing")), "not fetched (HTTP status 404)"},
        {withKey(server.Url("/empty")), ": the document is empty; the stored values are kept"},
        {withKey(server.Url("/invalid")), "the document is not valid JSON"},
        {withKey(server.Url("/array")), "the document is not a JSON object"},
    };
    for (const Case& c : cases) {
        Fetch fetch;
        engine::LogCapture log;
        // Half a second keeps the silent server's case short; the local server answers well within
        // it.
        ASSERT_TRUE(fetch.Run(c.url, 0.5)) << c.url;
        EXPECT_EQ(StoredEntries(), kOld) << c.url;
        std::vector<std::string> lines;
        // Other parts of the engine may log as well, so only the fetch's own lines are counted.
        for (const std::string& line : log.Lines())
            if (line.find("Remote configuration") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.url.find("/invalid") != std::string::npos || c.url.find("/array") != std::string::npos
                                    ? 2u  // the document's own line, then the fetch's count
                                    : 1u)
            << c.url;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << c.url << ": " << lines[0];
        // Searches the whole log, not just the filtered lines, so a secret written by some other
        // part is caught too.
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }
    // The scheme, host and port stay; the user, path, query and fragment are dropped.
    EXPECT_EQ(GTil::AddressForLog("https://a:b@config.example:8443/x/y?k=v#f"), "https://config.example:8443");
    EXPECT_EQ(GTil::AddressForLog("not an address"), "(not an address)");
}

TEST(RemoteConfig, ProxyOfTheEnvironmentIsNotUsedForThisMachine) {
    DocumentServer server;
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);  // nothing listens there
    Fetch fetch;
    // The result is kept and asserted after the variable is removed. A failing ASSERT leaves the
    // test at once and would otherwise leave the proxy set for the tests that follow.
    const bool ended = fetch.Run(server.Url("/only-ra"));
    ::unsetenv("http_proxy");
    ASSERT_TRUE(ended);
    EXPECT_EQ(StoredEntries(), With({{"ra", "r-new"}}));
}

TEST(RemoteConfig, FailedFetchesSayWhy) {
    DocumentServer server;
    SilentServer silent;
    struct Case {
        std::string url;
        // A part of the error text. "imed out" lacks its first letter so that it matches with
        // either a capital or a small one.
        const char* reason;
    };
    const Case cases[] = {
        {server.Url("/huge"), "longer than 65536 bytes"},
        {server.Url("/huge-chunked"), "longer than 65536 bytes"},
        {server.Url("/hop/3"), "more than 3 redirects"},
        {server.Url("/to-remote"), "use https"},
        {server.Url("/server-error"), "HTTP status 500"},
        {silent.Url(), "imed out"},
    };
    for (const Case& c : cases) {
        // Asks the HTTP client directly, without a routine or the store, because the error text is
        // under test here.
        auto request = platform::Http().Get({.url = c.url, .totalTimeout = 300ms});
        // Up to 5000 waits of 2 ms give at least ten seconds, far beyond the 300 ms limit, so a
        // request that never ends fails the assertion below instead of hanging the test.
        for (int i = 0; i < 5000 && !request->done(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(request->done()) << c.url;
        EXPECT_FALSE(request->result().ok) << c.url;
        // Bytes received before a transfer was cut off, or sent along with an error status, are
        // not handed on.
        EXPECT_TRUE(request->result().body.empty()) << c.url;
        EXPECT_NE(request->result().error.find(c.reason), std::string::npos) << c.url << ": " << request->result().error;
    }
}

TEST(RemoteConfig, ServerThatNeverAnswersIsGivenUpWithoutHoldingFrames) {
    SilentServer silent;
    Fetch fetch;
    // Started by hand rather than through Run, which would step frames until the routine ended and
    // hide whether they went on in the meantime.
    fetch.host->StartRoutine(GTil::PushInfo(silent.Url(), 0.5));
    // Frames go on while the request waits.
    for (int i = 0; i < 10; ++i) fetch.engine.Step(1.0f / 60);
    EXPECT_EQ(fetch.engine.frameCount(), 10);
    EXPECT_EQ(fetch.engine.runningRoutines(), 1u);
    ASSERT_TRUE(fetch.RunFrames(10s));  // the time limit ends it
    EXPECT_EQ(StoredEntries(), kOld);
}

TEST(RemoteConfig, DestroyingTheHostCancelsTheRequest) {
    SilentServer silent;
    Fetch fetch;
    // The limit of 60 s is far longer than the test allows, so the routine cannot be ending
    // through a timeout.
    fetch.host->StartRoutine(GTil::PushInfo(silent.Url(), 60));
    fetch.engine.Step(1.0f / 60);
    ASSERT_EQ(fetch.engine.runningRoutines(), 1u);
    // The clock starts before Destroy, so any waiting done in there counts as well.
    const auto start = std::chrono::steady_clock::now();
    fetch.engine.Destroy(fetch.host->gameObject());
    fetch.engine.Step(1.0f / 60);
    EXPECT_EQ(fetch.engine.runningRoutines(), 0u);
    // Well under the 60 s limit: the transfer noticed the cancel.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(StoredEntries(), kOld);
}

TEST(RemoteConfig, LeavingTheSceneDuringAStalledFetchWaitsForNothing) {
    SilentServer silent;
    GameRun run;  // a fresh store
    engine::Engine engine;
    const std::string url = silent.Url();
    // The scene keeps its own copy of the address, because this function runs when the scene is
    // loaded and not here.
    engine.RegisterScene(2, "game", [url](engine::Engine& e) {
        e.CreateObject("Host").AddComponent<Host>().StartRoutine(GTil::PushInfo(url, 60));
    });
    engine.RegisterScene(0, "home", [](engine::Engine& e) { e.CreateObject("Home"); });
    engine.LoadScene(2);
    engine.Step(1.0f / 60);
    ASSERT_EQ(engine.runningRoutines(), 1u);

    // The counters run on for the whole process, so the checks below compare differences.
    // Transfers abandoned by earlier tests then do not matter.
    const platform::AbandonedTransfers before = platform::AbandonedSoFar();
    engine.LoadScene(0);
    // The clock covers the frame after the scene change was asked for. The time is recorded with
    // the test's results and not asserted, so a slow machine does not fail the test.
    const auto start = std::chrono::steady_clock::now();
    engine.Step(1.0f / 60);
    ::testing::Test::RecordProperty(
        "leaving_frame_us",
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                             .count()));
    EXPECT_EQ(engine.runningRoutines(), 0u);
    // The request went with the scene while its transfer still ran, and the
    // transfer was left to its worker: the main thread waited for nothing.
    EXPECT_EQ(platform::AbandonedSoFar().handedOff - before.handedOff, 1);
    // The worker finishes the abandoned transfer in its own time. Without this wait the count read
    // next could still be the old one.
    engine::Workers().WaitIdle();
    EXPECT_EQ(platform::AbandonedSoFar().finished - before.finished, 1);
    // The store started empty, so a key here would mean that the abandoned fetch had still written
    // to it.
    EXPECT_EQ(engine::Preferences().HasKey("ba"), false);
}

TEST(RemoteConfig, OnlyHttpsLeavesTheMachine) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    // The plain http addresses that pass all name this machine. 127.0.0.1.example merely begins
    // like the loopback address and is another host, so comparing prefixes would be wrong. The
    // scheme is matched without regard to case.
    const Case cases[] = {
        {"https://config.example/ads.json", true},
        {"http://127.0.0.1:8080/ads.json", true},
        {"http://localhost/ads.json", true},
        {"http://[::1]:80/ads.json", true},
        {"HTTPS://CONFIG.EXAMPLE/ads.json", true},
        {"http://config.example/ads.json", false},
        {"http://127.0.0.1.example/ads.json", false},
        {"ftp://config.example/ads.json", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(platform::IsFetchableUrl(c.url, why), c.fetchable) << c.url << ": " << why;
    }
    // A refused address fails at once, without a transfer.
    auto request = platform::Http().Get({.url = "http://config.example/ads.json"});
    for (int i = 0; i < 500 && !request->done(); ++i) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->result().ok);
    EXPECT_NE(request->result().error.find("https"), std::string::npos);
}

TEST(RemoteConfig, TlsPeerAndHostVerificationAreAlwaysOn) {
    // The settings for a request with nothing filled in, so these are what a caller gets without
    // asking.
    const platform::CurlTransferSettings s = platform::TransferSettingsFor({});
    EXPECT_EQ(s.verifyPeer, 1);
    // In libcurl, 2 means that the name in the certificate must match the host.
    EXPECT_EQ(s.verifyHost, 2);
    EXPECT_EQ(s.followLocation, 0);  // every redirect target is checked by hand
    EXPECT_EQ(s.maxFileSize, 64 * 1024);

    // A server with a certificate nobody vouches for is refused.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    // Builds a certificate signed with its own key. It is valid from a minute ago for an hour and
    // names the server's address, so an expired date or a foreign name is not what gets it
    // refused.
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer and subject are the same, which makes it self-signed. The name is copied, so it must
    // be filled in before this call, and signing comes last because the signature covers all the
    // fields set above.
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    {
        // The inner block ends the server before the certificate and the key are released below.
        auto tls = std::make_unique<httplib::SSLServer>(cert, key);
        ASSERT_TRUE(tls->is_valid());
        DocumentServer server(std::move(tls));
        Fetch fetch;
        ASSERT_TRUE(fetch.Run(server.Url("/full", "https")));
        EXPECT_EQ(StoredEntries(), kOld);

        // The unchanged store shows that the fetch failed but not why. A direct request gives the
        // error, which must be about the certificate and not, say, a refused connection.
        auto request = platform::Http().Get({.url = server.Url("/full", "https")});
        for (int i = 0; i < 2500 && !request->done(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->result().ok);
        EXPECT_NE(request->result().error.find("certificate"), std::string::npos) << request->result().error;
    }
    X509_free(cert);
    EVP_PKEY_free(key);

    // https spoken to a plain http server fails too.
    DocumentServer plain;
    Fetch fetch;
    ASSERT_TRUE(fetch.Run(plain.Url("/full", "https")));
    EXPECT_EQ(StoredEntries(), kOld);
}

TEST(RemoteConfig, NoAddressFetchesNothingAndSaysSo) {
    Fetch fetch;
    engine::LogCapture log;
    // With no address set, no routine is started at all, so the log line is there at once and no
    // frame has to run.
    GTil::Init(*fetch.host);
    EXPECT_EQ(fetch.engine.runningRoutines(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("no address"), std::string::npos);
    EXPECT_EQ(StoredEntries(), kOld);
}
