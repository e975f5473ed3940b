/*
 * Queues messages and shows them one after another. Show, Hide and CompleteHiding follow each
 * other through Timer, and the last one asks for the next message. isShowing stays true over the
 * whole chain, so a request made meanwhile waits in the queue.
 */
#include "kit/Toast.h"

#include "engine/Engine.h"
#include "kit/Timer.h"

void Toast::ShowMessage(const std::string& msg, float duration) {
    queue.push_back({msg, duration, engine::Time::time()});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    while (!queue.empty() && !isShowing) {
        AToast request = queue.front();
        queue.pop_front();
        // A message queued at 10.0 whose turn comes at 13.75 is dropped, since 10.0 is below
        // 11.75; the loop then tries the next.
        if (request.requestTime < engine::Time::time() - 2.0) continue;  // stale
        Show(request);
        return;
    }
}

void Toast::SetChildrenActive(bool active) {
    // Only the children are switched: the timers are hosted on this component and would be lost if
    // its own object were deactivated.
    for (const auto& child : gameObject().children()) child->SetActive(active);
}

void Toast::Show(const AToast& request) {
    SetChildrenActive(true);
    SetMessage(request.msg);
    engine::Announce(request.msg);
    if (animator) animator->SetBool("show", true);
    Timer::Schedule(*this, request.duration, [this] { Hide(); });
    isShowing = true;
}

void Toast::SetMessage(const std::string& msg) {
    auto* label = messageTransform ? messageTransform->GetComponent<engine::Text>() : nullptr;
    if (label) label->text = msg;
    // The label measures the new text by the next frame.
    Timer::Schedule(*this, 0, [this, label] {
        if (label && backgroundTransform) backgroundTransform->transform.SetWidth(label->preferredWidth() + 30);
    });
}

void Toast::Hide() {
    if (animator) animator->SetBool("show", false);
    Timer::Schedule(*this, 0.75f, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing = false;
    ShowOldestToast();
}
