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
    // The ring is a child of the button: it moves, scales and goes with it.
    engine::GameObject& ring = button->gameObject().CreateChild("FocusRing");
    ring.transform.EnableRect();
    ring.transform.anchorMin = {0, 0};
    ring.transform.anchorMax = {1, 1};
    ring.transform.sizeDelta = {2 * ringWidth, 2 * ringWidth};
    auto& image = ring.AddComponent<engine::Image>();
    image.color = ringColor;
    image.outline = true;
    image.raycast = false;
    const auto* look = button->gameObject().GetComponent<engine::Image>();
    image.shape = look && look->shape == engine::Shape::Circle ? engine::Shape::Circle : engine::Shape::RoundedRect;
    image.cornerRadius = ringWidth;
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
