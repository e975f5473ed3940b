// The home screen: the game's title over a letter wheel, the play button
// (to the level map), settings and how-to-play; the back key asks to quit.
#include <cmath>

#include "game/ObjectTemplates.h"
#include "game/flow/FirstSceneController.h"
#include "scenes/DailyGiftView.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/WheelView.h"
#include "ui/Buttons.h"
#include "ui/HomeController.h"

using engine::GameObject;
using engine::Vec2;

namespace scenes {

void BuildHomeScene(engine::Engine& e) {
    GameObject& canvas = BuildCameraAndCanvas(e);
    BuildBackground(canvas, kThemes[0]);

    auto& controllerObj = e.CreateObject("HomeController");
    auto& home = controllerObj.AddComponent<HomeController>();
    home.sceneName = "home";
    home.gameMaster = BuildGameMaster;
    controllerObj.AddComponent<FirstSceneController>();

    // The title wheel: the letters of the game's name around a disc.
    GameObject& logo = MakeUi(canvas, "Logo", {500, 500}, {0, 250});
    AddImage(MakeUi(logo, "LogoDisc", {470, 470}), palette::kWheelDisc, engine::Shape::Circle);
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
    (void)play;
    home.levelText = Label(canvas, "HomeLevel", "", 34, {500, 60}, {0, -290}).GetComponent<engine::Text>();
    GameObject& solved = Label(canvas, "AllSolvedText", "Every level is solved!\nPlay any of them again from the map.",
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
}

}  // namespace scenes
