/*
 * Measures from edges at plus and minus the camera's half extents and leaves unflagged axes alone;
 * if both flags of an axis are set, right and bottom win.
 */
#include "presentation/MarginObject.h"

#include "presentation/CCamera.h"

void MarginObject::Start() {
    const UICamera* ui = UICamera::instance;
    if (!ui) return;
    const float w = ui->width, h = ui->height;  // the view is centred on the origin
    engine::Vec3 p = transform().position();
    if (isMarginLeft) p.x = marginLeft - w;
    if (isMarginRight) p.x = w - marginRight;
    if (isMarginTop) p.y = h - marginTop;
    if (isMarginBottom) p.y = marginBottom - h;
    transform().SetPosition(p);
}
