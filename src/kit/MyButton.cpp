/*
 * Start connects the object's button to the virtual OnButtonClick, so a click runs the most
 * derived override.
 */
#include "kit/MyButton.h"

#include "kit/Sound.h"

void MyButton::Start() {
    button = gameObject().GetComponent<engine::Button>();
    if (button) click_ = button->onClick.Connect([this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
