// Subscriptions that the layout adjusters hold: to the UI camera's
// screen-size notification and to the engine's scene-loaded notification.
// Each is held at most once and ends with its holder, so no callback reaches
// a destroyed adjuster and none runs twice.
#pragma once
#include <cstdint>
#include <functional>

class CCamera;

// Follows UICamera::instance. Following again while that camera is still the
// instance changes nothing; when another camera has become the instance,
// the old subscription is left and a new one taken.
class ScreenSizeSubscription {
public:
    ScreenSizeSubscription() = default;
    ~ScreenSizeSubscription() { Cancel(); }
    ScreenSizeSubscription(const ScreenSizeSubscription&) = delete;
    ScreenSizeSubscription& operator=(const ScreenSizeSubscription&) = delete;

    void Follow(std::function<void()> callback);
    void Cancel();
    bool active() const { return handle_ != 0; }

private:
    CCamera* Camera() const;  // the subscribed camera if it still exists
    uint64_t cameraId_ = 0;
    int handle_ = 0;
};

// Calls back after every scene load until cancelled or destroyed.
class SceneLoadedHook {
public:
    SceneLoadedHook() = default;
    ~SceneLoadedHook() { Cancel(); }
    SceneLoadedHook(const SceneLoadedHook&) = delete;
    SceneLoadedHook& operator=(const SceneLoadedHook&) = delete;

    void Set(std::function<void()> callback);  // replaces an earlier one
    void Cancel();

private:
    int handle_ = 0;
};
