/*
 * Fetches small documents over HTTP with a libcurl opened at run time. A request posts its
 * transfer to an engine worker, where the transfer goes hop by hop: each address, redirect targets
 * included, passes IsFetchableUrl before libcurl performs it. The worker alone writes the result
 * and publishes it by setting a done flag, so the polling thread may read the result only after it
 * has seen that flag. Dropping a request raises a cancel flag and returns at once, while shared
 * ownership keeps the transfer alive until its worker is through.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>

#include "engine/Workers.h"
#include "platform/SharedLibrary.h"

namespace platform {
namespace {

// libcurl is opened on the first request instead of being linked: most runs
// fetch nothing, and the library with its thirty-odd dependencies would
// cost every process several milliseconds to load.
struct Curl {
    // True only when every pointer below is bound; check it before calling through any of them.
    bool ok = false;
    std::string error;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url) url = nullptr;
};

// The static is initialised once even when several threads arrive together, and it is const
// afterwards, so workers read it without a lock.
const Curl& Lib() {
    static const Curl lib = [] {
        Curl c;
        // SharedLibrary has no destructor that closes the handle, so the bound pointers stay valid
        // after this local is gone.
        const SharedLibrary module("libcurl.so.4");
        if (!module.opened()) {
            c.error = "libcurl is not available: " + module.error();
            return c;
        }
        // The chain stops at the first function not found and leaves the later pointers null,
        // which is why ok has to cover them all.
        c.ok = module.Bind("curl_easy_cleanup", c.easy_cleanup) &&
               module.Bind("curl_easy_getinfo", c.easy_getinfo) &&
               module.Bind("curl_easy_init", c.easy_init) &&
               module.Bind("curl_easy_perform", c.easy_perform) &&
               module.Bind("curl_easy_setopt", c.easy_setopt) &&
               module.Bind("curl_easy_strerror", c.easy_strerror) &&
               module.Bind("curl_free", c.free) &&
               module.Bind("curl_global_init", c.global_init) &&
               module.Bind("curl_url_cleanup", c.url_cleanup) &&
               module.Bind("curl_url_get", c.url_get) &&
               module.Bind("curl_url_set", c.url_set) &&
               module.Bind("curl_url", c.url);
        // Running inside the static's initialiser makes this happen once, before any caller can
        // start a transfer.
        if (!c.ok) c.error = "libcurl lacks a function this program uses";
        else c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return lib;
}


// Returns one part of a parsed address in lower case, so that "HTTPS" or "LocalHost" compares
// equal to the literals used here. A part the address lacks comes back empty.
std::string UrlPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (Lib().url_get(handle, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    // libcurl allocated the string, so it must be released with libcurl's own free, after the
    // copy.
    Lib().free(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The statuses that carry a new address to fetch. Other 3xx answers, such as 304, end the fetch as
// failures in RunHops.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Atomic because request owners raise the first and workers the second.
std::atomic<int> gHandedOff{0};
std::atomic<int> gFinishedAfter{0};

// One fetch, run on one of the engine's workers; the request and the worker
// each hold a share, so whichever is last frees it.
class CurlTransfer {
public:
    explicit CurlTransfer(HttpGetOptions options) : options_(std::move(options)) {}

    // The acquire pairs with the release in Run: a thread that reads true here also sees
    // everything the worker wrote to result_.
    bool done() const { return done_.load(std::memory_order_acquire); }
    const HttpResult& result() const { return result_; }
    // The request is gone: the transfer stops at libcurl's next progress
    // call (at least once a second, even while it waits) and ends on its
    // worker. True when it was still running.
    bool Abandon() {
        // OnProgress reads cancelled_ to stop libcurl; Run reads abandoned_ to count the finish.
        abandoned_.store(true);
        cancelled_.store(true);
        return !done();
    }

    void Run() {
        RunHops();
        // Must follow RunHops, because result_ is not locked and the owner may read it as soon as
        // this is true.
        done_.store(true, std::memory_order_release);
        if (abandoned_.load()) ++gFinishedAfter;
    }

private:
    // libcurl hands over the body in pieces. With a limit of 65536 and 65000 bytes held, a piece
    // of 1000 is refused whole, while a body of exactly 65536 passes. This also catches bodies
    // whose length was not announced beforehand.
    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto& request = *static_cast<CurlTransfer*>(self);
        const size_t bytes = size * count;
        if (request.result_.body.size() + bytes > request.options_.maxBodyBytes) {
            request.overLimit_ = true;
            return 0;  // ends the transfer with a write error
        }
        request.result_.body.append(data, bytes);
        return bytes;
    }
    // A nonzero return makes libcurl abort the transfer, which Transfer then reports as
    // "cancelled".
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlTransfer*>(self)->cancelled_.load() ? 1 : 0;
    }

    // Drops any partial body but leaves result_.status alone, so a caller can still tell a 404
    // from a fetch that got no answer.
    void Fail(std::string error) {
        result_.ok = false;
        result_.body.clear();
        result_.error = std::move(error);
    }

    // One transfer of `url`; false when it failed (result_ says why).
    bool Transfer(const std::string& url, long remainingMs, std::string& redirect) {
        if (!Lib().ok) {
            Fail(Lib().error);
            return false;
        }
        CURL* curl = Lib().easy_init();
        if (!curl) {
            Fail("libcurl could not start a transfer");
            return false;
        }
        const CurlTransferSettings s = TransferSettingsFor(options_);
        char errorText[CURL_ERROR_SIZE] = {};
        Lib().easy_setopt(curl, CURLOPT_URL, url.c_str());
        Lib().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for its timeouts, which would be unsafe on a worker
        // thread.
        Lib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, s.verifyPeer);
        Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, s.verifyHost);
        Lib().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, s.followLocation);
        Lib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, s.protocols.c_str());
        Lib().easy_setopt(curl, CURLOPT_MAXFILESIZE, s.maxFileSize);
        // The budget is what is left of the whole fetch, not a fresh one per hop. Connecting gets
        // at most 10 seconds of it: with 20000 ms left the cap is 10000, with 3000 left it is
        // 3000.
        Lib().easy_setopt(curl, CURLOPT_TIMEOUT_MS, remainingMs);
        Lib().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(remainingMs, 10000L));
        Lib().easy_setopt(curl, CURLOPT_USERAGENT, "wordgame");
        // A proxy from the environment is used, but never for this machine.
        Lib().easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        Lib().easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        Lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnData);
        Lib().easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress calls are off by default; without this line OnProgress would not run and a
        // cancel would go unnoticed.
        Lib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        Lib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
        Lib().easy_setopt(curl, CURLOPT_XFERINFODATA, this);

        // Blocks this worker until the transfer ends, fails or is aborted by a callback.
        const CURLcode code = Lib().easy_perform(curl);
        long status = 0;
        Lib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result_.status = status;
        char* location = nullptr;
        // libcurl gives the target as an absolute address, in memory that belongs to the handle,
        // so it is copied before the cleanup below.
        if (code == CURLE_OK && IsRedirect(status) &&
            Lib().easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            redirect = location;
        Lib().easy_cleanup(curl);

        if (code != CURLE_OK) {
            // The order picks the most telling reason: a cancel or a refused piece would otherwise
            // show up only as libcurl's general abort or write error.
            if (cancelled_.load()) Fail("cancelled");
            else if (overLimit_ || code == CURLE_FILESIZE_EXCEEDED)
                Fail("the body is longer than " + std::to_string(options_.maxBodyBytes) + " bytes");
            else Fail(*errorText ? errorText : Lib().easy_strerror(code));
            return false;
        }
        if (status >= 400) {
            Fail("HTTP status " + std::to_string(status));
            return false;
        }
        return true;
    }

    // Follows redirects by hand under one deadline. Each pass checks the address, runs one
    // transfer, then either takes up the new target or settles the result.
    void RunHops() {
        const auto deadline = std::chrono::steady_clock::now() + options_.totalTimeout;
        std::string url = options_.url;
        // Counts the redirects followed so far. With maxRedirects at 3 up to four transfers run,
        // and a redirect answered to the fourth (hop 3) fails the fetch.
        for (int hop = 0;; ++hop) {
            std::string why;
            if (!IsFetchableUrl(url, why)) {
                Fail(why);
                break;
            }
            const long remainingMs = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            // A zero must not reach Transfer, since libcurl takes a timeout of 0 as no limit.
            if (remainingMs <= 0) {
                Fail("timed out");
                break;
            }
            // The body of a redirect answer would otherwise precede the next one and count towards
            // the limit.
            result_.body.clear();
            std::string redirect;
            if (!Transfer(url, remainingMs, redirect)) break;
            if (IsRedirect(result_.status)) {
                if (redirect.empty()) {
                    Fail("a redirect without a target");
                    break;
                }
                if (hop >= options_.maxRedirects) {
                    Fail("more than " + std::to_string(options_.maxRedirects) + " redirects");
                    break;
                }
                url = redirect;
                continue;
            }
            result_.ok = result_.status >= 200 && result_.status < 300;
            if (!result_.ok) Fail("HTTP status " + std::to_string(result_.status));
            break;
        }
    }

    HttpGetOptions options_;
    HttpResult result_;
    bool overLimit_ = false;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> done_{false};
};

class CurlRequest : public HttpRequest {
public:
    explicit CurlRequest(HttpGetOptions options) : transfer_(std::make_shared<CurlTransfer>(std::move(options))) {
        // The lambda holds its own share, so the transfer outlives this request if it is dropped
        // first.
        engine::Workers().Post([transfer = transfer_] { transfer->Run(); });
    }
    // Never waits: a transfer still running is finished off on its worker.
    ~CurlRequest() override {
        if (transfer_->Abandon()) ++gHandedOff;
    }

    bool done() const override { return transfer_->done(); }
    const HttpResult& result() const override { return transfer_->result(); }

private:
    std::shared_ptr<CurlTransfer> transfer_;
};

// Not owned and not locked: an installed client must stay alive until it is replaced.
HttpClient* gInstalled = nullptr;

}  // namespace

// Needs libcurl for its URL parser, so it refuses every address when the library could not be
// opened. Text without a scheme does not parse and ends as "not a valid address".
bool IsFetchableUrl(const std::string& url, std::string& why) {
    if (!Lib().ok) {
        why = Lib().error;
        return false;
    }
    CURLU* handle = Lib().url();
    if (!handle) {
        why = "out of memory";
        return false;
    }
    const bool parsed = Lib().url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const std::string scheme = parsed ? UrlPart(handle, CURLUPART_SCHEME) : "";
    const std::string host = parsed ? UrlPart(handle, CURLUPART_HOST) : "";
    // Both parts are copies by now, so the handle can go before the checks.
    Lib().url_cleanup(handle);
    // Tested before the empty host, so a file address, which has no host, is refused for its
    // scheme.
    if (parsed && scheme != "https" && scheme != "http") {
        why = "only https addresses are fetched";
        return false;
    }
    if (!parsed || host.empty()) {
        why = "not a valid address";
        return false;
    }
    if (scheme == "https") return true;
    if (IsLoopbackHost(host)) return true;
    why = "plain http is only fetched from this machine; use https";
    return false;
}

CurlTransferSettings TransferSettingsFor(const HttpGetOptions& options) {
    CurlTransferSettings s;
    s.verifyPeer = 1;
    // 2 makes libcurl require that the certificate matches the host name.
    s.verifyHost = 2;
    s.followLocation = 0;  // redirects are checked and followed by hand
    s.protocols = "http,https";  // IsFetchableUrl narrows http to loopback
    s.maxFileSize = static_cast<long>(options.maxBodyBytes);
    return s;
}

CurlHttpClient::CurlHttpClient() = default;  // libcurl starts with the first request

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const HttpGetOptions& options) {
    return std::make_unique<CurlRequest>(options);
}

HttpClient& Http() {
    static CurlHttpClient curl;
    // Looked up on every call, so a newly installed client serves the next request.
    return gInstalled ? *gInstalled : curl;
}

void SetHttpClient(HttpClient* client) { gInstalled = client; }

AbandonedTransfers AbandonedSoFar() { return {gHandedOff.load(), gFinishedAfter.load()}; }

}  // namespace platform
