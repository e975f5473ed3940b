// The game's dialogs: each is registered once, by name, with its class and
// its template (AddDialog), in GameDialogs(), which every scene's dialog
// controller takes.
#pragma once
#include <functional>
#include <utility>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "game/flow/DialogType.h"
#include "ui/DialogRegistry.h"

namespace scenes {

// The frame every dialog shares: its object covers the whole design area
// and carries the opening and closing animation (the returned animator).
engine::Animator& DialogFrame(engine::GameObject& o);
// Once the dialog's parts are made: they draw over the dialog overlay.
void FinishDialog(engine::GameObject& o);
inline constexpr const char* kDialogClosingClip = "Closing";

// Registers the dialog `type`: an object with the shared frame and a D on
// it, whose card and buttons `fill` adds. `onShow` runs each time the dialog
// is shown by name.
template <class D>
void AddDialog(DialogRegistry& registry, DialogType type, std::function<void(engine::GameObject&, D&)> fill,
               std::function<void()> onShow = {}) {
    registry.Add(
        type,
        [fill = std::move(fill)](engine::GameObject& o) {
            engine::Animator& anim = DialogFrame(o);
            D& dialog = o.AddComponent<D>();
            dialog.anim = &anim;
            dialog.hidingAnimation = kDialogClosingClip;
            fill(o, dialog);
            FinishDialog(o);
        },
        std::move(onShow));
}

// Every dialog of the game.
DialogRegistry GameDialogs();

}  // namespace scenes
