#include "services/GTil.h"

#include <memory>
#include <nlohmann/json.hpp>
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

int GTil::StoreDocument(const std::string& body) {
    const nlohmann::json document = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Info("Remote configuration: the document is not a JSON object; nothing is stored");
        return 0;
    }
    engine::PreferenceStore& store = engine::Preferences();
    int stored = 0;
    for (const char* name : kMembers) {
        const auto it = document.find(name);
        if (it == document.end()) continue;
        if (it->is_string()) store.SetString(name, it->get<std::string>());
        else if (it->is_number() || it->is_boolean()) store.SetString(name, it->dump());
        else {
            engine::Log::Info(std::string("Remote configuration: \"") + name + "\" is not a plain value; skipped");
            continue;
        }
        ++stored;
    }
    return stored;
}
