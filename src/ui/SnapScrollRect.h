// A scroll view that snaps to whole pages: the finger drags freely, and on
// release the view glides to the page the drag's length and direction
// choose. One indicator per page is lit for the current page; the current
// page's child can be enlarged; a tap on the content jumps to a page.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/UI.h"

struct ScaleItem {
    bool enabled = false;
    float scaleNormal = 1;
    float scaleTo = 1.2f;
    float time = 0.3f;
};

class SnapScrollRect : public engine::Component {
public:
    int screens = 0;
    std::vector<float> points;
    int speed = 10;
    float stepSize = 0;
    engine::ScrollView* scroll = nullptr;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::vector<engine::GameObject*> indicators;
    engine::Text* tabName = nullptr;
    std::string tabNamePrefix;
    ScaleItem scaleItem;
    std::function<void(int)> onPageChanged;
    double beginDragTimer = 0;
    int direction = 1;

    static constexpr float kQuickSwipeSeconds = 0.15f;
    static constexpr float kQuickSwipeDelay = 0.1f;

    void InitPoints(int screens);
    void MoveToPage(int page);
    void SetPage(int page);
    void NextPage();
    void PreviousPage();
    void UpdateIndicator();
    void ScaleEffect(int page, bool immediate);

    // The drag notifications of the scroll view.
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

    // The page a quick swipe in `direction` lands on from position f.
    int FastSwipePage(float f) const;
    // The page whose point is nearest to f (the first one on ties).
    int NearestPage(float f) const;
    // The normalized position on the axis the view scrolls on.
    float Position() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetPosition(float value);
    engine::Connection begin_, drag_, end_;
};

// Jumps to the page under a tap on the content.
class ScrollViewContent : public engine::Component, public engine::PointerHandler {
public:
    SnapScrollRect* snapScroll = nullptr;
    int numItems = 1;

    // A tap at x in the content's local units, measured from its pivot.
    void OnClickAt(float localX);

    bool WantsClick() const override { return true; }
    void OnPointerClick(const engine::PointerEvent& e) override;
};
