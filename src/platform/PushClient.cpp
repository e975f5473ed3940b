#include "platform/PushClient.h"

#include <algorithm>
#include <random>
#include <utility>

namespace platform {

LocalPushClient::LocalPushClient() {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 64; ++i) token_ += kDigits[device() % 16];
}

void LocalPushClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    checks_.push_back(std::move(done));
}

engine::Connection LocalPushClient::SubscribeTokenReceived(TokenListener listener) {
    return tokenPending_->Connect(std::move(listener));
}

engine::Connection LocalPushClient::SubscribeMessageReceived(MessageListener listener) {
    return messageReceived_.Connect(std::move(listener));
}

void LocalPushClient::Deliver(PushMessage message) { messages_.push_back(std::move(message)); }

void LocalPushClient::Poll() {
    // Nothing to fix here: the local client always has what it needs. A
    // token listener that subscribes while the token is handed out waits for
    // the next Poll().
    for (auto& done : std::exchange(checks_, {}))
        if (done) done(DependencyStatus::Available);
    const std::unique_ptr<TokenSignal> due = std::exchange(tokenPending_, std::make_unique<TokenSignal>());
    due->Emit(token_);
    for (const PushMessage& message : std::exchange(messages_, {})) messageReceived_.Emit(message);
}

}  // namespace platform
