// The level map: a scrolling grid of all 721 levels (solved ones marked,
// the newest one ringed, locked ones with a padlock), a header with the way
// home and the progress, and a footer that plays the current level.
#include "game/ObjectTemplates.h"
#include "game/flow/Const.h"
#include "game/flow/SceneIndex.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/WheelView.h"
#include "ui/Buttons.h"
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
constexpr float kHeaderHeight = 190;
constexpr float kFooterHeight = 180;

// One level's button: a disc with the number; the looks of the three states
// sit on top and the level button switches between them.
void LevelEntryTemplate(GameObject& o) {
    o.transform.EnableRect();
    o.transform.SetSize({kEntrySize, kEntrySize});
    auto& button = o.AddComponent<LevelButton>();
    o.AddComponent<engine::Button>();

    GameObject& solved = MakeUi(o, "Solved", {kEntrySize, kEntrySize});
    AddImage(solved, palette::kCellShown, engine::Shape::Circle);
    GameObject& newest = MakeUi(o, "Newest", {kEntrySize, kEntrySize});
    AddImage(newest, palette::kPreviewAnswer, engine::Shape::Circle);
    AddImage(MakeUi(newest, "NewestRing", {kEntrySize + 18, kEntrySize + 18}), palette::kCard, engine::Shape::Ring, 5);
    GameObject& locked = MakeUi(o, "Locked", {kEntrySize, kEntrySize});
    AddImage(locked, palette::kButtonDark, engine::Shape::Circle);

    GameObject& number = Label(o, "LevelNo", "", 38, {kEntrySize, 50}, {0, 10});
    button.LevelNo = number.GetComponent<engine::Text>();
    // A small padlock under the number of a locked level, a tick under a
    // solved one.
    GameObject& lock = MakeUi(locked, "Padlock", {26, 30}, {0, -34});
    AddImage(MakeUi(lock, "Shackle", {16, 16}, {0, 8}), palette::kTextMuted, engine::Shape::Ring, 3);
    AddImage(MakeUi(lock, "Body", {24, 16}, {0, -4}), palette::kTextMuted, engine::Shape::RoundedRect, 4);
    Label(solved, "Tick", "SOLVED", 15, {kEntrySize, 22}, {0, -30}, palette::kCellLetter);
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
    map.sceneName = "map";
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

    const int rows = (Const::TOTAL_LEVEL + kColumns - 1) / kColumns;
    GameObject& content = viewport.CreateChild("LevelContent");
    content.transform.EnableRect();
    content.transform.anchorMin = content.transform.anchorMax = {0, 1};
    content.transform.pivot = {0, 1};
    content.transform.SetSize({GameSceneContext::kDesignWidth, rows * kRowHeight + 40});
    scroll.content = &content;
    const float left = (GameSceneContext::kDesignWidth - kColumns * kColumnWidth) / 2 + kColumnWidth / 2;
    for (int level = 0; level < Const::TOTAL_LEVEL; ++level) {
        GameObject& entry = content.CreateChild("Level_" + std::to_string(level + 1));
        entry.transform.EnableRect();
        entry.transform.anchorMin = entry.transform.anchorMax = {0, 1};
        entry.transform.SetSize({kEntrySize, kEntrySize});
        entry.transform.anchoredPosition = {left + (level % kColumns) * kColumnWidth,
                                            -(20 + kRowHeight / 2 + (level / kColumns) * kRowHeight)};
        entry.SetActive(false);  // the controller fills in and shows the entries in view
    }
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
    Label(header, "MapTitle", "LEVELS", 52, {400, 70}, {0, 30});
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
}

}  // namespace scenes
