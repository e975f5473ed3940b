// Fills a background with copies of a tile: numRight columns and numTop rows
// in each quadrant around the parent's origin, made once before the first
// frame.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class GridTile : public engine::Component {
public:
    engine::Engine::Template tile;  // an object carrying an Image
    int32_t numTop = 0, numRight = 0;
    engine::GameObject* parentTransform = nullptr;  // where the copies go
    // Scene data that no step reads.
    int32_t numBottom = 0, numLeft = 0;
    engine::Vec3 centerPosition;

protected:
    void Start() override;
};
