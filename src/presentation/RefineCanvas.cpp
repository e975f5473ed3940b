/*
 * Sizes the rectangles in Start and on each later notification; the camera's half extents times
 * 200 give layout units, so a width of 3.6 becomes 720.
 */
#include "presentation/RefineCanvas.h"

#include "presentation/CCamera.h"

void RefineCanvas::Start() {
    OnScreenSizeChanged();
    subscription_.Follow([this] { OnScreenSizeChanged(); });
}

void RefineCanvas::OnScreenSizeChanged() {
    const UICamera* ui = UICamera::instance;
    if (!ui) return;
    for (engine::GameObject* canvas : canvases)
        if (canvas) canvas->transform.SetSize({ui->width * 200, ui->height * 200});
    for (engine::GameObject* canvas : screensizeCanvases)
        if (canvas) canvas->transform.SetSize({ui->virtualWidth, ui->virtualHeight});
}
