// The guided first level. Hands and guide panels lead a new player through
// the controls in a fixed order: a hint, the shuffle, the pick box and a
// cell opened with it, the extra-words dialog opened and closed, and then
// the two words drawn on the wheel. Each control announces the step it
// finishes (TutorialSteps); on the tutorial level the tutorial hears it and
// takes that step, which only switches its own objects on and off. Every
// object is set with the scene and may be null (nothing happens to it).
#pragma once
#include "engine/Object.h"
#include "engine/Signal.h"
#include "game/flow/TutorialSteps.h"

class LineDrawer;

class Tutorail : public engine::Component, public engine::SceneInstance<Tutorail> {
public:
    // Child positions that decide what draws over what.
    static constexpr int kPanPositionOnLevels = 9;
    static constexpr int kTutorialPosition = 1;
    static constexpr const char* kPickBoxTapText = "Tap on a box to open it";

    engine::GameObject* hintHand = nullptr;
    engine::GameObject* pickBoxHand = nullptr;
    engine::GameObject* shuffleHand = nullptr;
    engine::GameObject* extrawordHand = nullptr;
    engine::GameObject* pan = nullptr;          // the letter wheel's object
    engine::GameObject* pickBoxText = nullptr;  // label of the pick-box guide
    engine::GameObject* hintButton = nullptr;
    engine::GameObject* hintGuide = nullptr;
    engine::GameObject* pickBoxGuide = nullptr;
    engine::GameObject* pickBox = nullptr;
    engine::GameObject* pickBoxPinter = nullptr;
    engine::GameObject* shuffleGuide = nullptr;
    engine::GameObject* shuffleBox = nullptr;
    // The drag input (it shares the wheel's object, so it is switched as a
    // component): off on the tutorial level until drawing begins.
    LineDrawer* lineDrawer = nullptr;
    engine::GameObject* tutoralComepleteText = nullptr;
    engine::GameObject* extraWordGuide = nullptr;

    static bool OnTutorialLevel();

    // The steps, each taken when its control announces it on the tutorial level.
    void HintPressed();               // 1: the hint button
    void ShufflePressed();            // 2: the shuffle control
    void PickBoxPressed();            // 3: the pick-box button
    void CellOpened();                // 4: a cell opened with the pick box
    void ExtraWordDialogOpened();     // 5: the extra-words button
    void ExtraWordDialogClosed();     // 6: the dialog's close button; drawing begins
    // The dialog closed another way (the back key) before drawing began: the
    // drag input stays off and the guide points at the extra-words button
    // again, so the player is shown what to do next.
    void ExtraWordDialogDismissed();

    bool drawingStarted() const { return drawingStarted_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Take(TutorialStep step);
    bool drawingStarted_ = false;
    engine::Connection steps_;
};
