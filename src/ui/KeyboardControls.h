// Keyboard access to every control: a key that clicks one button of the
// scene, and the focus that Tab, Shift+Tab and the arrows move over the
// buttons of whatever is on top (the open dialog, a full-screen card, a part
// of the scene that claims the keys, else the scene itself), Enter or Space
// pressing the focused one.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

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

// On a button's object: the focus starts there in its scope (the home's
// PLAY, the map's newest level). Only while enabled.
class FocusStart : public engine::Component {};

// Its buttons are one stop of Tab, at the one focused last (else the
// start, else the first in reading order); the arrows move among them
// before they leave the group.
class FocusGroup : public engine::Component {};

// On a button's object: when the button goes while it has the focus
// (hidden or turned off: a page button at the last page), the focus moves
// to `to` if that can take it (the other page button). Without one, or when
// it cannot, the focus moves to the nearest button left in the scope.
class FocusFallback : public engine::Component {
public:
    engine::GameObject* to = nullptr;
};

// A part of the scene that takes the keyboard's focus while `claims` says
// so (the board while the pick box waits for a cell); its buttons are
// reached only then.
class FocusScope : public engine::Component {
public:
    std::function<bool()> claims;
    bool Claiming() const { return isActiveAndEnabled() && claims && claims(); }
    // The first enabled scope that claims the keys now, or null.
    static FocusScope* Claimant();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

// One per scene, on the screen root, made first so that it hears the keys
// before anything else does. Tab and Shift+Tab go round the scope's stops
// in reading order (rows from the top, each from the left; a group where
// it lies), from a start that is the first made where none is marked (a
// card's first choice, not its close button in the corner); an arrow goes
// to the nearest button that way; Enter or
// Space clicks the focused button and is used up. The focus is shown by a
// ring around the button, over everything but the scene fader.
//
// The focus shows only for the keyboard: a press of the pointer, or typed
// letters (they go to the wheel), hide it. With nothing focused, the first
// Tab or arrow shows it on the scope's start (a FocusStart, or the first
// stop) without moving on; Enter or Space press the start at once, showing
// the ring on it, where there is one: over a dialog, a card or a claiming
// part, or on a screen with a FocusStart (PLAY at home, the map's newest
// level); elsewhere (a level) they keep their own meaning. A scope that
// comes up while the keyboard was used last is focused on its start at
// once, and the scene gets back the focus it had when a dialog closes. A
// focused button that goes hands the focus on (see FocusFallback), so the
// ring never vanishes under the keys.
class KeyboardFocus : public engine::Component, public engine::SceneInstance<KeyboardFocus> {
public:
    engine::Color ringColor{1, 1, 1, 1};       // the outer line, for dark faces
    engine::Color ringInnerColor{0, 0, 0, 1};  // the inner line, for light faces
    float ringWidth = 8, ringInnerWidth = 5;   // layout units, outside the button's edge
    int ringOrder = 0;                         // the ring's draw order
    float scrollMargin = 24;  // a focused button in a scroll view is brought this far inside

    engine::Button* focused() const;
    engine::GameObject* ring() const;
    // Focuses the button (null: nothing) as the keys would, showing the
    // ring and bringing it into view.
    void FocusOn(engine::Button* button);

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Direction { Left, Right, Up, Down };
    struct Scope {
        engine::GameObject* root = nullptr;
        bool layer = false;  // a dialog, a card or a claiming part: it has a start
    };
    Scope CurrentScope() const;
    std::vector<engine::Button*> Focusables(const Scope& scope) const;
    // The stops of Tab: one per button, one per group, in the order they
    // were made (the first is a scope's start when none is marked).
    std::vector<engine::Button*> Stops(const std::vector<engine::Button*>& buttons) const;
    // The stops in the order Tab takes them: the screen's reading order.
    std::vector<engine::Button*> OnScreen(std::vector<engine::Button*> stops) const;
    engine::Button* StartOf(const Scope& scope, const std::vector<engine::Button*>& buttons, bool any) const;
    engine::Button* Step(const std::vector<engine::Button*>& buttons, engine::Button* from, bool back) const;
    engine::Button* Toward(const std::vector<engine::Button*>& buttons, engine::Button* from, Direction d) const;
    // Where the focus goes when the focused button has gone.
    engine::Button* Successor(const Scope& scope) const;
    void PlaceRing();

    uint64_t focusedId_ = 0, scopeId_ = 0, ringId_ = 0;
    engine::Vec2 focusedAt_;  // the focused button's centre, in world units
    uint64_t sceneFocus_ = 0;                   // what the scene had focused under the last layer
    std::map<uint64_t, uint64_t> groupFocus_;  // group object -> the button focused last in it
};
