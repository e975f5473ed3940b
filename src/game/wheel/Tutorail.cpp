#include "game/wheel/Tutorail.h"

#include "engine/UI.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/Prefs.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/LineDrawer.h"

namespace {

void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void Enable(LineDrawer* drawer, bool on) {
    if (drawer) drawer->SetEnabled(on);
}

void MoveTo(engine::GameObject* object, int position) {
    if (object) object->SetSiblingIndex(position);
}

}  // namespace

bool Tutorail::OnTutorialLevel() { return DailyPlay::TutorialInPlay(); }

void Tutorail::Awake() {
    steps_ = TutorialSteps::Listen([this](TutorialStep step) {
        if (OnTutorialLevel()) Take(step);
    });
}

void Tutorail::Take(TutorialStep step) {
    switch (step) {
        case TutorialStep::HintPressed: HintPressed(); break;
        case TutorialStep::ShufflePressed: ShufflePressed(); break;
        case TutorialStep::PickBoxPressed: PickBoxPressed(); break;
        case TutorialStep::CellOpened: CellOpened(); break;
        case TutorialStep::ExtraWordDialogOpened: ExtraWordDialogOpened(); break;
        case TutorialStep::ExtraWordDialogClosed: ExtraWordDialogClosed(); break;
        case TutorialStep::ExtraWordDialogDismissed: ExtraWordDialogDismissed(); break;
    }
}

void Tutorail::Start() {
    if (!OnTutorialLevel()) {
        MoveTo(pan, kPanPositionOnLevels);
        Enable(lineDrawer, true);
        Show(hintGuide, false);
        Show(hintHand, false);
        Show(tutoralComepleteText, false);
        return;
    }
    MoveTo(pan, kTutorialPosition);
    Show(hintGuide, true);
    Enable(lineDrawer, false);
    Show(hintHand, true);
}

void Tutorail::HintPressed() {
    Show(shuffleHand, true);
    Show(hintHand, false);
    Show(hintGuide, false);
    MoveTo(hintButton, kTutorialPosition);
    Show(shuffleGuide, true);
}

void Tutorail::ShufflePressed() {
    Show(shuffleHand, false);
    Show(pickBoxHand, true);
    Show(shuffleGuide, false);
    MoveTo(shuffleBox, kTutorialPosition);
    Show(pickBoxGuide, true);
}

void Tutorail::PickBoxPressed() {
    if (pickBoxText)
        if (auto* label = pickBoxText->GetComponentInChildren<engine::Text>(true)) label->text = kPickBoxTapText;
    Show(pickBoxPinter, false);
    Show(pickBoxHand, false);
}

void Tutorail::CellOpened() {
    Show(extrawordHand, true);
    Show(pickBoxGuide, false);
    MoveTo(pickBox, kTutorialPosition);
    Show(extraWordGuide, true);
}

void Tutorail::ExtraWordDialogOpened() {
    Show(extrawordHand, false);
    Show(extraWordGuide, false);
    Show(tutoralComepleteText, true);
}

void Tutorail::ExtraWordDialogClosed() {
    if (HandAnimation* hands = HandAnimation::instance) {
        Show(hands->handPointer1, true);
        Show(hands->FirstLine, true);
        hands->activateAnimation(1);
    } else {
        HandAnimation::activateAnimation(1);
    }
    Enable(lineDrawer, true);
    drawingStarted_ = true;
}

void Tutorail::ExtraWordDialogDismissed() {
    if (drawingStarted_) return;
    Show(tutoralComepleteText, false);
    Show(extrawordHand, true);
    Show(extraWordGuide, true);
}
