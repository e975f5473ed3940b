#include "scenes/SceneContext.h"

engine::GameObject& MakeUi(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 position) {
    engine::GameObject& o = parent.CreateChild(name);
    o.transform.EnableRect();
    o.transform.SetSize(size);
    o.transform.anchoredPosition = position;
    return o;
}
