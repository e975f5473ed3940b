#include "scenes/Scenes.h"

#include <algorithm>
#include <memory>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/ObjectTemplates.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameMaster.h"
#include "game/flow/JobWorker.h"
#include "game/flow/MainController.h"
#include "game/flow/Prefs.h"
#include "presentation/CCamera.h"
#include "presentation/CanvasRefiner.h"
#include "presentation/Cover.h"
#include "scenes/BoardView.h"
#include "scenes/Palette.h"
#include "scenes/SceneContext.h"
#include "scenes/WheelView.h"
#include "services/PushNotificationController.h"
#include "ui/NewWinScreen.h"
#include "ui/Toast.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

GameObject& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vec2 box,
                  Vec2 position, Color color = palette::kText) {
    GameObject& o = MakeUi(parent, name, box, position);
    AddText(o, text, size, color);
    return o;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 size, Vec2 position, Color color,
                  float radius) {
    GameObject& o = MakeUi(parent, name, size, position);
    AddImage(o, color, engine::Shape::RoundedRect, radius);
    return o;
}

constexpr int kCoverOrder = 30;  // the letterbox bars, over everything drawn in the design area
constexpr int kToastOrder = 40;  // messages, over the bars

void BuildBackground(GameObject& canvas) {
    // Stacked bands blend the background from top to bottom over the whole
    // window, which may reach past the design area.
    GameObject& background =
        MakeUi(canvas, "Background", {GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    background.AddComponent<CanvasRefiner>().isFullScreen = true;
    constexpr int kBands = 32;
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        const Color c{engine::Lerp(palette::kBackgroundTop.r, palette::kBackgroundBottom.r, t),
                      engine::Lerp(palette::kBackgroundTop.g, palette::kBackgroundBottom.g, t),
                      engine::Lerp(palette::kBackgroundTop.b, palette::kBackgroundBottom.b, t), 1};
        GameObject& band = background.CreateChild("Band");
        band.transform.EnableRect();
        band.transform.anchorMin = {0, 1 - static_cast<float>(i + 1) / kBands};
        band.transform.anchorMax = {1, 1 - static_cast<float>(i) / kBands};
        band.transform.sizeDelta = {0, 2};  // a slight overlap hides the seams
        auto& img = band.AddComponent<engine::Image>();
        img.color = c;
        img.raycast = false;
    }
}

// Dark bars over whatever lies outside the design area, for windows whose
// shape the design cannot follow; each bar grows outwards from its edge.
void BuildCover(GameObject& canvas) {
    GameObject& root = canvas.CreateChild("Cover");
    root.transform.EnableRect();
    root.transform.anchorMin = {0, 0};
    root.transform.anchorMax = {1, 1};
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

std::shared_ptr<engine::AnimatorController> ToastAnimation() {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    auto fade = [](bool in) {
        return [in](GameObject& g, float t) {
            if (auto* group = g.GetComponent<engine::CanvasGroup>()) group->alpha = in ? t : 1 - t;
            g.transform.SetLocalScale(in ? 0.9f + 0.1f * t : 1.f);
        };
    };
    layer.states = {{"Hidden", 0, false, "", [](GameObject& g, float) {
                         if (auto* group = g.GetComponent<engine::CanvasGroup>()) group->alpha = 0;
                     }},
                    {"Showing", 0.2f, false, "", fade(true)},
                    {"Hiding", 0.4f, false, "Hidden", fade(false)}};
    layer.transitions = {{"Hidden", "Showing", "", "show", true},
                         {"Hiding", "Showing", "", "show", true},
                         {"Showing", "Hiding", "", "show", false}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

void BuildToast(GameObject& canvas) {
    // In the row of the word preview, clear of the board's cells.
    GameObject& toastObj = Pin(MakeUi(canvas, "Toast", {600, 80}, {0, GameSceneContext::kPreviewY}), Edge::Bottom);
    toastObj.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    auto& toast = toastObj.AddComponent<Toast>();
    GameObject& bg = Panel(toastObj, "ToastBackground", {300, 80}, {}, palette::kToast, 40);
    bg.GetComponent<engine::Image>()->order = kToastOrder;
    GameObject& msg = Label(toastObj, "ToastMessage", "", 30, {600, 80}, {});
    msg.GetComponent<engine::Text>()->order = kToastOrder;
    toast.backgroundTransform = &bg;
    toast.messageTransform = &msg;
    auto& anim = toastObj.AddComponent<engine::Animator>();
    anim.SetController(ToastAnimation());
    toast.animator = &anim;
    bg.SetActive(false);
    msg.SetActive(false);
}

// The level-complete screen fades in over the scene while its card pops up.
std::shared_ptr<const engine::AnimatorController> WinScreenAppear() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayer layer;
        layer.states.push_back({"Appear", 0.35f, false, "Shown", [](GameObject& o, float t) {
                                    if (auto* group = o.GetComponent<engine::CanvasGroup>())
                                        group->alpha = std::min(1.f, t * 2);
                                    if (GameObject* card = o.FindChild("WinPanel"))
                                        card->transform.SetLocalScale(
                                            0.85f + 0.15f * engine::ApplyEase(engine::Ease::BackOut, t));
                                }});
        layer.states.push_back({"Shown", 0, false, "", nullptr});
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

GameObject& BuildWinScreen(GameObject& canvas, MainController& controller) {
    GameObject& screen = MakeUi(canvas, "NewWinScreen", {2400, 2400}, {});
    auto& shade = screen.AddComponent<engine::Image>();
    shade.color = palette::kShade;
    screen.AddComponent<engine::CanvasGroup>();
    // The shade takes every press while the screen shows; a drag on the
    // wheel when it appears ends there.
    screen.AddComponent<engine::ModalLayer>();
    auto& win = screen.AddComponent<NewWinScreen>();

    GameObject& card = Panel(screen, "WinPanel", {560, 500}, {0, 60}, palette::kCard, 44);
    GameObject& ribbon = Panel(card, "WinRibbon", {400, 84}, {0, 250}, palette::kCellShown, 42);
    Label(ribbon, "WinHeading", "LEVEL COMPLETE", 40, {400, 84}, {});
    win.title =
        Label(card, "WinTitle", "LEVEL", 80, {520, 110}, {0, 100}, palette::kTextDark).GetComponent<engine::Text>();
    Label(card, "WinMessage", "Well played!", 36, {520, 60}, {0, 10}, palette::kTextMuted);
    GameObject& next = Panel(card, "NextButton", {300, 110}, {0, -140}, palette::kPreviewAnswer, 55);
    Label(next, "NextLabel", "NEXT", 48, {300, 110}, {});
    next.AddComponent<engine::Button>().onClick.ConnectForLifetime([&win] { win.Next(); });

    screen.AddComponent<engine::Animator>().SetController(WinScreenAppear());
    screen.SetActive(false);
    controller.newWinScreen = &screen;
    return screen;
}

void BuildGameScene(engine::Engine& e) {
    auto& cameraObj = e.CreateObject("Main Camera");
    cameraObj.SetTag("MainCamera");
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.backgroundColor = palette::kCover;
    cameraObj.transform.SetLocalPosition({0, 0, -10});
    // Portrait: the design is 720 wide and 1280 to 1560 tall.
    auto& fit = cameraObj.AddComponent<UICamera>();
    fit.minWidth = fit.maxWidth = GameSceneContext::kDesignWidth;
    fit.minHeight = GameSceneContext::kDesignHeight;
    fit.maxHeight = GameSceneContext::kTallestDesignHeight;

    // The screen root follows the fitted design area. Its refiner is built
    // before the controller, so the canvas has its size before the level
    // loads and the board and wheel measure it.
    auto& canvas = e.CreateObject("Canvas");
    canvas.transform.EnableRect();
    canvas.transform.SetSize({GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    canvas.transform.SetLocalScale(0.01f);
    canvas.AddComponent<CanvasRefiner>();
    BuildBackground(canvas);

    auto& controllerObj = e.CreateObject("MainController");
    auto& controller = controllerObj.AddComponent<MainController>();
    controller.sceneName = "game";
    controller.gameMaster = BuildGameMaster;
    auto& templates = controllerObj.AddComponent<ObjectTemplates>();

    Pin(Label(canvas, "LevelTitle", "LEVEL " + std::to_string(Prefs::CurrentLevel() + 1), 44, {360, 70},
              {0, GameSceneContext::kTopBarY}),
        Edge::Top);

    GameSceneContext ctx{e, canvas, controller, templates};
    BuildBoardView(ctx);
    BuildWheelView(ctx);

    controller.errorText =
        Label(canvas, "ErrorText", "", 36, {640, 200}, {0, 0}, palette::kPreviewWrong).GetComponent<engine::Text>();
    controller.errorText->gameObject().SetActive(false);
    BuildWinScreen(canvas, controller);
    BuildCover(canvas);
    BuildToast(canvas);
}

}  // namespace

void BuildGameMaster(GameObject& root) {
    root.AddComponent<GameMaster>();
    root.AddComponent<ConfigController>();
    root.AddComponent<JobWorker>();
    root.AddComponent<PushNotificationController>();
}

void RegisterAll(engine::Engine& engine) { engine.RegisterScene(kGame, "game", BuildGameScene); }

}  // namespace scenes
