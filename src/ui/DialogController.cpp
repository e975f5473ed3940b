/*
 * Makes dialogs from the scene's templates and decides which one is in front. A request goes
 * through GetDialog, which creates the object, and then ShowDialog, which settles what happens to
 * the current dialog, connects the signals and pushes the new one on the stack. When the front
 * dialog starts closing, its signal leads to OnOneDialogClosed, which pops it and shows the one
 * below. current and dialogs are changed together along this path and must stay in step.
 */
#include "ui/DialogController.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "ui/GameDialogs.h"
#include "ui/MeaningDialog.h"
#include "ui/RewardedVideoDialog.h"

Dialog* DialogController::GetDialog(DialogType type) {
    const DialogRegistry::Entry* entry = baseDialogs.Find(type);
    const std::string name(type.id());
    if (!entry || !entry->make) {
        engine::Log::Error("This scene has no dialog of type " + name);
        return nullptr;
    }
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* root = e.FindWithTag(kDialogRootTag);
    engine::GameObject& object = e.Instantiate(entry->make, root, name);
    object.transform.SetLocalScale(1.f);
    object.transform.SetLocalPosition({0, 0, 0});
    if (object.transform.hasRect()) object.transform.anchoredPosition = {};
    Dialog* dialog = object.GetComponent<Dialog>();
    if (!dialog) {
        engine::Log::Error("The template of dialog " + name + " has no dialog");
        e.Destroy(object);
        return nullptr;
    }
    dialog->dialogType = entry->type;
    return dialog;
}

void DialogController::ShowDialog(DialogType type, DialogShow option) {
    Dialog* dialog = GetDialog(type);
    // Counted before the option may discard the dialog.
    if (const DialogRegistry::Entry* entry = baseDialogs.Find(type); entry && entry->onShow) entry->onShow();
    if (dialog) ShowDialog(dialog, option);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (!dialog) return;
    if (current) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // The dialog already exists as an object by now, so declining to show it means
                // destroying it.
                engine::Engine::Current().Destroy(dialog->gameObject());
                return;
            // For a showing dialog, Close reaches OnOneDialogClosed before it returns, so the old
            // dialog leaves the stack before the new one is pushed; in the other order pop_back
            // would take the new one.
            case DialogShow::REPLACE_CURRENT: current->Close(); break;
            // Hide sends no closed signal, so the dialog stays on the stack and can return later.
            case DialogShow::STACK: current->Hide(); break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT: break;
        }
    }
    current = dialog;
    // A dialog coming back is already connected and on the stack; doing this again would run its
    // handlers twice and list it twice.
    if (option != DialogShow::SHOW_PREVIOUS) {
        // The controller outlives the dialogs of its scene.
        dialog->onDialogOpened.ConnectForLifetime([this](Dialog& d) { OnOneDialogOpened(d); });
        dialog->onDialogClosed.ConnectForLifetime([this](Dialog& d) { OnOneDialogClosed(d); });
        dialogs.push_back(dialog);
    }
    dialog->Show();
    onDialogsOpened.Emit();
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content, Callback onYesListener,
                                       Callback onNoListener, DialogShow option) {
    // The cast gives null both when no dialog was made and when the template holds another type.
    // Texts and callbacks go in before ShowDialog, which may destroy the dialog instead of showing
    // it.
    auto* dialog = dynamic_cast<YesNoDialog*>(GetDialog(DialogType::YesNo));
    if (!dialog) return;
    SetLabel(dialog->title, title);
    SetLabel(dialog->message, content);
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListener);
    ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content, Callback onOkListener,
                                    DialogShow option) {
    auto* dialog = dynamic_cast<OkDialog*>(GetDialog(DialogType::Ok));
    if (!dialog) return;
    SetLabel(dialog->title, title);
    SetLabel(dialog->message, content);
    dialog->onOkClick = std::move(onOkListener);
    ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
    if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Only the dialog in front can be closed this way; one of this type lower on the stack stays.
    if (current && current->dialogType == type) current->Close();
}

void DialogController::OnOneDialogOpened(Dialog&) {}

void DialogController::OnOneDialogClosed(Dialog& dialog) {
    if (&dialog != current) return;
    // Cleared before onDialogsClosed goes out, so its listeners already find no dialog showing.
    current = nullptr;
    if (!dialogs.empty()) dialogs.pop_back();
    if (dialogs.empty()) {
        onDialogsClosed.Emit();
        return;
    }
    ShowDialog(dialogs.back(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::ShowRewardDialog(int32_t amount) { RewardedVideoDialog::ShowReward(amount); }

void DialogController::ShowMeaningDialog(const std::vector<std::string>& words) {
    auto* dialog = dynamic_cast<MeaningDialog*>(GetDialog(DialogType::Meaning));
    if (!dialog) return;
    dialog->SetWords(words);
    ShowDialog(dialog, DialogShow::STACK);
}

void DialogController::OnDestroy() {
    // Only the pointers are dropped; the dialog objects are not destroyed here.
    current = nullptr;
    dialogs.clear();
}
