#include "scenes/Scenes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/board/WordRegion.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/ConfigController.h"
#include "game/scene/GameMaster.h"
#include "game/flow/JobWorker.h"
#include "engine/Utf8.h"
#include "game/flow/GameState.h"
#include "game/scene/MainController.h"
#include "game/flow/Prefs.h"
#include "kit/Announcer.h"
#include "game/wheel/Tutorail.h"
#include "scenes/WordChipsView.h"
#include "ui/DateText.h"
#include "kit/Toast.h"
#include "presentation/CCamera.h"
#include "presentation/CanvasRefiner.h"
#include "presentation/Cover.h"
#include "scenes/AdViews.h"
#include "scenes/BoardView.h"
#include "scenes/GameLayout.h"
#include "scenes/Look.h"
#include "scenes/ExtraWordView.h"
#include "scenes/Palette.h"
#include "scenes/SceneContext.h"
#include "scenes/SceneParts.h"
#include "scenes/TutorialView.h"
#include "scenes/WheelView.h"
#include "services/PushNotificationController.h"
#include "ui/Buttons.h"
#include "ui/GameTheme.h"
#include "ui/KeyboardControls.h"
#include "ui/NewWinScreen.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {

void BuildHomeScene(engine::Engine& e);
void BuildMapScene(engine::Engine& e);

namespace {

// The level-complete screen fades in over the scene while its card pops
// up; with reduce motion it only fades in, in the longest fade.
std::shared_ptr<const engine::AnimatorController> WinScreenAppear(bool reduced) {
    auto make = [](bool still) {
        auto c = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayer layer;
        layer.states.push_back({"Appear", still ? Look::kLongestFade : 0.35f, false, "Shown", [still](GameObject& o, float t) {
                                    if (auto* group = o.GetComponent<engine::CanvasGroup>())
                                        group->alpha = still ? t : std::min(1.f, t * 2);
                                    if (GameObject* card = o.FindChild("WinPanel")) {
                                        const auto* fit = card->GetComponent<scenes::FitScale>();
                                        const float pop = still ? 1.f : 0.85f + 0.15f * engine::ApplyEase(engine::Ease::BackOut, t);
                                        card->transform.SetLocalScale((fit ? fit->fit : 1.f) * pop);
                                    }
                                }});
        layer.states.push_back({"Shown", 0, false, "", nullptr});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

GameObject& BuildWinScreen(GameObject& canvas, MainController& controller) {
    // The screen shows the level's background picture behind a light shade
    // and takes every press (the wheel takes no drags while it is up).
    GameObject& screen = MakeUi(canvas, "NewWinScreen", {GameSceneContext::kDesignWidth, GameSceneContext::kDesignHeight});
    screen.AddComponent<CanvasRefiner>().isFullScreen = true;
    auto& picture = screen.AddComponent<engine::Image>();
    picture.color = Color{1, 1, 1, 1};
    GameObject& shadeObj = screen.CreateChild("WinShade");
    shadeObj.transform.EnableRect();
    shadeObj.transform.anchorMin = {0, 0};
    shadeObj.transform.anchorMax = {1, 1};
    AddImage(shadeObj, Color::Hex(0x0B1026, 0.35f));
    screen.AddComponent<engine::CanvasGroup>();
    // The shade takes every press while the screen shows; a drag on the
    // wheel when it appears ends there.
    screen.AddComponent<engine::ModalLayer>();
    auto& win = screen.AddComponent<NewWinScreen>();
    win.BackgroundImg = &picture;

    constexpr float kHeight = GameLayout::kWinCardHeight - GameLayout::kWinCardMargins;
    GameObject& card = Panel(screen, "WinPanel", {600, kHeight}, {0, GameLayout::kWinCardRise}, palette::kCard, 44);
    card.AddComponent<FitScale>();
    GameObject& ribbon = Panel(card, "WinRibbon", {400, 84}, {0, kHeight / 2}, palette::kCellShown, 42);
    GameObject& heading = Label(ribbon, "WinHeading", "LEVEL COMPLETE", 40, {400, 84}, {}, palette::kCellLetter);
    win.heading = heading.GetComponent<engine::Text>();
    win.title =
        Label(card, "WinTitle", "LEVEL", 76, {520, 100}, {0, 225}, palette::kTextDark).GetComponent<engine::Text>();
    win.message = Label(card, "WinMessage", "Well played!", 32, {520, 56}, {0, 150}, palette::kTextMuted)
                      .GetComponent<engine::Text>();
    // Said when the screen comes, after it has put the level's number (or the day) in.
    screen.AddComponent<Announcer>().texts = {win.heading, win.title, win.message};
    // The level's words: a tap tells what one means.
    win.words = &BuildWordChips(card, "WinWords", {460, 190}, {0, 5},
                                {24, palette::kButton, palette::kButtonDark, "", palette::kTextMuted});
    GameObject& next = Panel(card, "NextButton", {300, 110}, {0, -165}, palette::kPreviewAnswer, 55);
    Face(*next.GetComponent<engine::Image>());
    win.nextLabel = Label(next, "NextLabel", "NEXT", 48, {300, 110}, {}).GetComponent<engine::Text>();
    next.AddComponent<engine::Button>().onClick.ConnectForLifetime([&win] { win.Next(); });
    next.AddComponent<FocusStart>();  // Enter moves on, as before the words were listed
    win.rateButton = &MakeButton(card, "RateButton", "RATE US", {220, 70}, {0, -265}, palette::kButton,
                                 [&win] { win.RateClick(); }, 30);
    // Its texts grow with larger text as a dialog's do (the words' buttons
    // are made later, for the look of the moment).
    std::vector<engine::Text*> texts;
    card.GetComponentsInChildren(texts, true);
    for (engine::Text* text : texts) GrowingText(*text);
    win.card = &card;
    win.shade = &shadeObj;

    auto& appear = screen.AddComponent<engine::Animator>();
    FollowLook(screen, [&appear](const Look& look) { appear.SetController(WinScreenAppear(look.reduceMotion)); });
    screen.SetActive(false);
    controller.newWinScreen = &screen;
    return screen;
}

void BuildGameScene(engine::Engine& e) {
    // Every level but the first shows a banner in a strip of its own.
    const std::optional<words::CalendarDate> daily = GameState::Current().daily;
    const bool banner = !Tutorail::OnTutorialLevel();
    GameObject& canvas = BuildCameraAndCanvas(e, banner ? kBannerStripHeight : 0);
    engine::Image& background = BuildBackground(canvas, kThemes[0]);

    auto& controllerObj = e.CreateObject("MainController");
    auto& controller = controllerObj.AddComponent<MainController>();
    controller.sceneName = SceneIndex::NameOf(kGame);
    controller.gameMaster = BuildGameMaster;
    auto& templates = controllerObj.AddComponent<ObjectTemplates>();
    auto& theme = controllerObj.AddComponent<GameTheme>();
    theme.themeList.assign(std::begin(kThemes), std::end(kThemes));
    theme.backgroundImage = &background;

    const std::string title = daily ? "DAILY " + engine::utf8::ToUpper(datetext::ShortMonthDay(*daily))
                                    : "LEVEL " + std::to_string(Prefs::CurrentLevel() + 1);
    Pin(Label(canvas, "LevelTitle", title, 44, {360, 70}, {0, GameSceneContext::kTopBarY}), Edge::Top);

    GameObject& pause = MakeButton(canvas, "PauseButton", "II", {84, 84},
                                   {-GameSceneContext::kDesignWidth / 2 + 62, GameSceneContext::kTopBarY},
                                   palette::kButtonDark, {}, 34);
    Pin(pause, Edge::Top);
    pause.AddComponent<ButtonPause>();

    GameSceneContext ctx{e, canvas, controller, templates};
    BuildBoardView(ctx);
    BuildWheelView(ctx);
    BuildExtraWordView(ctx);
    BuildTutorialView(ctx);

    // With no level to play the board says why, its lines broken to fit
    // the board's panel in either layout, and a screen reader says it too.
    constexpr float kErrorSize = 36, kErrorWidth = WordRegion::kMinPanelWidth - 100;
    GameObject& error = Label(*canvas.FindChild("Board"), "ErrorText", "", kErrorSize,
                              {WordRegion::kMinPanelWidth - 40, WordRegion::kMinPanelHeight - 40}, {0, 0});
    error.AddComponent<Announcer>();
    error.SetActive(false);
    controller.errorText = error.GetComponent<engine::Text>();
    controller.fitMessage = [](const std::string& text) { return WrapText(text, kErrorSize, kErrorWidth); };
    BuildWinScreen(canvas, controller);
    BuildDialogLayer(canvas);
    BuildCover(canvas);
    if (banner) BuildBannerStrip(canvas);
    BuildToast(canvas);

    // The layout puts the board and the controls side by side in a
    // landscape window.
    UseLandscapeDesign(e);
    GroupGameScene(canvas);
}

}  // namespace

void BuildGameMaster(GameObject& root) {
    root.AddComponent<GameMaster>();
    root.AddComponent<ConfigController>();
    root.AddComponent<JobWorker>();
    root.AddComponent<PushNotificationController>();
    BuildScreenFader(root);
    BuildSaveNotice(root);
    BuildAdServices(root);
}

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene(kHome, SceneIndex::NameOf(kHome), BuildHomeScene);
    engine.RegisterScene(kMap, SceneIndex::NameOf(kMap), BuildMapScene);
    engine.RegisterScene(kGame, SceneIndex::NameOf(kGame), BuildGameScene);
    engine.RegisterScene(kInUse, SceneIndex::NameOf(kInUse), BuildInUseScene);
    engine.RegisterScene(kIcon, SceneIndex::NameOf(kIcon), BuildIconScene);
    engine.RegisterScene(kMaskableIcon, SceneIndex::NameOf(kMaskableIcon), BuildMaskableIconScene);
}

}  // namespace scenes
