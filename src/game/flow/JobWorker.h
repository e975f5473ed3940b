// Signals for platform-specific extensions. Nothing in the game listens; a
// port may connect.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Signal.h"

class JobWorker : public engine::Component, public engine::SceneInstance<JobWorker> {
public:
    engine::Signal<const std::string&> onEnterScene;  // a scene controller's first frame, with its scene name
    engine::Signal<> onLink2Store;
    engine::Signal<> onDailyGiftReceived;
    engine::Signal<> onShowBanner;
    engine::Signal<> onCloseBanner;
    engine::Signal<> onShowFixedBanner;
    engine::Signal<> onShowInterstitial;
};
