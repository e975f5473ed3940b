#include "presentation/GridTile.h"

#include <array>

#include "engine/UI.h"

namespace {
// A picture is shown at its own size, so the size of the tile image's
// rectangle is the picture's size in pixels.
engine::Vec2 PictureSize(const engine::GameObject& copy) {
    if (const auto* image = copy.GetComponentInChildren<engine::Image>(true)) return image->transform().size();
    return copy.transform.size();
}
}  // namespace

void GridTile::Start() {
    if (numRight <= 0 || numTop <= 0 || !tile) return;
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* parent = parentTransform ? parentTransform : &gameObject();
    // The first copy tells the tile's size; it takes the first place.
    engine::GameObject* spare = &e.Instantiate(tile, parent);
    const engine::Vec2 size = PictureSize(*spare);
    for (int32_t i = 0; i < numRight; ++i)
        for (int32_t j = 0; j < numTop; ++j) {
            const float x = size.x / 2 + size.x * static_cast<float>(i);
            const float y = size.y / 2 + size.y * static_cast<float>(j);
            const std::array<engine::Vec3, 4> places{{{x, y, 0}, {-x, y, 0}, {x, -y, 0}, {-x, -y, 0}}};
            for (const engine::Vec3& place : places) {
                engine::GameObject& copy = spare ? *spare : e.Instantiate(tile, parent);
                spare = nullptr;
                copy.transform.SetLocalScale(1.f);
                copy.transform.SetLocalPosition(place);
            }
        }
}
