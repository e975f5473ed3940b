/*
 * Works out the margins between the UI camera's visible area and its design area, and shows or
 * hides a pair of bars for each. Start does this once and then follows the camera's size
 * notification; a scene load repeats both, since another camera may be the instance by then.
 * OnDestroy ends both connections, because their callbacks capture this.
 */
#include "presentation/Cover.h"

#include "engine/Engine.h"
#include "presentation/CCamera.h"

namespace {
void Show(engine::GameObject* bar, bool on) {
    if (bar) bar->SetActive(on);
}
}  // namespace

void Cover::Awake() {
    sceneLoaded_ = engine::Engine::Current().sceneLoaded.Connect([this](int) {
        if (isActiveAndEnabled()) UpdateAndFollow();
    });
}

void Cover::Start() { UpdateAndFollow(); }

void Cover::OnDestroy() {
    subscription_.Cancel();
    sceneLoaded_.Disconnect();
}

void Cover::UpdateAndFollow() {
    UpdateCover();
    subscription_.Follow([this] { UpdateCover(); });
}

void Cover::UpdateCover() {
    const UICamera* ui = UICamera::instance;
    if (!ui) return;
    // With virtualWidth 920 and width 3.6 the design area is 720 wide, which leaves 100 on each
    // side.
    const float side = (ui->virtualWidth - ui->width * 200) / 2;
    const float top = (ui->virtualHeight - ui->height * 200) / 2;
    const bool sides = side > 0.0001f, tops = top > 0.0001f;
    Show(left, sides);
    Show(right, sides);
    Show(above, tops);
    Show(below, tops);

    if (left) {
        const float barWidth = left->transform.size().x < side ? side : (ui->landscape ? 400.f : 800.f);
        left->transform.SetWidth(barWidth);
        if (right) right->transform.SetWidth(barWidth);
    }
    if (above) {
        const float barHeight = above->transform.size().y < top ? top : (ui->landscape ? 800.f : 400.f);
        above->transform.SetHeight(barHeight);
        if (below) below->transform.SetHeight(barHeight);
    }
}
