// Starts the push-messaging client: checks its dependencies (then switches
// analytics collection on, whatever the outcome) and listens for the
// registration token and for messages, which are only logged. The token
// itself is never written anywhere. Events are delivered from this
// component's frame update, so they reach the game on the main thread.
#pragma once
#include "engine/Object.h"
#include "platform/PushClient.h"

class PushNotificationController : public engine::Component {
public:
    // The client every controller uses; Install(nullptr) restores the local
    // one. What is installed lasts as long as the run (GameRun).
    static platform::PushClient& Client();
    static void Install(platform::PushClient* client);
    static platform::LocalPushClient& LocalClient();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::PushClient* client_ = nullptr;  // the one subscribed to
    engine::Connection tokenSubscription_;  // both end with the controller
    engine::Connection messageSubscription_;
};
