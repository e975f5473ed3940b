// Gives its own camera the orthographic size of another camera, every frame.
#pragma once
#include "engine/Object.h"
#include "engine/Render.h"

class CopyCamera : public engine::Component {
public:
    engine::Camera* target = nullptr;
    bool copySize = true;
    engine::Camera* cam = nullptr;  // the camera on this object, taken before the first frame

protected:
    void Start() override { cam = gameObject().GetComponent<engine::Camera>(); }
    void Update() override {
        if (copySize && target && cam) cam->orthographicSize = target->orthographicSize;
    }
};
