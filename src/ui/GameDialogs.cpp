/*
 * Carries out the button clicks of the game's simpler dialogs. A yes, no or ok click runs its
 * callback if one is set, then the button sound, then Close. Tab switches meet in ShowTab, which
 * tells each tab through virtual calls whether it is the one; the shop extends those calls to
 * recolour its buttons and move its mark.
 */
#include "ui/GameDialogs.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/CUtils.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "ui/DialogController.h"
#include "ui/GameTheme.h"

void SetLabel(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

// The callback runs while the dialog is still open; with none set, the click only closes.
void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    PlayButton();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    PlayButton();
    Close();
}

void QuitGameDialog::Start() {
    Dialog::Start();
    // Set in Start, so it replaces a yes callback given before then.
    onYesClick = [] { engine::Engine::Current().RequestQuit(); };
}

void RateDialog::OnYesClick() {
    YesNoDialog::OnYesClick();
    // Comes after the base has closed the dialog, so it must not use the dialog's members.
    CUtils::RateGame();
}

void OkDialog::OnOkClick() {
    if (onOkClick) onOkClick();
    PlayButton();
    Close();
}

void PauseDialog::OnContinueClick() {
    PlayButton();
    Close();
}

void PauseDialog::OnQuitClick() { engine::Engine::Current().RequestQuit(); }

void PauseDialog::OnMenuClick() {
    CUtils::LoadScene(SceneIndex::Home, true);
    PlayButton();
    Close();
}

void PauseDialog::OnShareClick() {
    PlayButton();
    Close();
}

// There is no Close here: the new dialog is asked to replace this one, and without a controller
// this one stays open.
void PauseDialog::OnHowToPlayClick() {
    PlayButton();
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::HowtoPlay, DialogShow::REPLACE_CURRENT);
}

void WinDialog::Start() {
    Dialog::Start();
    // Levels count from 0, so a stored 4 reads "LEVEL 5"; it is read before CompleteLevel, so the
    // title keeps the level as it stood.
    if (title) title->text = "LEVEL " + std::to_string(Prefs::CurrentLevel() + 1);
    Progression::CompleteLevel();
    if (GameTheme* theme = GameTheme::instance) {
        Img = theme->bg;
        if (BackgroundImg) BackgroundImg->sprite = Img;
    }
}

// The sound before Close in both: a dialog closed outside a frame without
// its clip is destroyed inside Close.
void WinDialog::NextClick() {
    engine::Log::Info("NextClick");
    PlayButton();
    Close();
}

void WinDialog::MenuClick() {
    PlayButton();
    Close();
    // The level moves on before the home scene is asked for; neither call needs the dialog, which
    // Close may have destroyed.
    Progression::MoveToNextLevel();
    CUtils::LoadScene(SceneIndex::Home, true);
}

void WinDialog::RateClick() {
    PlayButton();
    CUtils::RateGame();
}

void TabDialog::TabChanged(int index) {
    PlayButton();
    ShowTab(index);
}

// Goes by the buttons, so a page without one is not switched. With three buttons, index 1 turns
// page 1 on and pages 0 and 2 off; an index outside them turns all three off and is still kept as
// currentTab.
void TabDialog::ShowTab(int index) {
    currentTab = index;
    for (int p = 0; p < static_cast<int>(tabButtons.size()); ++p) {
        TabVisible(p);
        if (p == index) TabSelected(p);
        else TabUnselected(p);
    }
}

// Choosing the open tab again does nothing, not even the sound.
void TabDialog::SetCurrentTab(int index) {
    if (index != currentTab) TabChanged(index);
}

void TabDialog::TabVisible(int) {}

void TabDialog::TabSelected(int index) {
    if (index >= 0 && index < static_cast<int>(tabContents.size()) && tabContents[static_cast<size_t>(index)])
        tabContents[static_cast<size_t>(index)]->SetActive(true);
}

void TabDialog::TabUnselected(int index) {
    if (index >= 0 && index < static_cast<int>(tabContents.size()) && tabContents[static_cast<size_t>(index)])
        tabContents[static_cast<size_t>(index)]->SetActive(false);
}

void ShopDialog::TabSelected(int index) {
    TabDialog::TabSelected(index);
    MarkTab(index, true);
}

void ShopDialog::TabUnselected(int index) {
    TabDialog::TabUnselected(index);
    MarkTab(index, false);
}

// The picture and the mark are checked apart, so a tab may have one without the other.
void ShopDialog::MarkTab(int index, bool selected) {
    if (index >= 0 && index < static_cast<int>(tabImages.size()) && tabImages[static_cast<size_t>(index)])
        tabImages[static_cast<size_t>(index)]->color = selected ? selectedTabColor : tabColor;
    if (index >= 0 && index < static_cast<int>(tabMarks.size()) && tabMarks[static_cast<size_t>(index)])
        tabMarks[static_cast<size_t>(index)]->SetActive(selected);
}

void ShopDialog::OnCloseClick() {
    // Turned back before Close, while the dialog's pages still exist.
    ShowPanel(0);
    Close();
    // The watch-an-ad offer.
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::watchAd, DialogShow::REPLACE_CURRENT);
}
