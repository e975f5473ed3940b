// Hook lists for platform-specific extensions. Nothing in the game listens;
// a port may subscribe.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

class JobWorker : public engine::Component, public engine::SceneInstance<JobWorker> {
public:
    std::vector<std::function<void(const std::string&)>> onEnterScene;
    std::vector<std::function<void()>> onLink2Store;
    std::vector<std::function<void()>> onDailyGiftReceived;
    std::vector<std::function<void()>> onShowBanner;
    std::vector<std::function<void()>> onCloseBanner;
    std::vector<std::function<void()>> onShowFixedBanner;
    std::vector<std::function<void()>> onShowInterstitial;
};
