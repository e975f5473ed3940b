// What the program says about its stored progress on screen: the lasting
// notice while progress cannot be saved (on the persistent root, over every
// scene) and the screen of a copy that is refused: another running copy
// owns the data folder, or its progress was saved by a newer version.
#include <filesystem>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "kit/Announcer.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "ui/SaveNotice.h"

using engine::GameObject;

namespace scenes {

namespace {
constexpr int kNoticeOrder = 90;  // over dialogs and toasts, under the scene fader
constexpr engine::Color kNoticeColor = engine::Color::Hex(0x9B1C1C, 0.94f);
}  // namespace

void BuildSaveNotice(GameObject& root) {
    // The root sits at the world origin; 100 layout units per world unit.
    GameObject& notice = root.CreateChild("SaveNotice");
    notice.transform.EnableRect();
    notice.transform.SetSize({GameSceneContext::kDesignWidth, 100});
    notice.transform.SetLocalScale(0.01f);
    notice.transform.SetLocalPosition({0, 4.86f, 0});  // under the top bar
    auto& component = notice.AddComponent<SaveNotice>();
    component.designY = 4.86f;  // under the top bar, whatever the window
    component.designTop = 6.4f;

    // The reason can take two lines ("the folder cannot be written
    // (permission denied)" and the like); the panel leaves room for them.
    constexpr float kReasonSize = 21, kTextWidth = 650;
    GameObject& panel = Panel(notice, "SaveNoticePanel", {690, 124}, {}, kNoticeColor, 18);
    Face(*panel.GetComponent<engine::Image>(), palette::Solid(kNoticeColor));
    component.panel = &panel;
    component.headline =
        Label(panel, "SaveNoticeHeadline", SaveNotice::kHeadline, 26, {670, 34}, {0, 40}).GetComponent<engine::Text>();
    component.reason =
        Label(panel, "SaveNoticeReason", "", kReasonSize, {670, 56}, {0, 2}).GetComponent<engine::Text>();
    component.place = Label(panel, "SaveNoticePlace", "", 18, {670, 26}, {0, -44}, engine::Color::Hex(0xFFFFFF, 0.8f))
                          .GetComponent<engine::Text>();
    component.fitReason = [](const std::string& text) { return WrapText(text, kReasonSize, kTextWidth, false); };
    for (engine::Text* text : {component.headline, component.reason, component.place}) text->bold = text == component.headline;
    panel.AddComponent<Announcer>().texts = {component.headline, component.reason};
    SetOrder(notice, kNoticeOrder);
    panel.SetActive(false);
}

void BuildInUseScene(engine::Engine& e) {
    GameObject& canvas = BuildCameraAndCanvas(e);
    BuildBackground(canvas, kThemes[0]);
    const auto& file = engine::Preferences().FilePath();
    const std::string folder = file ? file->parent_path().string() : std::string();

    const bool newer = engine::Preferences().tooNew();
    GameObject& card = Panel(canvas, "InUseCard", {620, 620}, {0, 40}, palette::kCard, 44);
    GameObject& title = Label(card, "InUseTitle", newer ? "NEWER PROGRESS" : "ALREADY RUNNING", 48, {580, 70},
                              {0, 230}, palette::kTextDark);
    const std::string message =
        newer ? "The progress stored in this folder was saved by a newer version of the game. It is left as it "
                "is: play on in that version, or give this one another data folder."
              : "Another copy of the game is open and uses the progress stored in this folder. Close it, then "
                "start the game again: two copies would overwrite each other's progress.";
    auto& text =
        *Label(card, "InUseMessage", WrapText(message, 28, 540, false), 28, {560, 300}, {0, 50}, palette::kTextMuted)
             .GetComponent<engine::Text>();
    text.bold = false;
    card.AddComponent<Announcer>().texts = {title.GetComponent<engine::Text>(), &text};
    Label(card, "InUseFolder", SaveNotice::PlaceText(folder, 40), 24, {560, 40}, {0, -130}, palette::kTextDark)
        .GetComponent<engine::Text>()
        ->bold = false;
    MakeButton(card, "QuitButton", "QUIT", {260, 100}, {0, -225}, palette::kPreviewWrong,
               [] { engine::Engine::Current().RequestQuit(); }, 44);
}

}  // namespace scenes
