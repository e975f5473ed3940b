// Sizes its own rectangle every frame by the camera's fitting rule applied
// to its own design range: the rectangle keeps its design size while the
// screen's aspect lies in the range and shrinks to fit outside it.
#pragma once
#include <cstdint>

#include "engine/Object.h"

class LimitRectSize : public engine::Component {
public:
    // Scene data; sizes in layout units.
    bool landscape = false;
    int32_t matchWidthHeight = 0;  // 0: the width is fixed, the height follows
    float minWidth = 720, minHeight = 1280;
    float maxWidth = 720, maxHeight = 1280;

    // Computed.
    float aspect = 0, minAspect = 0, maxAspect = 0;
    bool matchWidth = true;
    float width = 0, height = 0;  // the size last given
    engine::Transform* rectTransform = nullptr;

protected:
    void Start() override;
    void Update() override;
};
