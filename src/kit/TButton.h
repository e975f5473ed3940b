// Two-state buttons: the base keeps the state and labels the settings
// toggles; the sound and music toggles switch their setting on click.
#pragma once
#include <string>

#include "engine/UI.h"
#include "kit/MyButton.h"

class TButton : public MyButton {
public:
    bool isOn = false;
    std::string on, off;               // pictures of the two states
    engine::Text* musicText = nullptr;

    bool IsOn() const { return isOn; }
    // Sets the state and updates the label.
    void SetIsOn(bool value);

    // The default click, then the state flips.
    void OnButtonClick() override;

    // "ToggleButtonMusic" and "ToggleButtonSound" show their state on the
    // label of their first child; other buttons keep their label.
    void UpdateLabel();
};

class ButtonSoundToggle : public TButton {
public:
    void OnButtonClick() override;

protected:
    void Start() override;
};

class ButtonMusicToggle : public TButton {
public:
    void OnButtonClick() override;

protected:
    void Start() override;
};
