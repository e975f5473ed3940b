// The fitting camera: chooses the orthographic half-height so that a design
// area between a minimum and a maximum size always fits the screen, and
// tells its listeners after every fit. UICamera is the one the layout
// adjusters read.
#pragma once
#include <cstdint>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Signal.h"

// The range of screen aspects a design area between a minimum and a maximum
// size can follow: height / width in portrait, width / height in landscape.
void DesignAspectRange(bool landscape, float minWidth, float minHeight, float maxWidth, float maxHeight,
                       float& minAspect, float& maxAspect);

class CCamera : public engine::Component {
public:
    // Scene data. Sizes are layout units (200 per world unit of half-extent).
    bool landscape = false;
    float minWidth = 720, minHeight = 1280;
    float maxWidth = 720, maxHeight = 1280;

    // Results of the last fit.
    float virtualWidth = 0, virtualHeight = 0;  // whole visible area, layout units
    int32_t screenWidth = 0, screenHeight = 0;  // pixels
    float aspect = 0;
    engine::Camera* cam = nullptr;
    bool matchWidth = false;
    float width = 0, height = 0;  // half-extents of the fitted design area, world units
    float minAspect = 0, maxAspect = 0;

    engine::Signal<> onScreenSizeChanged;

    // A second design area for screens wider than tall. When set (its width
    // above 0) the camera follows the screen's shape: landscape with this
    // design while the width exceeds the height, portrait with the one of
    // the fields above otherwise, switching at the fit that sees the change.
    struct Design {
        float minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };
    Design landscapeDesign;

    void UpdateCamera();
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

protected:
    void Awake() override;
    void Update() override;

private:
    void UseDesign(bool landscapeScreen);
    Design portraitDesign_;
};

// The camera every layout adjuster reads; the most recently created one.
class UICamera : public CCamera, public engine::SceneInstance<UICamera> {};
