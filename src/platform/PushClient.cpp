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

int LocalPushClient::SubscribeTokenReceived(TokenListener listener) {
    const int id = ++next_;
    tokenListeners_[id] = std::move(listener);
    tokenPending_.push_back(id);
    return id;
}

int LocalPushClient::SubscribeMessageReceived(MessageListener listener) {
    const int id = ++next_;
    messageListeners_[id] = std::move(listener);
    return id;
}

void LocalPushClient::Unsubscribe(int subscription) {
    tokenListeners_.erase(subscription);
    messageListeners_.erase(subscription);
    std::erase(tokenPending_, subscription);
}

void LocalPushClient::Deliver(PushMessage message) { messages_.push_back(std::move(message)); }

void LocalPushClient::Poll() {
    // Nothing to fix here: the local client always has what it needs. A
    // listener may subscribe or unsubscribe while being called, so each list
    // is taken before it is walked.
    for (auto& done : std::exchange(checks_, {}))
        if (done) done(DependencyStatus::Available);
    for (int id : std::exchange(tokenPending_, {}))
        if (auto it = tokenListeners_.find(id); it != tokenListeners_.end()) {
            const TokenListener listener = it->second;
            listener(token_);
        }
    for (const PushMessage& message : std::exchange(messages_, {})) {
        std::vector<int> ids;
        for (const auto& entry : messageListeners_) ids.push_back(entry.first);
        for (int id : ids)
            if (auto it = messageListeners_.find(id); it != messageListeners_.end()) {
                const MessageListener listener = it->second;
                listener(message);
            }
    }
}

}  // namespace platform
