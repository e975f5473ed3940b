#include "scenes/Scenes.h"

#include "engine/Animator.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/ObjectTemplates.h"
#include "game/board/WordRegion.h"
#include "game/wheel/LineDrawer.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameMaster.h"
#include "game/flow/JobWorker.h"
#include "game/flow/MainController.h"
#include "game/flow/Prefs.h"
#include "scenes/BoardView.h"
#include "scenes/Palette.h"
#include "scenes/SceneContext.h"
#include "scenes/WheelView.h"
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
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return o;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 size, Vec2 position, Color color,
                  float radius) {
    GameObject& o = MakeUi(parent, name, size, position);
    auto& img = o.AddComponent<engine::Image>();
    img.color = color;
    img.shape = engine::Shape::RoundedRect;
    img.cornerRadius = radius;
    return o;
}

void BuildBackground(GameObject& canvas) {
    // Two stacked bands blend the background from top to bottom; they reach
    // past the design area so wider or taller windows show no edge.
    constexpr int kBands = 24;
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        const Color c{engine::Lerp(palette::kBackgroundTop.r, palette::kBackgroundBottom.r, t),
                      engine::Lerp(palette::kBackgroundTop.g, palette::kBackgroundBottom.g, t),
                      engine::Lerp(palette::kBackgroundTop.b, palette::kBackgroundBottom.b, t), 1};
        const float bandHeight = 2400.f / kBands;
        GameObject& band = MakeUi(canvas, "Background", {2400, bandHeight + 2},
                                  {0, 1200 - bandHeight * (static_cast<float>(i) + 0.5f)});
        auto& img = band.AddComponent<engine::Image>();
        img.color = c;
        img.raycast = false;
    }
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
    GameObject& toastObj = MakeUi(canvas, "Toast", {600, 80}, {0, -10});
    toastObj.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    auto& toast = toastObj.AddComponent<Toast>();
    GameObject& bg = Panel(toastObj, "ToastBackground", {300, 80}, {}, palette::kToast, 40);
    GameObject& msg = Label(toastObj, "ToastMessage", "", 30, {600, 80}, {});
    toast.backgroundTransform = &bg;
    toast.messageTransform = &msg;
    auto& anim = toastObj.AddComponent<engine::Animator>();
    anim.SetController(ToastAnimation());
    toast.animator = &anim;
    bg.SetActive(false);
    msg.SetActive(false);
}

GameObject& BuildWinScreen(GameObject& canvas, MainController& controller) {
    GameObject& screen = MakeUi(canvas, "NewWinScreen", {2400, 2400}, {});
    auto& shade = screen.AddComponent<engine::Image>();
    shade.color = Color::Hex(0x0B1026, 0.78f);
    auto& win = screen.AddComponent<NewWinScreen>();
    Panel(screen, "WinPanel", {560, 520}, {0, 80}, Color::Hex(0xFFFFFF, 0.12f), 48);
    Label(screen, "WinHeading", "LEVEL COMPLETE", 44, {560, 70}, {0, 260}, palette::kCellShown);
    win.title = Label(screen, "WinTitle", "LEVEL", 72, {560, 110}, {0, 140}).GetComponent<engine::Text>();
    Label(screen, "WinMessage", "Well played!", 36, {560, 60}, {0, 40});
    GameObject& next = Panel(screen, "NextButton", {300, 110}, {0, -110}, palette::kPreviewAnswer, 55);
    Label(next, "NextLabel", "NEXT", 48, {300, 110}, {});
    next.AddComponent<engine::Button>().AddListener([&win] { win.Next(); });
    screen.SetActive(false);
    controller.newWinScreen = &screen;
    return screen;
}

void BuildGameScene(engine::Engine& e) {
    auto& cameraObj = e.CreateObject("Main Camera");
    cameraObj.SetTag("MainCamera");
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.orthographicSize = 6.4f;
    camera.backgroundColor = palette::kBackgroundBottom;
    cameraObj.transform.SetLocalPosition({0, 0, -10});

    auto& canvas = e.CreateObject("Canvas");
    canvas.transform.EnableRect();
    canvas.transform.SetSize({GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    canvas.transform.SetLocalScale(0.01f);
    BuildBackground(canvas);

    auto& controllerObj = e.CreateObject("MainController");
    auto& controller = controllerObj.AddComponent<MainController>();
    controller.sceneName = "game";
    controller.gameMaster = BuildGameMaster;
    auto& templates = controllerObj.AddComponent<ObjectTemplates>();

    Label(canvas, "LevelTitle", "LEVEL " + std::to_string(Prefs::CurrentLevel() + 1), 44, {360, 70},
          {0, GameSceneContext::kTopBarY});

    GameSceneContext ctx{e, canvas, controller, templates};
    BuildBoardView(ctx);
    BuildWheelView(ctx);
    if (LineDrawer::instance)
        LineDrawer::instance->checkAnswer = [](const std::string& word) {
            if (WordRegion::instance) WordRegion::instance->CheckAnswer(word);
        };

    controller.errorText =
        Label(canvas, "ErrorText", "", 36, {640, 200}, {0, 0}, palette::kPreviewWrong).GetComponent<engine::Text>();
    controller.errorText->gameObject().SetActive(false);
    BuildWinScreen(canvas, controller);
    BuildToast(canvas);
}

}  // namespace

void BuildGameMaster(GameObject& root) {
    root.AddComponent<GameMaster>();
    root.AddComponent<ConfigController>();
    root.AddComponent<JobWorker>();
}

void RegisterAll(engine::Engine& engine) { engine.RegisterScene(kGame, "game", BuildGameScene); }

}  // namespace scenes
