/*
 * Shows and hides guide panels and stores the done flag per type, not per panel, so finishing one
 * guide marks its whole type. The controller collects the guides afresh before each Show or Done
 * and passes the call on to those that match.
 */
#include "game/wheel/Guide.h"

#include "engine/Engine.h"
#include "game/flow/CPrefStore.h"
#include "kit/Timer.h"

void Guide::Show() {
    if (content) content->SetActive(true);
    if (autoHideAfterTime != kNeverHide) Timer::Schedule(*this, autoHideAfterTime, [this] { Done(); });
}

void Guide::Done() {
    if (content) content->SetActive(false);
    SetDone(type, true);
}

const char* Guide::TypeName(Type type) {
    switch (type) {
        case Type::SwitchBalls: return "SwitchBalls";
        case Type::TipSkipBall: return "TipSkipBall";
        case Type::TipSwitchBalls: return "TipSwitchBalls";
    }
    // Reached only by a value outside the enum, whose key would be "is_guide__done".
    return "";
}

std::string Guide::DoneKey(Type type) { return std::string("is_guide_") + TypeName(type) + "_done"; }

void Guide::SetDone(Type type, bool isDone) { CPrefStore::SetBool(DoneKey(type), isDone); }

bool Guide::IsDone(Type type) { return CPrefStore::GetBool(DoneKey(type), false); }

void GuideController::UpdateList() {
    guides.clear();
    for (const auto& root : engine::Engine::Current().roots())
        if (!root->destroyed()) root->GetComponentsInChildren(guides, true);
}

void GuideController::Show(Guide::Type type) {
    UpdateList();
    for (Guide* guide : guides)
        if (guide->type == type) guide->Show();
}

void GuideController::Done(Guide::Type type) {
    UpdateList();
    for (Guide* guide : guides)
        if (guide->type == type) guide->Done();
}

// Reads the list as the last refresh left it; before a refresh it is empty and the answer is
// false.
bool GuideController::IsShowing(Guide::Type type) const {
    for (const Guide* guide : guides)
        if (guide->type == type) return guide->content && guide->content->activeSelf();
    return false;
}
