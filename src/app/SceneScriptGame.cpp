// The script runner's view of the game scene: wheel places from the letter
// wheel, the wheel word as the preview reads it, the board's lines, and the
// scene's dialogs by name.
#include "app/ScriptRunner.h"

#include "engine/Render.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/ConfigController.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "ui/DialogController.h"

namespace {

// Holds no state: the methods look up the scene's objects through their instance pointers at the
// time of the call, so nothing is kept across a scene change. A missing object gives an empty
// answer, which the script runner turns into its own message.
class SceneScriptGame final : public ScriptGame {
public:
    std::vector<engine::Vec2> PlaceScreenPositions() override {
        std::vector<engine::Vec2> out;
        const engine::Camera* cam = engine::Camera::main();
        if (!Pan::instance || !cam) return out;
        // The order of PlacePositions is kept, because ScriptRunner::PlanSpell pairs these points
        // with the letters of WheelWord by index and refuses to spell when the counts differ.
        for (const engine::Vec3& p : Pan::instance->PlacePositions()) out.push_back(cam->WorldToScreenPoint(p));
        return out;
    }
    std::string WheelWord() override {
        if (TextPreview::instance) return TextPreview::instance->word;
        return Pan::instance ? Pan::instance->WheelWord() : std::string();
    }
    bool ReversedPreview() override { return ConfigController::Config().isRightToLeftLanguage; }
    std::vector<std::string> UnshownAnswers() override {
        std::vector<std::string> out;
        if (!WordRegion::instance) return out;
        // Board order matters: `solve` spells the first answer returned, then asks again and fails
        // if the same word is still in front.
        for (const LineWord* line : WordRegion::instance->lines)
            if (line && !line->IsShown()) out.push_back(line->answer);
        return out;
    }
    bool OpenDialog(const std::string& name, std::string& why) override {
        DialogController* dialogs = DialogController::instance;
        if (!dialogs) {
            why = "this scene has no dialogs";
            return false;
        }
        // The name is looked up before anything is shown, so an unknown one leaves the current
        // dialog in place.
        if (const DialogRegistry::Entry* entry = dialogs->baseDialogs.Find(name)) {
            dialogs->ShowDialog(entry->type, DialogShow::REPLACE_CURRENT);
            return true;
        }
        why = "no dialog named \"" + name + "\" in this scene";
        return false;
    }
};

}  // namespace

std::unique_ptr<ScriptGame> MakeSceneScriptGame() { return std::make_unique<SceneScriptGame>(); }
