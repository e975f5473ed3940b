// Pins its object at a margin from the edges of the UI camera's fitted
// design area, once, before its first frame.
#pragma once
#include "engine/Object.h"

class MarginObject : public engine::Component {
public:
    bool isMarginLeft = false, isMarginRight = false, isMarginTop = false, isMarginBottom = false;
    float marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // world units

protected:
    void Start() override;
};
