/*
 * Builds the parts that scenes are put together from. Label and Panel wrap MakeUi with a text or
 * an image, and MakeButton stacks the two. BuildCameraAndCanvas has to come first, since the
 * canvas it returns is the parent for the background, cover, toast and dialog builders; the screen
 * fader hangs from another root and so brings its own scale. Toast and fader choose their
 * animation from a Look inside a FollowLook callback, not once at build time.
 */
#include "scenes/SceneParts.h"

#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "kit/Toast.h"
#include "presentation/CCamera.h"
#include "presentation/CanvasRefiner.h"
#include "presentation/Cover.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "ui/DialogController.h"
#include "ui/DialogOverlay.h"
#include "ui/KeyboardControls.h"
#include "ui/ScreenFader.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {

GameObject& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vec2 box,
                  Vec2 position, Color color) {
    GameObject& o = MakeUi(parent, name, box, position);
    AddText(o, text, size, color);
    return o;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 size, Vec2 position, Color color, float radius) {
    GameObject& o = MakeUi(parent, name, size, position);
    AddImage(o, color, engine::Shape::RoundedRect, radius);
    return o;
}

GameObject& MakeButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 position,
                       Color color, std::function<void()> onClick, float fontSize) {
    GameObject& o = Panel(parent, name, size, position, color, size.y / 2);
    Label(o, name + "Label", text, fontSize, size, {});
    Face(*o.GetComponent<engine::Image>(), palette::Solid(color));
    auto& button = o.AddComponent<engine::Button>();
    if (onClick) button.onClick.ConnectForLifetime(std::move(onClick));
    return o;
}

// Fills lines greedily: a word joins the current line while the measured result is within the
// width, otherwise it starts the next one. With room for "one two" but not "one two three", the
// break falls before "three". `bold` goes into the measuring, so it has to match the label's.
std::string WrapText(const std::string& text, float fontSize, float width, bool bold) {
    engine::FontMetrics& metrics = engine::Engine::Current().fontMetrics();
    std::string out, line;
    size_t start = 0;
    // `<=` lets the empty word after a trailing space through; after the last word, start is size
    // + 1 and the loop ends. Empty text gives an empty string.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // An empty line takes any word, so a word wider than the width stands unbroken on its own
        // line, with no blank line before it.
        if (!line.empty() && metrics.TextWidth(candidate, fontSize, bold) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    return out + line;
}

// Reaches only the graphics that exist at the time of the call, so it belongs after the subtree is
// built.
void SetOrder(GameObject& root, int order) {
    std::vector<engine::Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (auto* g : graphics) g->order = order;
}

void NoPresses(GameObject& object) { object.AddComponent<engine::CanvasGroup>().blocksRaycasts = false; }

GameObject& BuildCameraAndCanvas(engine::Engine& e, float bottomStrip) {
    auto& cameraObj = e.CreateObject("Main Camera");
    cameraObj.SetTag("MainCamera");
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.backgroundColor = palette::kCover;
    cameraObj.transform.SetLocalPosition({0, 0, -10});
    // Portrait: the design is 720 wide and 1280 to 1560 tall.
    auto& fit = cameraObj.AddComponent<UICamera>();
    fit.minWidth = fit.maxWidth = GameSceneContext::kDesignWidth;
    // The strip is added to both height limits and handed to the refiner as its inset. With a
    // strip of 100 the camera fits 1380 to 1660 units, which leaves the canvas its usual 1280 to
    // 1560.
    fit.minHeight = GameSceneContext::kDesignHeight + bottomStrip;
    fit.maxHeight = GameSceneContext::kTallestDesignHeight + bottomStrip;

    // The screen root follows the fitted design area; its refiner is built
    // first, so the canvas has its size before anything measures it.
    auto& canvas = e.CreateObject("Canvas");
    canvas.transform.EnableRect();
    canvas.transform.SetSize({GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    canvas.transform.SetLocalScale(0.01f);
    canvas.AddComponent<CanvasRefiner>().bottomInset = bottomStrip;
    // The keyboard's focus, before anything else that hears keys.
    auto& focus = canvas.AddComponent<KeyboardFocus>();
    focus.ringColor = palette::kFocusRingOuter;
    focus.ringInnerColor = palette::kFocusRing;
    focus.ringOrder = kFocusOrder;
    WatchLook(canvas);
    return canvas;
}

void UseLandscapeDesign(engine::Engine& e) {
    // The camera is looked up by name, so this has an effect only after BuildCameraAndCanvas; with
    // no such object or no UICamera it does nothing.
    if (GameObject* cameraObj = e.Find("Main Camera"))
        if (auto* fit = cameraObj->GetComponent<UICamera>())
            fit->landscapeDesign = {kLandscapeHeight, kLandscapeHeight, kLandscapeWidest, kLandscapeHeight};
}

engine::Image& BuildBackground(GameObject& canvas, const std::string& sprite) {
    GameObject& background =
        MakeUi(canvas, "Background", {GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    background.AddComponent<CanvasRefiner>().isFullScreen = true;
    auto& image = AddImage(background, palette::kBackgroundTop);
    image.color = Color{1, 1, 1, 1};
    image.sprite = sprite;
    image.raycast = false;
    return image;
}

// Dark bars over whatever lies outside the design area, for windows whose
// shape the design cannot follow; each bar grows outwards from its edge.
void BuildCover(GameObject& canvas) {
    GameObject& root = canvas.CreateChild("Cover");
    root.transform.EnableRect();
    root.transform.anchorMin = {0, 0};
    root.transform.anchorMax = {1, 1};
    // The anchor picks the design edge, the pivot the side of the bar that stays on it. The left
    // bar has its anchor at x = 0 and its pivot at x = 1, so a width of 50 covers the 50 units
    // left of the design.
    auto bar = [&root](const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 size) -> GameObject* {
        GameObject& o = MakeUi(root, name, size);
        o.transform.anchorMin = o.transform.anchorMax = anchor;
        o.transform.pivot = pivot;
        auto& img = o.AddComponent<engine::Image>();
        img.color = palette::kCover;
        img.order = kCoverOrder;
        return &o;
    };
    constexpr float kLong = 4000;  // past any window's edge
    auto& cover = root.AddComponent<Cover>();
    cover.left = bar("CoverLeft", {0, 0.5f}, {1, 0.5f}, {0, kLong});
    cover.right = bar("CoverRight", {1, 0.5f}, {0, 0.5f}, {0, kLong});
    cover.above = bar("CoverAbove", {0.5f, 1}, {0.5f, 0}, {kLong, 0});
    cover.below = bar("CoverBelow", {0.5f, 0}, {0.5f, 1}, {kLong, 0});
}

namespace {

// A message grows a little as it fades in; with reduce motion it only
// fades, in and out, in the longest fade.
std::shared_ptr<engine::AnimatorController> ToastAnimation(const Look& look) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    const bool still = look.reduceMotion;
    // Makes the clip for either direction, with t running from 0 to 1. Halfway in, alpha is 0.5
    // and the scale 0.95; on the way out the scale stays 1.
    auto fade = [still](bool in) {
        return [in, still](GameObject& g, float t) {
            if (auto* group = g.GetComponent<engine::CanvasGroup>()) group->alpha = in ? t : 1 - t;
            g.transform.SetLocalScale(in && !still ? 0.9f + 0.1f * t : 1.f);
        };
    };
    layer.states = {{"Hidden", 0, false, "", [](GameObject& g, float) {
                         if (auto* group = g.GetComponent<engine::CanvasGroup>()) group->alpha = 0;
                     }},
                    {"Showing", look.Fade(0.2f), false, "", fade(true)},
                    {"Hiding", look.Fade(0.4f), false, "Hidden", fade(false)}};
    // `show` drives these changes; the step from Hiding to Hidden follows when that clip ends.
    // Turning `show` on during Hiding goes straight back to Showing, so a new message need not
    // wait for the old fade.
    layer.transitions = {{"Hidden", "Showing", "", "show", true},
                         {"Hiding", "Showing", "", "show", true},
                         {"Showing", "Hiding", "", "show", false}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

// The fader's cover: clear at rest, darkening while it fades out, held
// while covered, clearing while it fades in. Each fade fits in its time.
std::shared_ptr<const engine::AnimatorController> FaderAnimation(float seconds) {
    auto make = [](float fade) {
        auto c = std::make_shared<engine::AnimatorController>();
        auto alpha = [](float from, float to) {
            return [from, to](GameObject& o, float t) {
                if (auto* image = o.GetComponent<engine::Image>()) image->color.a = engine::Lerp(from, to, t);
            };
        };
        engine::AnimatorLayer layer;
        // The covered state names no follow-up, so it stays at full alpha until fade_in; that fade
        // then ends in Idle, which keeps the cover clear.
        layer.states = {{"Idle", 0, false, "", alpha(0, 0)},
                        {ScreenFader::kCoveredState, fade, false, "", alpha(0, 1)},
                        {"ScreenFader_In", fade, false, "Idle", alpha(1, 0)}};
        layer.transitions = {{"", ScreenFader::kCoveredState, "fade_out", "", true},
                             {"", "ScreenFader_In", "fade_in", "", true}};
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    // Both controllers are built once and shared by later calls, so they are handed out as const.
    // A time of 0.25 gets the quick one, 0.3 itself the full one.
    static const auto full = make(0.3f), quick = make(Look::kLongestFade);
    return seconds < 0.3f ? quick : full;
}

}  // namespace

void BuildToast(GameObject& canvas, float y) {
    // y is measured on the 720 x 1280 design: the default of -92 becomes 548 units above the
    // canvas's bottom edge and stays so on taller canvases.
    GameObject& toastObj = Pin(MakeUi(canvas, "Toast", {600, 80}, {0, y}), Edge::Bottom);
    toastObj.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    auto& toast = toastObj.AddComponent<Toast>();
    GameObject& bg = Panel(toastObj, "ToastBackground", {300, 80}, {}, palette::kToast, 40);
    bg.GetComponent<engine::Image>()->order = kToastOrder;
    Face(*bg.GetComponent<engine::Image>(), palette::Solid(palette::kToast));
    GameObject& msg = Label(toastObj, "ToastMessage", "", 30, {600, 80}, {});
    msg.GetComponent<engine::Text>()->order = kToastOrder;
    toast.backgroundTransform = &bg;
    toast.messageTransform = &msg;
    auto& anim = toastObj.AddComponent<engine::Animator>();
    FollowLook(toastObj, [&anim](const Look& look) { anim.SetController(ToastAnimation(look)); });
    toast.animator = &anim;
    // Only the picture and the text are switched off; the parent stays active, because it carries
    // the Toast and the Animator that have to bring them back.
    bg.SetActive(false);
    msg.SetActive(false);
}

void BuildDialogLayer(GameObject& canvas) {
    // The overlay covers the whole window (past the design area) and takes
    // every press while it is on.
    GameObject& overlayObj = MakeUi(canvas, "DialogOverlay", {4000, 4000});
    auto& dim = AddImage(overlayObj, palette::kShade);
    dim.order = kOverlayOrder;
    overlayObj.AddComponent<DialogOverlay>();

    GameObject& root = MakeUi(canvas, "DialogRoot", {GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    root.transform.anchorMin = {0, 0};
    root.transform.anchorMax = {1, 1};
    // With the anchors at opposite corners, sizeDelta is the difference from the parent's size.
    // Zero makes the root match the canvas at any height, 1560 as well as 1280.
    root.transform.sizeDelta = {};
    root.SetTag(DialogController::kDialogRootTag);

    auto& controller = root.AddComponent<DialogController>();
    controller.baseDialogs = GameDialogs();
}

void BuildScreenFader(GameObject& root) {
    GameObject& fader = root.CreateChild("ScreenFader");
    fader.transform.EnableRect();
    fader.transform.SetSize({4000, 4000});
    fader.transform.SetLocalScale(0.01f);
    auto& image = AddImage(fader, palette::kCover);
    image.color.a = 0;
    image.order = kFaderOrder;
    fader.CreateChild("Covered");  // shown only while the screen is fully covered
    auto& anim = fader.AddComponent<engine::Animator>();
    auto& screenFader = fader.AddComponent<ScreenFader>();
    // The fader's time and its clips are set together from the same value; changing one alone
    // would let the scene change and the visible fade drift apart.
    FollowLook(fader, [&anim, &screenFader](const Look& look) {
        screenFader.seconds = look.Fade(ScreenFader::DURATION);
        anim.SetController(FaderAnimation(screenFader.seconds));
    });
}

}  // namespace scenes
