/*
 * Fits an orthographic camera to a design area whenever the screen size changes. The screen's
 * aspect is clamped to the range the design can follow, which gives the fitted half-extents;
 * screens outside the range get extra visible area. Listeners are told last, when all results are
 * in place.
 */
#include "presentation/CCamera.h"

#include <algorithm>

#include "engine/Engine.h"

void DesignAspectRange(bool landscape, float minWidth, float minHeight, float maxWidth, float maxHeight,
                       float& minAspect, float& maxAspect) {
    // Pairs the smallest long side with the largest short side for the minimum, and the reverse
    // for the maximum. In portrait, 720x1280 to 720x1560 gives about 1.78 to 2.17.
    if (landscape) {
        minAspect = minWidth / std::max(minHeight, maxHeight);
        maxAspect = maxWidth / std::min(minHeight, maxHeight);
    } else {
        minAspect = minHeight / std::max(minWidth, maxWidth);
        maxAspect = maxHeight / std::min(minWidth, maxWidth);
    }
}

void CCamera::Awake() {
    cam = gameObject().GetComponent<engine::Camera>();
    // Saved before the first fit, since UseDesign overwrites these public fields.
    portraitDesign_ = {minWidth, minHeight, maxWidth, maxHeight};
    matchWidth = minWidth == maxWidth;
    DesignAspectRange(landscape, minWidth, minHeight, maxWidth, maxHeight, minAspect, maxAspect);
    UpdateCamera();
}

void CCamera::UseDesign(bool landscapeScreen) {
    const Design& d = landscapeScreen ? landscapeDesign : portraitDesign_;
    landscape = landscapeScreen;
    minWidth = d.minWidth;
    minHeight = d.minHeight;
    maxWidth = d.maxWidth;
    maxHeight = d.maxHeight;
    matchWidth = minWidth == maxWidth;
    DesignAspectRange(landscape, minWidth, minHeight, maxWidth, maxHeight, minAspect, maxAspect);
}

void CCamera::Update() {
    const engine::Engine& e = engine::Engine::Current();
    if (e.screenWidth() != screenWidth || e.screenHeight() != screenHeight) UpdateCamera();
}

void CCamera::UpdateCamera() {
    const engine::Engine& e = engine::Engine::Current();
    screenWidth = e.screenWidth();
    screenHeight = e.screenHeight();
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Has to come before the aspect, whose direction depends on the landscape flag set here.
    if (landscapeDesign.minWidth > 0 && landscapeDesign.minHeight > 0) UseDesign(w > h);
    aspect = landscape ? w / h : h / w;
    const float c = std::clamp(aspect, minAspect, maxAspect);

    float halfHeight;
    if (landscape) {
        if (matchWidth) {
            width = minWidth / 200;
            height = width / c;
        } else {
            height = minHeight / 200;
            width = c * height;
        }
        // Narrower than the narrowest design: the design width fills the screen.
        halfHeight = aspect < minAspect ? width / aspect : height;
    } else {
        if (matchWidth) {
            width = minWidth / 200;
            height = c * width;
        } else {
            height = minHeight / 200;
            width = height / c;
        }
        // Taller than the tallest design: the design width fills the screen
        // and the extra room goes above and below.
        halfHeight = aspect < maxAspect ? height : aspect * width;
    }
    if (cam) cam->orthographicSize = halfHeight;

    // Portrait 720x1280 on a 1080x2400 screen: aspect 2.22 is clamped to 1.78, width is 3.6,
    // halfHeight 8, and the visible area 720x1600.
    virtualHeight = halfHeight * 200;
    virtualWidth = landscape ? virtualHeight * aspect : virtualHeight / aspect;
    onScreenSizeChanged.Emit();
}
