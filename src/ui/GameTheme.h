// The game scene's background picture, cycling through the theme list
// level by level; the level-complete screens show the same picture.
#pragma once
#include <string>
#include <vector>

#include "engine/UI.h"

class GameTheme : public engine::Component, public engine::SceneInstance<GameTheme> {
public:
    std::vector<std::string> themeList;
    engine::Image* backgroundImage = nullptr;
    std::string bg;

    static size_t ThemeIndex(int level, size_t themes);

protected:
    void Start() override;
};

// Opens the rate question 0.3 s after Show, unless the game was rated.
class ShowRateDialog : public engine::Component {
public:
    void Show();
};

// Opens the rating address set with the scene.
class RateUS : public engine::Component {
public:
    std::string rateUS;
    void onRateUSButtonClick();
};
