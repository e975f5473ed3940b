/*
 * Fetches the remote configuration in the background and hands its body to StoreDocument. Init
 * starts the routine only when an address is configured; PushInfo then sends the request, waits
 * for it across frames and reports one outcome line, with the address cut down by AddressForLog.
 */
#include "services/GTil.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/ConfigController.h"
#include "platform/HttpClient.h"

void GTil::Init(engine::Component& host) {
    const GameConfig& config = ConfigController::Config();
    if (config.remoteConfigUrl.empty()) {
        engine::Log::Info("Remote configuration: no address is configured, nothing is fetched");
        return;
    }
    host.StartRoutine(PushInfo(config.remoteConfigUrl, config.remoteConfigTimeout));
}

std::string GTil::AddressForLog(const std::string& url) {
    // With a five-letter scheme schemeEnd is 5 and the host starts at 8, running to the first '/',
    // '?' or '#' or to the end of the text. Erasing up to the last '@' removes a password that
    // itself contains one.
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return "(not an address)";
    const size_t hostStart = schemeEnd + 3;
    const size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    std::string host = url.substr(hostStart, hostEnd - hostStart);
    if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    return url.substr(0, schemeEnd) + "://" + host;
}

// The address is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine GTil::PushInfo(std::string address, double timeoutSeconds) {
    platform::HttpGetOptions options;
    options.url = std::move(address);
    // Fractions of a second survive down to the millisecond: 2.5 becomes 2500.
    options.totalTimeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    options.maxBodyBytes = kMaxBodyBytes;
    options.maxRedirects = kMaxRedirects;
    // The log names the server only: a path, a query or a user name in the
    // address may carry a key.
    const std::string from = "Remote configuration from " + AddressForLog(options.url) + ": ";
    // Owned by the routine's frame, so the pointer used in the wait and the result read after it
    // stay valid until the routine ends.
    const std::unique_ptr<platform::HttpRequest> request = platform::Http().Get(options);
    platform::HttpRequest* pending = request.get();
    co_await engine::WaitUntil{[pending] { return pending->done(); }};
    // Refusals, network failures, server errors and empty bodies leave the
    // stored values as they were; each is told in one line.
    const platform::HttpResult& result = request->result();
    if (!result.ok) {
        engine::Log::Info(from + "not fetched (" + result.error + "); the stored values are kept");
        co_return;
    }
    if (result.body.empty()) {
        engine::Log::Info(from + "the document is empty; the stored values are kept");
        co_return;
    }
    const int stored = StoreDocument(result.body);
    engine::Log::Info(from + "stored " + std::to_string(stored) + (stored == 1 ? " value" : " values"));
}
