// HTTP in the browser build: there is no libcurl there, and the page fetches
// nothing on the game's behalf. Every request ends at once as a failure
// that says so, which the remote configuration treats like a network that
// is down (play goes on with what is stored).
#include <memory>
#include <string>

#include "platform/HttpClient.h"

namespace platform {
namespace {

constexpr const char* kNoHttp = "HTTP requests are not made in the browser build";

class RefusedRequest final : public HttpRequest {
public:
    RefusedRequest() { result_.error = kNoHttp; }
    bool done() const override { return true; }
    const HttpResult& result() const override { return result_; }

private:
    HttpResult result_;
};

HttpClient* gInstalled = nullptr;

}  // namespace

bool IsFetchableUrl(const std::string&, std::string& why) {
    why = kNoHttp;
    return false;
}

CurlTransferSettings TransferSettingsFor(const HttpGetOptions&) { return {}; }

CurlHttpClient::CurlHttpClient() = default;

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const HttpGetOptions&) { return std::make_unique<RefusedRequest>(); }

AbandonedTransfers AbandonedSoFar() { return {}; }

HttpClient& Http() {
    static CurlHttpClient refusing;
    return gInstalled ? *gInstalled : refusing;
}

void SetHttpClient(HttpClient* client) { gInstalled = client; }

}  // namespace platform
