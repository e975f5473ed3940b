// Keyboard access to buttons: a key that clicks one button of the scene, and
// Tab / Enter focus inside whatever covers the scene (the open dialog, or
// the level-complete card). Both wait while something covers their own
// place: a shortcut under a dialog does nothing.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Input.h"
#include "engine/UI.h"

// Clicks the button on its own object when the key goes down, unless a
// dialog or a modal layer is up or `allowed` says no.
class KeyShortcut : public engine::Component {
public:
    engine::Key key = engine::Key::Count;
    std::function<bool()> allowed;  // empty: always

protected:
    void Update() override;
};

// One per scene. While a dialog is open (or else a modal layer is on), Tab
// moves a focus ring over its active buttons in tree order, wrapping
// around, and Enter clicks the focused one. A focus left behind by a closed
// dialog is forgotten.
class KeyboardFocus : public engine::Component, public engine::SceneInstance<KeyboardFocus> {
public:
    engine::Color ringColor{1, 1, 1, 1};
    float ringWidth = 7;  // layout units, outside the button's edge

    engine::Button* focused() const;

protected:
    void Update() override;

private:
    engine::GameObject* Scope() const;
    void FocusOn(engine::Button* button);
    uint64_t focusedId_ = 0, ringId_ = 0, scopeId_ = 0;
};
