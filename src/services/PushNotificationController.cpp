/*
 * Connects the push client to analytics and the log. Start picks the client and subscribes, Update
 * polls it each frame, and OnDestroy ends both subscriptions.
 */
#include "services/PushNotificationController.h"

#include "engine/Log.h"
#include "game/flow/Analytics.h"
#include "game/flow/GameRun.h"

namespace {

// The sender comes from outside: control characters would break the log's
// one-line-per-message shape.
std::string Printable(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // be negative and turn into '?'.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}
}  // namespace

platform::LocalPushClient& PushNotificationController::LocalClient() {
    static platform::LocalPushClient client;
    return client;
}

platform::PushClient& PushNotificationController::Client() {
    platform::PushClient* installed = GameRun::Current().pushClient;
    return installed ? *installed : LocalClient();
}
void PushNotificationController::Install(platform::PushClient* client) { GameRun::Current().pushClient = client; }

void PushNotificationController::Start() {
    // Remembered once, so a later Install does not part the subscriptions from the client that
    // Update polls.
    client_ = &Client();
    client_->CheckAndFixDependenciesAsync([](platform::DependencyStatus) { Analytics::EnableCollection(); });
    tokenSubscription_ = client_->SubscribeTokenReceived(
        [](const std::string&) { engine::Log::Info("Received Registery Token: "); });
    messageSubscription_ = client_->SubscribeMessageReceived([](const platform::PushMessage& message) {
        engine::Log::Info("Received a new message from : " + Printable(message.from));
    });
}

void PushNotificationController::Update() {
    if (client_) client_->Poll();
}

void PushNotificationController::OnDestroy() {
    tokenSubscription_.Disconnect();
    messageSubscription_.Disconnect();
    // Update does nothing once this is null, as it does before Start.
    client_ = nullptr;
}
