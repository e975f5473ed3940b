// The base of every modal window: made from a template by the dialog
// controller, shown with an opening animation, closed with a closing one
// and destroyed when that has played. The back key closes it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "game/flow/DialogType.h"

class Dialog : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    // The closing clip (an animator state); its length is the delay between
    // the start of closing and destruction. Empty: closes at once.
    std::string hidingAnimation;
    engine::Signal<Dialog&> onDialogOpened;   // showing starts
    engine::Signal<Dialog&> onDialogClosed;   // closing starts
    engine::Signal<> onDialogCompleteClosed;  // the object is gone
    DialogType dialogType;  // the name it was made by
    engine::GameObject* background = nullptr;
    bool enableAd = true;
    bool enableEscape = true;
    std::string info;  // the state sampled by the last IsIdle
    bool isShowing = false;

    virtual void Show();
    virtual void Close();
    virtual void DoClose();
    void Hide();
    bool IsIdle();
    bool IsShowing() const { return isShowing; }
    // Plays the default button sound; the buttons of dialog templates use it.
    void PlayButton();

    static constexpr const char* kIdleState = "Idle";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void OnDialogCompleteClosed();

private:
    engine::Connection ownCompleteClosed_;
};
