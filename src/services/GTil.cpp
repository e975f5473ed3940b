#include "services/GTil.h"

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

engine::Routine GTil::PushInfo(std::string address, double timeoutSeconds) {
    platform::HttpGetOptions options;
    options.url = std::move(address);
    options.totalTimeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    options.maxBodyBytes = kMaxBodyBytes;
    options.maxRedirects = kMaxRedirects;
    const std::unique_ptr<platform::HttpRequest> request = platform::Http().Get(options);
    platform::HttpRequest* pending = request.get();
    co_await engine::WaitUntil{[pending] { return pending->done(); }};
    // Network failures, server errors and empty bodies leave the stored
    // values as they were, silently.
    const platform::HttpResult& result = request->result();
    if (!result.ok || result.body.empty()) co_return;
    StoreDocument(result.body);
}
