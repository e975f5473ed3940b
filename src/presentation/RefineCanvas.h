// Sizes a set of rectangles: some to the UI camera's fitted design area,
// others to its whole visible area, again after every change of screen size.
#pragma once
#include <vector>

#include "engine/Object.h"
#include "presentation/ScreenFitHooks.h"

class RefineCanvas : public engine::Component {
public:
    std::vector<engine::GameObject*> canvases;            // design area
    std::vector<engine::GameObject*> screensizeCanvases;  // visible area

    void OnScreenSizeChanged();

protected:
    void Start() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    ScreenSizeSubscription subscription_;
};
