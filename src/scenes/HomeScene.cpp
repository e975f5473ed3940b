// The home screen: the game's title over a letter wheel, the play button
// (to the level map), settings and how-to-play; the back key asks to quit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/flow/ObjectTemplates.h"
#include "game/scene/FirstSceneController.h"
#include "scenes/DailyGiftView.h"
#include "scenes/GameLayout.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/WheelView.h"
#include "ui/Buttons.h"
#include "ui/HomeController.h"
#include "ui/KeyboardControls.h"
#include "ui/SaveNotice.h"

using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

// The landscape arrangement is made for a 1280-wide window and shrinks with
// a narrower one: the title wheel centred on the left half, the buttons on
// the right, the gift in the top right corner as in portrait.
constexpr float kLandscapeDesignWidth = 1280;
constexpr float kMargin = 24;
constexpr float kMenuHalfWidth = 315;  // the two small buttons side by side
constexpr float kGiftFromRight = 95;
constexpr float kGiftCardBelow = 450, kGiftCardAbove = 492;
constexpr float kToastAboveBottom = 50;  // the toast's centre; 80 tall
// The save notice (690 x 124) clears the gift and its clock: under them in
// portrait; in landscape a little smaller, over the title wheel.
constexpr float kNoticeBelowTop = 257, kNoticeHalfWidth = 345;
constexpr float kLandscapeNoticeBelowTop = 60, kLandscapeNoticeScale = 0.8f;

struct HomeParts {
    GameObject *logo, *play, *level, *solved, *howTo, *settings, *gift, *giftClock, *giftCard, *toast, *dialogRoot;
    SaveNoticeSpot* notice;
};

void ArrangeHome(const HomeParts& p, const std::vector<Placement>& portrait, bool landscape, Vec2 c) {
    for (const Placement& placed : portrait) placed.Restore();
    FitDialogs(p.dialogRoot, landscape, c);
    p.notice->scale = landscape ? kLandscapeNoticeScale : 1;
    if (!landscape) return;

    // The gift card with its ribbon reaches from 450 below its centre to
    // 492 above: shrunk to fit the height and centred.
    if (p.giftCard) {
        const float k = std::min(1.f, (c.y - 2 * kMargin) / (kGiftCardBelow + kGiftCardAbove));
        p.giftCard->transform.SetLocalScale(k);
        p.giftCard->transform.anchoredPosition.y = -k * (kGiftCardAbove - kGiftCardBelow) / 2;
    }

    const float s = std::min(1.f, c.x / kLandscapeDesignWidth);
    auto put = [s](GameObject* o, Vec2 at) {
        if (!o) return;
        o->transform.anchoredPosition = at;
        o->transform.SetLocalScale(s);
    };
    put(p.logo, {-c.x / 4, 0});
    // The buttons keep a margin from the window's right edge.
    const float x = std::min(c.x / 4, c.x / 2 - kMargin - kMenuHalfWidth * s);
    put(p.play, {x, 100 * s});
    put(p.level, {x, 0});
    put(p.solved, {x, -20 * s});
    put(p.howTo, {x - 165 * s, -130 * s});
    put(p.settings, {x + 165 * s, -130 * s});
    // The toast stays centred on the bottom edge, with the window's whole
    // width for its message, a little lower than in portrait so that it
    // clears the title wheel (which reaches 250 below the centre).
    if (p.toast) p.toast->transform.anchoredPosition.y = kToastAboveBottom;
    p.notice->transform().anchoredPosition = {
        std::max(-c.x / 4, -c.x / 2 + kMargin + kNoticeHalfWidth * kLandscapeNoticeScale), -kLandscapeNoticeBelowTop};
    // The gift keeps to the window's right edge, however wide.
    for (GameObject* o : {p.gift, p.giftClock}) {
        if (!o) continue;
        auto& t = o->transform;
        const Vec2 size = t.size();
        t.anchorMin.x = t.anchorMax.x = 1;
        t.anchoredPosition.x = -kGiftFromRight;
        t.SetSize(size);
    }
}

}  // namespace

void BuildHomeScene(engine::Engine& e) {
    GameObject& canvas = BuildCameraAndCanvas(e);
    BuildBackground(canvas, kThemes[0]);

    auto& controllerObj = e.CreateObject("HomeController");
    auto& home = controllerObj.AddComponent<HomeController>();
    home.sceneName = SceneIndex::NameOf(kHome);
    home.gameMaster = BuildGameMaster;
    controllerObj.AddComponent<FirstSceneController>();

    // The title wheel: the letters of the game's name around a disc.
    GameObject& logo = MakeUi(canvas, "Logo", {500, 500}, {0, 250});
    Face(AddImage(MakeUi(logo, "LogoDisc", {470, 470}), palette::kWheelDisc, engine::Shape::Circle),
         palette::kWheelDiscSolid);
    AddImage(MakeUi(logo, "LogoRing", {490, 490}), palette::kCellShown, engine::Shape::Ring, 6);
    const char* letters = "WORDWHEEL";
    for (int i = 0; i < 9; ++i) {
        const float a = 3.14159265f / 2 - i * 2 * 3.14159265f / 9;
        GameObject& place = MakeUi(logo, "LogoPlace", {70, 70}, {182 * std::cos(a), 182 * std::sin(a)});
        AddImage(place, palette::kCard, engine::Shape::Circle);
        Label(place, "LogoLetter", std::string(1, letters[i]), 38, {70, 70}, {}, palette::kTextDark);
    }
    Label(logo, "GameTitle", "WORD\nWHEEL", 58, {260, 160}, {0, 0}, palette::kText);

    GameObject& play = MakeButton(canvas, "PlayButton", "PLAY", {380, 130}, {0, -190}, palette::kPreviewAnswer,
                                  [&home] { home.OnClick(HomeController::PLAY); }, 60);
    play.AddComponent<FocusStart>();
    home.levelText = Label(canvas, "HomeLevel", "", 34, {500, 60}, {0, -290}).GetComponent<engine::Text>();
    GameObject& solved = Label(canvas, "AllSolvedText", "All 721 levels are solved!\nNew levels keep coming.",
                               30, {640, 100}, {0, -310}, palette::kCoin);
    home.allSolvedText = &solved;

    GameObject& howTo = MakeButton(canvas, "HowToPlayButton", "HOW TO PLAY", {300, 96}, {-165, -440},
                                   palette::kButton, {}, 34);
    auto& openHowTo = howTo.AddComponent<ButtonOpenDialog>();
    openHowTo.dialogType = DialogType::HowtoPlay;
    openHowTo.dialogShow = DialogShow::REPLACE_CURRENT;
    GameObject& settings =
        MakeButton(canvas, "SettingsButton", "SETTINGS", {300, 96}, {165, -440}, palette::kButton, {}, 34);
    auto& openSettings = settings.AddComponent<ButtonOpenDialog>();
    openSettings.dialogType = DialogType::Settings;
    openSettings.dialogShow = DialogShow::REPLACE_CURRENT;

    BuildDailyGift(e, canvas);
    BuildSceneAudio(e);
    BuildDialogLayer(canvas);
    BuildCover(canvas);
    BuildToast(canvas, -560);
    GameObject& noticeSpot = Pin(MakeUi(canvas, "SaveNoticeSpot", {690, 124},
                                        {0, GameSceneContext::kDesignHeight / 2 - kNoticeBelowTop}),
                                 Edge::Top);
    auto& spot = noticeSpot.AddComponent<SaveNoticeSpot>();

    // A landscape window puts the title wheel beside the buttons.
    UseLandscapeDesign(e);
    const HomeParts parts{&logo,
                          &play,
                          &home.levelText->gameObject(),
                          &solved,
                          &howTo,
                          &settings,
                          canvas.FindChild("GiftButton"),
                          canvas.FindChild("GiftClock"),
                          canvas.FindChild("GiftCard"),
                          canvas.FindChild("Toast"),
                          canvas.FindChild("DialogRoot"),
                          &spot};
    std::vector<Placement> portrait;
    for (GameObject* o : {parts.logo, parts.play, parts.level, parts.solved, parts.howTo, parts.settings, parts.gift,
                          parts.giftClock, parts.giftCard, parts.toast, &noticeSpot})
        if (o) portrait.push_back(Placement::Of(*o));
    auto& layout = canvas.AddComponent<SceneLayout>();
    layout.canvas = &canvas;
    layout.arrange = [parts, portrait](bool landscape, Vec2 size) { ArrangeHome(parts, portrait, landscape, size); };
}

}  // namespace scenes
