// The scene's dialog registry and stack: makes dialogs by name from the
// registered templates, shows them over or in place of the current one, and
// brings the dialog below back when the top one closes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Signal.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/DialogType.h"
#include "ui/Dialog.h"
#include "ui/DialogRegistry.h"

// It is also what the game's code reaches through DialogRequests.
class DialogController : public engine::Component,
                         public engine::SceneInstance<DialogController>,
                         public DialogRequests {
public:
    DialogController() {
        if (IsRegisteredInstance()) Provide(*this);
    }
    using Callback = std::function<void()>;

    Dialog* current = nullptr;
    // The scene's dialogs by name; set with the scene.
    DialogRegistry baseDialogs;
    engine::Signal<> onDialogsOpened;  // every time a dialog is shown
    engine::Signal<> onDialogsClosed;  // the last dialog on the stack began closing
    std::vector<Dialog*> dialogs;  // the stack, top last

    static constexpr const char* kDialogRootTag = "DialogRoot";

    // A new dialog of the type under the dialog root, not yet shown; nullptr
    // (and a log line) when the scene has no template for it.
    Dialog* GetDialog(DialogType type);
    void ShowDialog(DialogType type, DialogShow option = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING) override;
    void ShowDialog(Dialog* dialog, DialogShow option);
    void ShowYesNoDialog(const std::string& title, const std::string& content, Callback onYesListener,
                         Callback onNoListener, DialogShow option);
    void ShowOkDialog(const std::string& title, const std::string& content, Callback onOkListener,
                      DialogShow option);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const override { return current != nullptr; }
    bool IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }

    // RewardedVideoDialog::ShowReward through this controller.
    void ShowRewardDialog(int32_t amount) override;
    // The meaning dialog of the words, stacked over the current dialog.
    void ShowMeaningDialog(const std::vector<std::string>& words) override;

    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);

    // Whether the scene's controller has a dialog open (false without one).
    static bool AnyShowing() { return instance && instance->IsDialogShowing(); }

protected:
    void OnDestroy() override;

};
