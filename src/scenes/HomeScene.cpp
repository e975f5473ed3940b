// The home screen: the game's title over a letter wheel, the play button
// (to the level map), the daily level with its calendar, settings,
// how-to-play and the statistics; the back key asks to quit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/flow/ObjectTemplates.h"
#include "game/scene/FirstSceneController.h"
#include "scenes/DailyGiftView.h"
#include "scenes/GameLayout.h"
#include "scenes/Icons.h"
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
// The daily entry and its calendar button, side by side about the centre.
constexpr float kDailyX = -58, kCalendarX = 232;
constexpr Vec2 kDailySize{440, 116};
constexpr float kLandscapeLogoScale = 0.88f;
constexpr float kCornerButton = 130;  // the gift's size; the statistics button mirrors it

struct HomeParts {
    GameObject *logo, *play, *level, *solved, *daily, *calendar, *howTo, *settings, *stats, *statsLabel, *gift,
        *giftClock, *giftCard, *toast, *dialogRoot;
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
    // A little smaller and lower, clear of the statistics in the corner.
    put(p.logo, {-c.x / 4, -20 * s});
    if (p.logo) p.logo->transform.SetLocalScale(kLandscapeLogoScale * s);
    // The buttons keep a margin from the window's right edge.
    const float x = std::min(c.x / 4, c.x / 2 - kMargin - kMenuHalfWidth * s);
    put(p.play, {x, 140 * s});
    put(p.level, {x, 40 * s});
    put(p.solved, {x, 20 * s});
    put(p.daily, {x + kDailyX * s, -78 * s});
    put(p.calendar, {x + kCalendarX * s, -78 * s});
    put(p.howTo, {x - 165 * s, -205 * s});
    put(p.settings, {x + 165 * s, -205 * s});
    // The toast stays centred on the bottom edge, with the window's whole
    // width for its message, a little lower than in portrait so that it
    // clears the title wheel (which reaches 250 below the centre).
    if (p.toast) p.toast->transform.anchoredPosition.y = kToastAboveBottom;
    p.notice->transform().anchoredPosition = {
        std::max(-c.x / 4, -c.x / 2 + kMargin + kNoticeHalfWidth * kLandscapeNoticeScale), -kLandscapeNoticeBelowTop};
    // The gift keeps to the window's right edge, however wide, and the
    // statistics to its left edge.
    for (GameObject* o : {p.gift, p.giftClock, p.stats, p.statsLabel}) {
        if (!o) continue;
        auto& t = o->transform;
        const Vec2 size = t.size();
        const bool left = o == p.stats || o == p.statsLabel;
        t.anchorMin.x = t.anchorMax.x = left ? 0 : 1;
        t.anchoredPosition.x = left ? kGiftFromRight : -kGiftFromRight;
        t.SetSize(size);
    }
}

// The button opens the dialog in place of any open one.
GameObject& Opens(GameObject& button, DialogType type) {
    auto& open = button.AddComponent<ButtonOpenDialog>();
    open.dialogType = type;
    open.dialogShow = DialogShow::REPLACE_CURRENT;
    return button;
}

// A square dark button with an icon on it.
GameObject& IconButton(GameObject& canvas, const std::string& name, float size, Vec2 at,
                       GameObject& (*icon)(GameObject&, float, engine::Color)) {
    GameObject& button = MakeUi(canvas, name, {size, size}, at);
    Face(AddImage(button, palette::kButtonDark, engine::Shape::RoundedRect, 30), palette::Solid(palette::kButtonDark));
    icon(button, size * 0.62f, palette::kText);
    button.AddComponent<engine::Button>();
    return button;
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

    GameObject& play = MakeButton(canvas, "PlayButton", "PLAY", {380, 130}, {0, -150}, palette::kPreviewAnswer,
                                  [&home] { home.OnClick(HomeController::PLAY); }, 60);
    play.AddComponent<FocusStart>();
    home.levelText = Label(canvas, "HomeLevel", "", 34, {500, 60}, {0, -250}).GetComponent<engine::Text>();
    GameObject& solved = Label(canvas, "AllSolvedText", "All 721 levels are solved!\nNew levels keep coming.",
                               30, {640, 100}, {0, -270}, palette::kCoin);
    home.allSolvedText = &solved;

    // The daily level: its button with today's date, a mark once it is
    // solved, and the calendar beside it.
    GameObject& daily = Panel(canvas, "DailyButton", kDailySize, {kDailyX, -390}, palette::kPreviewValid,
                              kDailySize.y / 2);
    Face(*daily.GetComponent<engine::Image>());
    daily.AddComponent<engine::Button>().onClick.ConnectForLifetime([&home] { home.OnDailyClick(); });
    Label(daily, "DailyLabel", "DAILY", 44, {300, 56}, {0, 20});
    home.dailyDateText =
        Label(daily, "DailyDate", "", 26, {400, 40}, {0, -28}).GetComponent<engine::Text>();
    GameObject& mark = Panel(daily, "DailySolved", {128, 44}, {kDailySize.x / 2 - 70, kDailySize.y / 2 - 6},
                             palette::kCoin, 22);
    Label(mark, "DailySolvedLabel", "SOLVED", 24, {128, 44}, {}, palette::kTextDark);
    mark.SetActive(false);
    home.dailySolvedMark = &mark;
    GameObject& calendar = Opens(IconButton(canvas, "CalendarButton", kDailySize.y, {kCalendarX, -390}, CalendarIcon),
                                 DialogType::Calendar);

    GameObject& howTo = Opens(MakeButton(canvas, "HowToPlayButton", "HOW TO PLAY", {300, 96}, {-165, -525},
                                         palette::kButton, {}, 34),
                              DialogType::HowtoPlay);
    GameObject& settings =
        Opens(MakeButton(canvas, "SettingsButton", "SETTINGS", {300, 96}, {165, -525}, palette::kButton, {}, 34),
              DialogType::Settings);

    // The statistics, top left, as the gift is top right.
    GameObject& stats = Opens(
        Pin(IconButton(canvas, "StatsButton", kCornerButton, {-360 + 95, 560}, ChartIcon), Edge::Top),
        DialogType::Statistics);
    GameObject& statsLabel = Pin(Label(canvas, "StatsLabel", "STATS", 24, {200, 36}, {-360 + 95, 475}), Edge::Top);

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
                          &daily,
                          &calendar,
                          &howTo,
                          &settings,
                          &stats,
                          &statsLabel,
                          canvas.FindChild("GiftButton"),
                          canvas.FindChild("GiftClock"),
                          canvas.FindChild("GiftCard"),
                          canvas.FindChild("Toast"),
                          canvas.FindChild("DialogRoot"),
                          &spot};
    std::vector<Placement> portrait;
    for (GameObject* o : {parts.logo, parts.play, parts.level, parts.solved, parts.daily, parts.calendar, parts.howTo,
                          parts.settings, parts.stats, parts.statsLabel, parts.gift, parts.giftClock, parts.giftCard,
                          parts.toast, &noticeSpot})
        if (o) portrait.push_back(Placement::Of(*o));
    auto& layout = canvas.AddComponent<SceneLayout>();
    layout.canvas = &canvas;
    layout.arrange = [parts, portrait](bool landscape, Vec2 size) { ArrangeHome(parts, portrait, landscape, size); };
}

}  // namespace scenes
