// The level map: a scrolling grid of all 721 levels (solved ones marked,
// the newest one ringed, locked ones with a padlock), a header with the way
// home and the progress, and a footer that plays the current level.
#include <algorithm>
#include <vector>

#include "game/flow/ObjectTemplates.h"
#include "game/flow/Const.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "scenes/GameLayout.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/WheelView.h"
#include "ui/Buttons.h"
#include "ui/KeyboardControls.h"
#include "ui/LevelButton.h"
#include "ui/MapController.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr int kColumns = 5;
constexpr float kRowHeight = 150;
constexpr float kColumnWidth = 132;
constexpr float kEntrySize = 112;
// The tag of a solved level: at least 12 pixels tall on a 450-wide phone.
constexpr float kSolvedTagFont = 20;
constexpr float kHeaderHeight = 190;
constexpr float kFooterHeight = 180;
// A landscape window: slimmer header and footer, and as many entries in a
// row as the width holds (5 to 10), with a margin at each side.
constexpr float kLandscapeHeaderHeight = 110;
constexpr float kLandscapeFooterHeight = 130;
constexpr float kToastAboveFooter = 60;  // the toast's centre, in landscape
constexpr int kWidestRow = 10;
constexpr float kSideMargin = 40;
constexpr float kTopPadding = 20;  // above the first row

// Puts the entries in rows of `columns`, centred across a content `width` wide.
void PlaceEntries(GameObject& content, int columns, float width) {
    const int count = content.childCount();
    const int rows = (count + columns - 1) / columns;
    content.transform.SetSize({width, rows * kRowHeight + 2 * kTopPadding});
    const float left = (width - columns * kColumnWidth) / 2 + kColumnWidth / 2;
    for (int level = 0; level < count; ++level)
        content.GetChild(level)->transform.anchoredPosition = {
            left + (level % columns) * kColumnWidth, -(kTopPadding + kRowHeight / 2 + (level / columns) * kRowHeight)};
}

struct MapParts {
    MapController* map;
    GameObject *viewport, *content, *header, *back, *title, *progress, *footer, *toast, *dialogRoot;
};

void ArrangeMap(const MapParts& p, const std::vector<Placement>& portrait, bool landscape, Vec2 c) {
    MapController& map = *p.map;
    const int keep = map.LevelToKeepInView();
    const float viewBefore = p.viewport->transform.size().y;
    const int columnsBefore = map.columns;
    const float widthBefore = p.content->transform.size().x;

    for (const Placement& placed : portrait) placed.Restore();
    FitDialogs(p.dialogRoot, landscape, c);
    int columns = kColumns;
    float width = GameSceneContext::kDesignWidth;
    if (landscape) {
        columns = std::clamp(static_cast<int>((c.x - 2 * kSideMargin) / kColumnWidth), kColumns, kWidestRow);
        width = c.x;
        const float h = kLandscapeHeaderHeight, f = kLandscapeFooterHeight;
        p.viewport->transform.sizeDelta = {0, -(h + f)};
        p.viewport->transform.anchoredPosition = {0, (f - h) / 2};
        // Header and footer reach past the window's sides, as in portrait.
        p.header->transform.SetSize({c.x + 800, h});
        p.header->transform.anchoredPosition.y = -h / 2;
        p.back->transform.anchoredPosition = {-c.x / 2 + kSideMargin + 48, 0};
        p.title->transform.anchoredPosition = {0, 20};
        p.progress->transform.anchoredPosition = {0, -30};
        p.footer->transform.SetSize({c.x + 800, f});
        p.footer->transform.anchoredPosition.y = f / 2;
        // Built for the portrait design's height, the toast would sit above
        // a landscape window's top edge: it shows just over the footer.
        if (p.toast) p.toast->transform.anchoredPosition.y = f + kToastAboveFooter;
    }
    map.columns = columns;
    if (columns != columnsBefore || width != widthBefore) PlaceEntries(*p.content, columns, width);
    if (columns != columnsBefore || p.viewport->transform.size().y != viewBefore) map.ShowAfterRelayout(keep);
}

// One level's button: a disc with the number; the looks of the three states
// sit on top and the level button switches between them.
void LevelEntryTemplate(GameObject& o) {
    o.transform.EnableRect();
    o.transform.SetSize({kEntrySize, kEntrySize});
    auto& button = o.AddComponent<LevelButton>();
    o.AddComponent<engine::Button>();
    o.AddComponent<FocusStart>().SetEnabled(false);  // the newest level's entry turns it on

    GameObject& solved = MakeUi(o, "Solved", {kEntrySize, kEntrySize});
    Face(AddImage(solved, palette::kPreviewDefault, engine::Shape::Circle));
    GameObject& newest = MakeUi(o, "Newest", {kEntrySize, kEntrySize});
    Face(AddImage(newest, palette::kPreviewAnswer, engine::Shape::Circle));
    AddImage(MakeUi(newest, "NewestRing", {kEntrySize + 18, kEntrySize + 18}), palette::kCard, engine::Shape::Ring, 5);
    GameObject& locked = MakeUi(o, "Locked", {kEntrySize, kEntrySize});
    Face(AddImage(locked, palette::kButtonDark, engine::Shape::Circle), palette::Solid(palette::kButtonDark));

    GameObject& number = Label(o, "LevelNo", "", 38, {kEntrySize, 50}, {0, 10});
    button.LevelNo = number.GetComponent<engine::Text>();
    // A small padlock under the number of a locked level, a tick under a
    // solved one.
    GameObject& lock = MakeUi(MakeUi(locked, "Padlock", {26, 30}, {0, -34}), "Icon", {26, 30});
    AddImage(MakeUi(lock, "Shackle", {16, 16}, {0, 8}), palette::kTextMutedOnDark, engine::Shape::Ring, 3);
    AddImage(MakeUi(lock, "Body", {24, 16}, {0, -4}), palette::kTextMutedOnDark, engine::Shape::RoundedRect, 4);
    Label(solved, "Tick", "SOLVED", kSolvedTagFont, {kEntrySize, 26}, {0, -31});
    button.solvedLook = &solved;
    button.newestLook = &newest;
    button.lockedLook = &locked;
}

}  // namespace

void BuildMapScene(engine::Engine& e) {
    GameObject& canvas = BuildCameraAndCanvas(e);
    BuildBackground(canvas, kThemes[1]);

    auto& controllerObj = e.CreateObject("MapController");
    auto& map = controllerObj.AddComponent<MapController>();
    map.sceneName = SceneIndex::NameOf(kMap);
    map.gameMaster = BuildGameMaster;
    map.entryTemplate = LevelEntryTemplate;
    map.rowHeight = kRowHeight;
    map.columns = kColumns;
    controllerObj.AddComponent<ObjectTemplates>().levelButton = LevelEntryTemplate;

    // The list fills the canvas between the header and the footer.
    GameObject& viewport = canvas.CreateChild("LevelScroll");
    viewport.transform.EnableRect();
    viewport.transform.anchorMin = {0, 0};
    viewport.transform.anchorMax = {1, 1};
    viewport.transform.sizeDelta = {0, -(kHeaderHeight + kFooterHeight)};
    viewport.transform.anchoredPosition = {0, (kFooterHeight - kHeaderHeight) / 2};
    auto& catcher = AddImage(viewport, Color{0, 0, 0, 0});  // takes the drags between the buttons
    (void)catcher;
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;

    GameObject& content = viewport.CreateChild("LevelContent");
    content.transform.EnableRect();
    content.transform.anchorMin = content.transform.anchorMax = {0, 1};
    content.transform.pivot = {0, 1};
    scroll.content = &content;
    content.AddComponent<FocusGroup>();  // the arrows go through the levels, Tab past them
    // The shipped levels and every level made past them that was reached.
    const int levels = Progression::LevelsOnMap();
    for (int level = 0; level < levels; ++level) {
        GameObject& entry = content.CreateChild("Level_" + std::to_string(level + 1));
        entry.transform.EnableRect();
        entry.transform.anchorMin = entry.transform.anchorMax = {0, 1};
        entry.transform.SetSize({kEntrySize, kEntrySize});
        entry.SetActive(false);  // the controller fills in and shows the entries in view
    }
    PlaceEntries(content, kColumns, GameSceneContext::kDesignWidth);
    map.scrollRect = &scroll;
    map.levelContent = &content;

    // Header and footer lie over the list's edges.
    GameObject& header = MakeUi(canvas, "Header", {GameSceneContext::kDesignWidth + 400, kHeaderHeight},
                                {0, GameSceneContext::kDesignHeight / 2 - kHeaderHeight / 2});
    Pin(header, Edge::Top);
    AddImage(header, palette::kCover);
    GameObject& back = MakeButton(header, "BackButton", "<", {96, 96}, {-280, 10}, palette::kButton, {}, 54);
    auto& goHome = back.AddComponent<ButtonGotoScene>();
    goHome.sceneIndex = SceneIndex::Home;
    goHome.useScreenFader = true;
    goHome.useKeyCode = true;  // the back key leads home too
    GameObject& title = Label(header, "MapTitle", "LEVELS", 52, {400, 70}, {0, 30});
    map.progressText =
        Label(header, "Progress", "", 30, {400, 50}, {0, -35}, palette::kCoin).GetComponent<engine::Text>();

    GameObject& footer = MakeUi(canvas, "Footer", {GameSceneContext::kDesignWidth + 400, kFooterHeight},
                                {0, -GameSceneContext::kDesignHeight / 2 + kFooterHeight / 2});
    Pin(footer, Edge::Bottom);
    AddImage(footer, palette::kCover);
    GameObject& play =
        MakeButton(footer, "PlayButton", "LEVEL", {420, 110}, {0, 0}, palette::kPreviewAnswer, {}, 46);
    auto& playCurrent = play.AddComponent<LevelButton>();
    playCurrent.LevelNo = play.GetChild(0)->GetComponent<engine::Text>();
    map.playButton = &play;
    GameObject& banner = Label(footer, "AllSolvedBanner",
                               "Every level is solved!\nTap any level to play it again.", 34, {680, 120}, {},
                               palette::kCoin);
    map.allSolvedBanner = &banner;
    banner.SetActive(false);

    BuildSceneAudio(e);
    BuildDialogLayer(canvas);
    BuildCover(canvas);
    BuildToast(canvas, kFooterHeight + 60);

    // A landscape window gets longer rows between a slimmer header and footer.
    UseLandscapeDesign(e);
    const MapParts parts{&map,   &viewport, &content, &header, &back, &title, &map.progressText->gameObject(),
                         &footer, canvas.FindChild("Toast"), canvas.FindChild("DialogRoot")};
    std::vector<Placement> portrait;
    for (GameObject* o : {parts.viewport, parts.header, parts.back, parts.title, parts.progress, parts.footer, parts.toast})
        if (o) portrait.push_back(Placement::Of(*o));
    auto& layout = canvas.AddComponent<SceneLayout>();
    layout.canvas = &canvas;
    layout.arrange = [parts, portrait](bool landscape, Vec2 size) { ArrangeMap(parts, portrait, landscape, size); };
}

}  // namespace scenes
