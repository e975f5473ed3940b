// The game's buttons that open dialogs, change scenes, replay, rate and
// open addresses. Each plays the default click (MyButton) before its action.
#pragma once
#include <string>

#include "engine/Input.h"
#include "kit/MyButton.h"
#include "game/flow/DialogType.h"

class ButtonOpenDialog : public MyButton {
public:
    DialogType dialogType = DialogType::Settings;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
    void OnButtonClick() override;
};

class ButtonPlay : public MyButton {
public:
    int gotoIndex = 1;
    bool useScreenFader = false;
    void OnButtonClick() override;
};

class ButtonGotoScene : public MyButton {
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::Key keyCode = engine::Key::Escape;
    void OnButtonClick() override;

protected:
    void Update() override;
};

class ButtonPause : public MyButton {
public:
    void OnButtonClick() override;
};

// Opens the maker's page of games (an address of the configuration).
class ButtonMoreGames : public MyButton {
public:
    void OnButtonClick() override;
};

// Opens the game's community page; its identifier is a setting.
class ButtonFacebookPage : public MyButton {
public:
    std::string facebookPageID;
    void OnButtonClick() override;
};

// Plays the active scene again, after a question when asked to.
class ButtonReplay : public MyButton {
public:
    bool showConfirmDialog = false;
    bool useScreenFader = false;
    void OnButtonClick() override;

    static constexpr const char* kQuestion = "Do you want to replay the game ?";

private:
    void Replay() const;
};

class ButtonRate : public MyButton {
public:
    void OnButtonClick() override;
};
