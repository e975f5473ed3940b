// Small controls used across the screens: an on/off pair of click controls,
// a radio group remembered in a preference, a button with active and
// inactive looks, a periodic shake, the level-indexed background, and the
// key-driven scene change.
#pragma once
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/UI.h"

class ToggleButton : public engine::Component {
public:
    engine::Button* on = nullptr;
    engine::Button* off = nullptr;
    bool isOn = false;

    void Toggle() { SetIsOn(!isOn); }
    void SetIsOn(bool value);
    bool IsOn() const { return isOn; }
};

class RadioGroup : public engine::Component {
public:
    std::vector<engine::Image*> highlights;
    std::string preferenceKey;
    int selectedIndex = 0;

    void Select(int index);
    void SaveChanged();
    int GetSelectedIndex() const { return selectedIndex; }

protected:
    void Start() override;
};

class CButton : public engine::Component {
public:
    std::vector<engine::Image*> images;
    std::vector<std::string> activeSprites;
    std::vector<std::string> inactiveSprites;
    engine::Color activeTextColor{0, 0, 0, 0};
    engine::Color inActiveTextColor{0, 0, 0, 0};
    engine::Button* button = nullptr;
    engine::Text* buttonText = nullptr;
    bool isActive = true;

    void SetActiveSprite(bool active);
    void SetText(const std::string& text);
    bool IsActive() const { return isActive; }
};

// Fires the animation trigger "shake" after inTimeSeconds, then every
// repeatRateSeconds.
class ButtonShake : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    bool shakeOnStart = true;
    float repeatRateSeconds = 1;
    float inTimeSeconds = 0;

protected:
    void Start() override;

private:
    void Shake();
};

// Shows the picture of the highest level threshold the current level has
// reached.
class BackgroundChanger : public engine::Component {
public:
    engine::Image* image = nullptr;
    std::vector<std::string> sprites;
    std::vector<int> levelIndexes;  // ascending, one per picture

    static int PictureIndex(int level, const std::vector<int>& levelIndexes);

protected:
    void Start() override;
};

// Loads a scene when its key goes down and no dialog is open.
class GotoScene : public engine::Component {
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::Key keyCode = engine::Key::Escape;

    virtual void Load();

protected:
    void Update() override;
};
