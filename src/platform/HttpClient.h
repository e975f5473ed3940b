// One HTTP GET of a small text document, run off the main thread. The caller
// polls done() from its frame loop and reads result() once it is true, so a
// slow server never holds up a frame. Dropping a request cancels it without
// waiting: the transfer ends on its worker.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

struct HttpGetOptions {
    std::string url;
    // The whole fetch, redirects included; a server that stalls is given up
    // on when it runs out.
    std::chrono::milliseconds totalTimeout{20000};
    // A longer body ends the fetch as a failure; nothing of it is kept.
    size_t maxBodyBytes = 64 * 1024;
    int maxRedirects = 3;
};

struct HttpResult {
    bool ok = false;  // a 2xx answer with its whole body
    long status = 0;  // the last HTTP status seen, 0 when none arrived
    std::string body;
    std::string error;  // why it failed; empty when ok
};

class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    // Safe to call from the thread that made the request.
    virtual bool done() const = 0;
    // Valid once done() has returned true.
    virtual const HttpResult& result() const = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> Get(const HttpGetOptions& options) = 0;
};

// libcurl on the engine's workers, one transfer per request. Only https addresses are fetched,
// with certificate and host name verification always on; plain http is
// accepted for loopback hosts only (local tools and tests). Redirects are
// followed by hand, each target checked by the same rule.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    std::unique_ptr<HttpRequest> Get(const HttpGetOptions& options) override;
};

// Whether the address may be fetched; `why` says why not.
bool IsFetchableUrl(const std::string& url, std::string& why);

// The security-relevant settings every transfer is made with.
struct CurlTransferSettings {
    long verifyPeer = 0;
    long verifyHost = 0;
    long followLocation = 0;
    std::string protocols;
    long maxFileSize = 0;
};
CurlTransferSettings TransferSettingsFor(const HttpGetOptions& options);

// The process-wide client: libcurl unless a test or port installed another.
HttpClient& Http();
// Installs a client (not owned); nullptr restores libcurl.
void SetHttpClient(HttpClient* client);

// Requests dropped while their transfer ran, handed to the workers to
// finish, and how many of those have finished since (counted over the
// process; tests).
struct AbandonedTransfers {
    int handedOff = 0;
    int finished = 0;
};
AbandonedTransfers AbandonedSoFar();

}  // namespace platform
