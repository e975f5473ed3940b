/*
 * Helpers that scene builders assemble their screens from: MakeUi creates a sized child, AddImage
 * and AddText put one graphic on it and return it for further settings, and Pin re-anchors a
 * finished child.
 */
#include "scenes/SceneContext.h"

engine::GameObject& MakeUi(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 position) {
    engine::GameObject& o = parent.CreateChild(name);
    o.transform.EnableRect();
    o.transform.SetSize(size);
    o.transform.anchoredPosition = position;
    return o;
}

// Takes the centre-to-edge distance off y: the top bar's 590 becomes -50 from the top edge. The
// size is read before the anchors change and set again after.
engine::GameObject& Pin(engine::GameObject& o, Edge edge) {
    const float anchor = edge == Edge::Top ? 1.f : 0.f;
    const float shift = (edge == Edge::Top ? -0.5f : 0.5f) * GameSceneContext::kDesignHeight;
    const engine::Vec2 size = o.transform.size();
    o.transform.anchorMin.y = o.transform.anchorMax.y = anchor;
    o.transform.anchoredPosition.y += shift;
    o.transform.SetSize(size);
    return o;
}

engine::Image& AddImage(engine::GameObject& o, engine::Color color, engine::Shape shape, float corner) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.shape = shape;
    image.cornerRadius = corner;
    return image;
}

engine::Text& AddText(engine::GameObject& o, const std::string& text, float fontSize, engine::Color color) {
    auto& label = o.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}
