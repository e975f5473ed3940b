/*
 * Resizes its rectangle from the UI camera's last fit, at start, after scene loads while active,
 * and on each size change it follows.
 */
#include "presentation/CanvasRefiner.h"

#include "engine/Engine.h"
#include "presentation/CCamera.h"

void CanvasRefiner::Awake() {
    sceneLoaded_ = engine::Engine::Current().sceneLoaded.Connect([this](int) {
        if (isActiveAndEnabled()) RefreshAndFollow();
    });
}

void CanvasRefiner::Start() { RefreshAndFollow(); }

void CanvasRefiner::OnDestroy() {
    subscription_.Cancel();
    sceneLoaded_.Disconnect();
}

void CanvasRefiner::RefreshAndFollow() {
    tr = &transform();
    OnScreenSizeChanged();
    subscription_.Follow([this] { OnScreenSizeChanged(); });
}

void CanvasRefiner::OnScreenSizeChanged() {
    const UICamera* ui = UICamera::instance;
    // Without a UI camera the rectangle keeps its size.
    if (!ui || !tr) return;
    if (isFullScreen) tr->SetSize({ui->virtualWidth, ui->virtualHeight});
    else {
        // A fitted height of 6.4 with an inset of 100 gives 1180 units, and a root moves up 0.5,
        // half the inset.
        tr->SetSize({ui->width * 200, ui->height * 200 - bottomInset});
        // A root's position is in world units (100 layout units each).
        if (bottomInset != 0 && !gameObject().parent()) tr->anchoredPosition.y = bottomInset / 200;
    }
}
