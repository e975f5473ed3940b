/*
 * Toggles that flip isOn on a click, relabel themselves and store the new state as the sound or
 * music setting.
 */
#include "kit/TButton.h"

#include "kit/Music.h"
#include "kit/Sound.h"

void TButton::SetIsOn(bool value) {
    isOn = value;
    UpdateLabel();
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateLabel();
}

void TButton::UpdateLabel() {
    // The object's name selects the label, so renaming one of these objects in the scene stops its
    // label from updating.
    const std::string& name = gameObject().name();
    const char* label = nullptr;
    if (name == "ToggleButtonMusic")
        label = isOn ? "MUSIC ON" : "MUSIC OFF";
    else if (name == "ToggleButtonSound")
        label = isOn ? "SOUND ON" : "SOUND OFF";
    if (!label) return;
    engine::GameObject* first = gameObject().GetChild(0);
    if (auto* text = first ? first->GetComponent<engine::Text>() : nullptr) text->text = label;
}

void ButtonSoundToggle::Start() {
    TButton::Start();
    SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    // The base call has to come first: it flips isOn, and the flipped value is what gets stored.
    TButton::OnButtonClick();
    Sound::SetEnabled(isOn);
}

void ButtonMusicToggle::Start() {
    TButton::Start();
    SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Music::SetEnabled(isOn, true);
}
