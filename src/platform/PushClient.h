// The push-messaging client. A phone's client registers with a messaging
// service; this platform has none, so the local client starts, hands out a
// registration token of its own making and delivers the messages given to
// Deliver(). Every event reaches its listeners inside Poll(), which the
// game calls from its frame loop: on the main thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Signal.h"

namespace platform {

enum class DependencyStatus { Available, Unavailable };

struct PushMessage {
    std::string from;  // the sender
    std::map<std::string, std::string> data;
};

class PushClient {
public:
    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const PushMessage& message)>;

    virtual ~PushClient() = default;
    // Checks (and where it can, fixes) what the client needs; `done` runs
    // with the outcome in a later Poll().
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Listeners, each kept while its connection lives. A token listener
    // hears the token once, in the first Poll() after it subscribed.
    [[nodiscard]] virtual engine::Connection SubscribeTokenReceived(TokenListener listener) = 0;
    [[nodiscard]] virtual engine::Connection SubscribeMessageReceived(MessageListener listener) = 0;
    // Delivers what is due to the listeners, on the calling thread.
    virtual void Poll() = 0;
};

class LocalPushClient : public PushClient {
public:
    LocalPushClient();

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    engine::Connection SubscribeTokenReceived(TokenListener listener) override;
    engine::Connection SubscribeMessageReceived(MessageListener listener) override;
    void Poll() override;

    // Queues a message for the next Poll().
    void Deliver(PushMessage message);
    // This client's registration token (random, made once per process).
    const std::string& token() const { return token_; }

private:
    using TokenSignal = engine::Signal<const std::string&>;
    std::string token_;
    std::vector<std::function<void(DependencyStatus)>> checks_;
    std::unique_ptr<TokenSignal> tokenPending_ = std::make_unique<TokenSignal>();  // not had the token yet
    engine::Signal<const PushMessage&> messageReceived_;
    std::vector<PushMessage> messages_;
};

}  // namespace platform
