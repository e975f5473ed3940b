/*
 * Clamps the screen's aspect to a range computed once in Start and derives both sides of the
 * rectangle from it each frame. The aspect is width over height in landscape and height over width
 * in portrait, so the two branches mirror each other.
 */
#include "presentation/LimitRectSize.h"

#include <algorithm>

#include "engine/Engine.h"
#include "presentation/CCamera.h"

void LimitRectSize::Start() {
    matchWidth = matchWidthHeight == 0;
    rectTransform = &transform();
    DesignAspectRange(landscape, minWidth, minHeight, maxWidth, maxHeight, minAspect, maxAspect);
}

void LimitRectSize::Update() {
    const engine::Engine& e = engine::Engine::Current();
    const float sw = static_cast<float>(e.screenWidth()), sh = static_cast<float>(e.screenHeight());
    float w, h;
    if (landscape) {
        aspect = sw / sh;
        const float c = std::clamp(aspect, minAspect, maxAspect);
        if (matchWidth) {
            w = aspect > maxAspect ? maxAspect * minWidth / aspect : minWidth;
            h = w / c;
        } else {
            h = aspect < minAspect ? aspect * minHeight / minAspect : minHeight;
            w = c * h;
        }
    } else {
        aspect = sh / sw;
        const float c = std::clamp(aspect, minAspect, maxAspect);
        if (matchWidth) {
            // With minAspect 1.5, minWidth 720 and aspect 1.2 the width drops to 576 and the
            // height to 864, which is all a 720-wide view has at that aspect.
            w = aspect < minAspect ? aspect * minWidth / minAspect : minWidth;
            h = c * w;
        } else {
            h = aspect > maxAspect ? maxAspect * minHeight / aspect : minHeight;
            w = h / c;
        }
    }
    width = w;
    height = h;
    if (rectTransform) rectTransform->SetSize({w, h});
}
