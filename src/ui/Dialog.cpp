#include "ui/Dialog.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/Sound.h"
#include "kit/Timer.h"
#include "services/AdmobAds.h"

void Dialog::Awake() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void Dialog::Start() { ownCompleteClosed_ = onDialogCompleteClosed.Connect([this] { OnDialogCompleteClosed(); }); }

void Dialog::Update() {
    // The back key belongs to a full-screen ad while one is in front.
    if (enableEscape && engine::Input::GetKeyDown(engine::Key::Escape) && !AdmobAds::FullScreenAdShowing()) Close();
}

bool Dialog::IsIdle() {
    info = anim ? anim->CurrentStateName(0) : std::string();
    return info == kIdleState;
}

void Dialog::Show() {
    if (!gameObject().destroyed()) gameObject().SetActive(true);
    if (anim && IsIdle()) {
        isShowing = true;
        anim->SetTrigger("show");
        onDialogOpened.Emit(*this);
    }
}

void Dialog::Close() {
    if (!isShowing) return;
    isShowing = false;
    const bool animated = anim && IsIdle() && !hidingAnimation.empty();
    if (animated) {
        anim->SetTrigger("hide");
        Timer::Schedule(*this, anim->ClipLength(hidingAnimation), [this] { DoClose(); });
    }
    // The listeners learn of the closing at its start. A dialog closed
    // without its clip goes right after them (outside a frame the object
    // goes at once, so they must run first).
    onDialogClosed.Emit(*this);
    if (!animated) DoClose();
}

void Dialog::DoClose() {
    // Outside a frame the object (and the signal with it) goes at once, so
    // the signal is emitted first, while the object is marked for
    // destruction; within a frame the object goes at the frame's end.
    engine::Engine& e = engine::Engine::Current();
    if (e.inFrame()) {
        e.Destroy(gameObject());
        onDialogCompleteClosed.Emit();
    } else {
        onDialogCompleteClosed.Emit();
        e.Destroy(gameObject());
    }
}

void Dialog::OnDialogCompleteClosed() { ownCompleteClosed_.Disconnect(); }

void Dialog::Hide() {
    gameObject().SetActive(false);
    isShowing = false;
}

void Dialog::PlayButton() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
