#include "ui/KeyboardControls.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "ui/DialogController.h"

void KeyShortcut::Update() {
    if (!engine::Input::GetKeyDown(key) || DialogController::AnyShowing() || engine::ModalLayer::AnyActive()) return;
    if (allowed && !allowed()) return;
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->Click();
}

engine::Button* KeyboardFocus::focused() const {
    return dynamic_cast<engine::Button*>(engine::Engine::Current().ComponentById(focusedId_));
}

engine::GameObject* KeyboardFocus::Scope() const {
    if (DialogController::instance && DialogController::instance->current)
        return &DialogController::instance->current->gameObject();
    if (const engine::ModalLayer* layer = engine::ModalLayer::Top()) return &layer->gameObject();
    return nullptr;
}

void KeyboardFocus::FocusOn(engine::Button* button) {
    engine::Engine& engine = engine::Engine::Current();
    if (engine::GameObject* ring = engine.ObjectById(ringId_)) engine.Destroy(*ring);
    ringId_ = 0;
    focusedId_ = button ? button->id() : 0;
    if (!button) return;
    // The ring is a halo just behind the button, in its shape and a little
    // larger: a sibling drawn before it, made and gone with its dialog.
    engine::GameObject& target = button->gameObject();
    engine::GameObject* parent = target.parent();
    if (!parent) return;
    engine::GameObject& ring = parent->CreateChild("FocusRing");
    ring.transform.EnableRect();
    ring.transform.anchorMin = target.transform.anchorMin;
    ring.transform.anchorMax = target.transform.anchorMax;
    ring.transform.pivot = target.transform.pivot;
    ring.transform.anchoredPosition = target.transform.anchoredPosition;
    ring.transform.SetSize(target.transform.size() + engine::Vec2{2 * ringWidth, 2 * ringWidth});
    ring.SetSiblingIndex(target.GetSiblingIndex());
    auto& image = ring.AddComponent<engine::Image>();
    image.color = ringColor;
    image.raycast = false;
    const auto* look = target.GetComponent<engine::Image>();
    image.shape = look ? look->shape : engine::Shape::RoundedRect;
    image.cornerRadius = (look ? look->cornerRadius : 0) + ringWidth;
    image.order = look ? look->order : 0;
    ringId_ = ring.id();
}

void KeyboardFocus::Update() {
    engine::GameObject* scope = Scope();
    const uint64_t scopeId = scope ? scope->id() : 0;
    if (scopeId != scopeId_) {
        scopeId_ = scopeId;
        FocusOn(nullptr);
    }
    if (!scope) return;
    engine::Button* current = focused();
    if (current && !current->isActiveAndEnabled()) FocusOn(current = nullptr);

    if (engine::Input::GetKeyDown(engine::Key::Tab)) {
        std::vector<engine::Button*> buttons;
        scope->GetComponentsInChildren(buttons);
        std::erase_if(buttons, [](engine::Button* b) { return !b->interactable || !b->isActiveAndEnabled(); });
        if (buttons.empty()) return;
        auto it = std::find(buttons.begin(), buttons.end(), current);
        FocusOn(it == buttons.end() || ++it == buttons.end() ? buttons.front() : *it);
    } else if (engine::Input::GetKeyDown(engine::Key::Return) && current) {
        current->Click();
    }
}
