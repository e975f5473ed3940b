// The fitting camera: chooses the orthographic half-height so that a design
// area between a minimum and a maximum size always fits the screen, and
// tells its listeners after every fit. UICamera is the one the layout
// adjusters read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/Object.h"
#include "engine/Render.h"

// Callbacks without arguments, each under the handle that Add returned. A
// callback removed while the list is being raised is not called any more;
// one added meanwhile waits for the next raise.
class CallbackList {
public:
    int Add(std::function<void()> callback);
    void Remove(int handle);
    void Invoke();
    size_t size() const { return callbacks_.size(); }
    bool empty() const { return callbacks_.empty(); }

private:
    std::map<int, std::function<void()>> callbacks_;
    int next_ = 0;
};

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

    CallbackList onScreenSizeChanged;

    void UpdateCamera();
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

protected:
    void Awake() override;
    void Update() override;
};

// The camera every layout adjuster reads; the most recently created one.
class UICamera : public CCamera, public engine::SceneInstance<UICamera> {};
