#include "scenes/GameLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/wheel/Pan.h"
#include "presentation/CCamera.h"
#include "scenes/SceneContext.h"

using engine::GameObject;
using engine::Vec2;

namespace scenes {

namespace {

bool PinnedTo(const GameObject& o, float edgeY) {
    const auto& t = o.transform;
    // Hung from an edge by its own centre (not a strip that hangs outside it).
    return t.hasRect() && t.anchorMin.y == edgeY && t.anchorMax.y == edgeY && t.anchorMin.x == 0.5f &&
           t.anchorMax.x == 0.5f && t.pivot.y == 0.5f;
}

GameObject& Group(GameObject& canvas, const std::string& name, Vec2 anchor, Vec2 size, int index) {
    GameObject& group = MakeUi(canvas, name, size);
    group.transform.anchorMin = group.transform.anchorMax = anchor;
    group.transform.pivot = {0.5f, anchor.y};
    group.transform.SetSize(size);
    group.SetSiblingIndex(index);
    return group;
}

}  // namespace

GameLayout& GroupGameScene(GameObject& canvas) {
    GameObject* panel = canvas.FindChild("Board");
    GameObject* wheel = canvas.FindChild("Wheel");
    std::vector<GameObject*> bottom, top;
    for (const auto& child : canvas.children()) {
        if (PinnedTo(*child, 0)) bottom.push_back(child.get());
        else if (PinnedTo(*child, 1)) top.push_back(child.get());
    }

    // The groups take the places of the board and of the wheel among the
    // canvas's children, so everything draws in the order it did.
    GameObject& boardArea = Group(canvas, "BoardArea", {0.5f, 0.5f}, {GameSceneContext::kDesignWidth, 0},
                                  panel ? panel->GetSiblingIndex() : 0);
    if (panel) {
        panel->SetParent(&boardArea);
        panel->transform.anchoredPosition = {};
    }
    GameObject& controls =
        Group(canvas, "Controls", {0.5f, 0}, {GameLayout::kControlsWidth, GameSceneContext::kDesignHeight},
              wheel ? wheel->GetSiblingIndex() : static_cast<int>(canvas.children().size()));
    for (GameObject* o : bottom) o->SetParent(&controls);

    // Side items of the top bar keep to the canvas's sides, however wide.
    for (GameObject* o : top) {
        auto& t = o->transform;
        const float x = t.anchoredPosition.x;
        if (std::abs(x) < GameSceneContext::kDesignWidth / 4) continue;
        const float side = x < 0 ? 0.f : 1.f;
        const Vec2 size = t.size();
        t.anchorMin.x = t.anchorMax.x = side;
        t.anchoredPosition.x = x + (x < 0 ? 1 : -1) * GameSceneContext::kDesignWidth / 2;
        t.SetSize(size);
    }

    auto& layout = canvas.AddComponent<GameLayout>();
    layout.canvas = &canvas;
    layout.controls = &controls;
    layout.boardArea = &boardArea;
    layout.boardPanel = panel;
    layout.dialogRoot = canvas.FindChild("DialogRoot");
    if (GameObject* screen = canvas.FindChild("NewWinScreen"))
        if (GameObject* card = screen->FindChild("WinPanel")) layout.winCard = card->GetComponent<FitScale>();
    if (GameObject* guide = controls.FindChild("HintGuide"))
        if (GameObject* pointer = guide->FindChild("Pointer")) {
            layout.hintGuide = Placement::Of(*guide);
            layout.hintGuidePointer = Placement::Of(*pointer);
            layout.hintButton = controls.FindChild("HintButton");
        }
    return layout;
}

void FitDialogs(GameObject* dialogRoot, bool landscape, Vec2 canvasSize) {
    if (dialogRoot)
        dialogRoot->transform.SetLocalScale(landscape ? std::min(1.f, canvasSize.y / GameLayout::kTallestDialog) : 1.f);
}

Placement Placement::Of(GameObject& o) {
    const auto& t = o.transform;
    return {&o, t.anchorMin, t.anchorMax, t.pivot, t.anchoredPosition, t.sizeDelta, t.localScale(), t.localRotation()};
}

void Placement::Restore() const {
    if (!object) return;
    auto& t = object->transform;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.pivot = pivot;
    t.anchoredPosition = anchoredPosition;
    t.sizeDelta = sizeDelta;
    t.SetLocalScale(scale);
    t.SetLocalRotation(rotation);
}

void SceneLayout::Start() {
    Relayout();
    subscription_.Follow([this] { Relayout(); });
}

void SceneLayout::Update() {
    const UICamera* camera = UICamera::instance;
    if (canvas && (canvas->transform.size() != canvasSize_ || (camera && camera->landscape) != landscape_))
        Relayout();
}

void SceneLayout::Relayout() {
    if (!canvas) return;
    canvasSize_ = canvas->transform.size();
    const UICamera* camera = UICamera::instance;
    landscape_ = camera && camera->landscape;
    if (arrange) arrange(landscape_, canvasSize_);
}

void GameLayout::Start() {
    Relayout();
    subscription_.Follow([this] { Relayout(); });
}

void GameLayout::Update() {
    // The board sizes itself when its level loads, and again on a new one.
    if ((boardPanel && boardPanel->transform.size() != panelSize_) || canvas->transform.size() != canvasSize_)
        Relayout();
}

void GameLayout::PlaceHintGuide(float roomBelow) {
    if (!hintGuide.object || !hintGuidePointer.object || !hintButton) return;
    hintGuide.Restore();
    hintGuidePointer.Restore();
    auto& guide = hintGuide.object->transform;
    auto& pointer = hintGuidePointer.object->transform;
    const Vec2 size = guide.size();
    const Vec2 hint = hintButton->transform.anchoredPosition;
    if (!landscape_) {
        // Above the wheel, where it was built: the extra-words button stands
        // straight under it in the hint button's column, so the pointer sits
        // clear of that column and turns to aim at the hint button past it.
        pointer.anchoredPosition = {hint.x + kGuideAimClear - guide.anchoredPosition.x, -size.y / 2 + kGuideAimInset};
        const Vec2 tip = guide.anchoredPosition + pointer.anchoredPosition;
        // The square's corner that points down at 45 degrees points at the
        // hint button's centre.
        const float aim = std::atan2(hint.y - tip.y, hint.x - tip.x) * 180.f / 3.14159265f;
        pointer.SetLocalRotation(aim + 135.f);
        pointer.SetLocalScale(kGuideAimScale);
        return;
    }
    // Under the wheel, its top edge a little above the controls' bottom, the
    // pointer on its top edge straight under the hint button. Where the
    // window leaves too little room under the controls (a very wide one),
    // the guide shrinks rather than rise into the hint hand's cuff or run
    // off the bottom edge.
    const float height = std::min(size.y, kGuideUnderWheel + roomBelow - kGuideEdgeGap);
    const float scale = std::max(height, 1.f) / size.y;
    guide.SetLocalScale(scale);
    const float x = hint.x + (size.x / 2 - kGuidePointerInset) * scale;
    guide.anchoredPosition = {x, kGuideUnderWheel - size.y * scale / 2};
    pointer.anchoredPosition = {(hint.x - x) / scale, size.y / 2 - 4};
}

void GameLayout::Relayout() {
    if (!canvas || !controls || !boardArea) return;
    const Vec2 c = canvas->transform.size();
    canvasSize_ = c;
    panelSize_ = boardPanel ? boardPanel->transform.size() : Vec2{};
    const UICamera* camera = UICamera::instance;
    landscape_ = camera && camera->landscape;
    const float top = c.y / 2 - kTopBarHeight;  // the top bar's lower edge, from the centre

    auto& ct = controls->transform;
    float controlsScale = 1, controlsX = 0, controlsBottom = 0;
    if (landscape_) {
        // The right side: as large as the height allows, up to 45 % of the width.
        const float roomHeight = c.y - kTopBarHeight - kMargin;
        controlsScale = std::min({1.f, roomHeight / kControlsHeight, 0.45f * c.x / kControlsWidth});
        controlsX = c.x / 2 - kMargin - kControlsWidth * controlsScale / 2;
        controlsBottom = (roomHeight - kControlsHeight * controlsScale) / 2;
    } else {
        // A phone taller than the design: the controls rise by part of the
        // extra height, so no wide gap is left between the board and the
        // wheel, which keeps further from the bottom edge too.
        controlsBottom = std::max(0.f, c.y - GameSceneContext::kDesignHeight) * kTallRise;
    }
    ct.SetLocalScale(controlsScale);
    ct.anchoredPosition = {controlsX, controlsBottom};

    // The board's room: portrait, between the top bar and the preview's top;
    // landscape, the left side below the top bar.
    engine::Rect room;
    if (landscape_) {
        const float left = -c.x / 2 + kMargin;
        const float right = controlsX - kControlsWidth * controlsScale / 2 - kMargin;
        room = {left, -c.y / 2 + kMargin, right - left, top - kGap - (-c.y / 2 + kMargin)};
    } else {
        float previewTop = -c.y / 2 + controlsBottom + GameSceneContext::kPreviewTop;
        room = {-c.x / 2, previewTop + kGap, c.x, top - kGap - (previewTop + kGap)};
    }
    boardRoom_ = room;
    float boardScale = 1;
    if (panelSize_.x > 0 && panelSize_.y > 0) {
        boardScale = std::min({1.f, room.width / panelSize_.x, room.height / panelSize_.y});
        // On a taller phone a board with room to spare grows a little,
        // keeping clear of the sides.
        if (!landscape_ && c.y > GameSceneContext::kDesignHeight && boardScale >= 1)
            boardScale = std::max(1.f, std::min({kTallBoardGrowth, (room.width - 2 * kMargin) / panelSize_.x,
                                                 room.height / panelSize_.y}));
    }
    auto& bt = boardArea->transform;
    bt.SetLocalScale(boardScale);
    bt.anchoredPosition = {room.x + room.width / 2, room.y + room.height / 2};

    PlaceHintGuide(controlsBottom / controlsScale);
    FitDialogs(dialogRoot, landscape_, c);
    if (winCard) {
        const float before = winCard->fit;
        winCard->fit = std::min(1.f, c.y / kWinCardHeight);
        auto& card = winCard->transform();
        card.SetLocalScale(card.localScale().x * winCard->fit / before);
        card.anchoredPosition.y = kWinCardRise * winCard->fit;
    }

    // The drag input hit-tests the places where the letters now are.
    if (Pan::instance) Pan::instance->RefreshPlacePositions();
}

}  // namespace scenes
