// The subscription that the layout adjusters hold to the UI camera's
// screen-size notification: held at most once and ended with its holder, so
// no callback reaches a destroyed adjuster and none runs twice.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Signal.h"

// Follows UICamera::instance. Following again while that camera is still the
// instance changes nothing; when another camera has become the instance,
// the old subscription is left and a new one taken.
class ScreenSizeSubscription {
public:
    void Follow(std::function<void()> callback);
    void Cancel();
    bool active() const { return connection_.connected(); }

private:
    uint64_t cameraId_ = 0;
    engine::Connection connection_;
};
