/*
 * Switches guides, hands and the drag input as the player works through the tutorial. Awake
 * subscribes to announced steps and Take passes each to its method, which hides what the finished
 * step needed and shows what the next one needs. Start sets the opening state, or on other levels
 * clears the opening guide and enables drawing. No method checks that the previous step was taken,
 * so the order rests on the controls that announce them.
 */
#include "game/wheel/Tutorail.h"

#include "engine/UI.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/Prefs.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/LineDrawer.h"

namespace {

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
        // Tested at each announcement, since the same controls also announce their steps on
        // ordinary levels.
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
        engine::SetActive(hintGuide, false);
        engine::SetActive(hintHand, false);
        engine::SetActive(tutoralComepleteText, false);
        return;
    }
    MoveTo(pan, kTutorialPosition);
    engine::SetActive(hintGuide, true);
    // Drawing stays off until ExtraWordDialogClosed turns it on.
    Enable(lineDrawer, false);
    engine::SetActive(hintHand, true);
}

void Tutorail::HintPressed() {
    engine::SetActive(shuffleHand, true);
    engine::SetActive(hintHand, false);
    engine::SetActive(hintGuide, false);
    MoveTo(hintButton, kTutorialPosition);
    engine::SetActive(shuffleGuide, true);
}

void Tutorail::ShufflePressed() {
    engine::SetActive(shuffleHand, false);
    engine::SetActive(pickBoxHand, true);
    engine::SetActive(shuffleGuide, false);
    MoveTo(shuffleBox, kTutorialPosition);
    engine::SetActive(pickBoxGuide, true);
}

void Tutorail::PickBoxPressed() {
    if (pickBoxText)
        if (auto* label = pickBoxText->GetComponentInChildren<engine::Text>(true)) label->text = kPickBoxTapText;
    // The guide panel itself stays up, now with the new text, until CellOpened hides it.
    engine::SetActive(pickBoxPinter, false);
    engine::SetActive(pickBoxHand, false);
}

void Tutorail::CellOpened() {
    engine::SetActive(extrawordHand, true);
    engine::SetActive(pickBoxGuide, false);
    MoveTo(pickBox, kTutorialPosition);
    engine::SetActive(extraWordGuide, true);
}

void Tutorail::ExtraWordDialogOpened() {
    engine::SetActive(extrawordHand, false);
    engine::SetActive(extraWordGuide, false);
    engine::SetActive(tutoralComepleteText, true);
}

void Tutorail::ExtraWordDialogClosed() {
    if (HandAnimation* hands = HandAnimation::instance) {
        engine::SetActive(hands->handPointer1, true);
        engine::SetActive(hands->FirstLine, true);
        hands->activateAnimation(1);
    } else {
        // activateAnimation is static, so the animation is requested even without an instance;
        // only the hand and its line need one.
        HandAnimation::activateAnimation(1);
    }
    Enable(lineDrawer, true);
    drawingStarted_ = true;
}

void Tutorail::ExtraWordDialogDismissed() {
    // Once drawing has begun, a dismissal must not bring the earlier guide back. Before that, this
    // undoes ExtraWordDialogOpened, so the dialog can be opened again as the same step.
    if (drawingStarted_) return;
    engine::SetActive(tutoralComepleteText, false);
    engine::SetActive(extrawordHand, true);
    engine::SetActive(extraWordGuide, true);
}
