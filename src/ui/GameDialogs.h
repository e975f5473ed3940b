// The game's dialogs: the yes/no and ok dialogs with the quit and rate
// questions, the pause dialog, the older level-complete dialog, the tabbed
// dialog base and the shop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "ui/Dialog.h"

// Sets the text of the label on the object; nothing when there is none.
void SetLabel(engine::GameObject* object, const std::string& text);

class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::GameObject* title = nullptr;
    engine::GameObject* message = nullptr;

    virtual void OnYesClick();
    virtual void OnNoClick();
};

// Yes quits the game; no only closes.
class QuitGameDialog : public YesNoDialog {
protected:
    void Start() override;
};

// Yes sends the player to the store page and remembers it.
class RateDialog : public YesNoDialog {
public:
    void OnYesClick() override;
};

class OkDialog : public Dialog {
public:
    std::function<void()> onOkClick;
    engine::GameObject* title = nullptr;
    engine::GameObject* message = nullptr;

    virtual void OnOkClick();
};

class PauseDialog : public Dialog {
public:
    void OnContinueClick();
    void OnQuitClick();
    void OnMenuClick();
    void OnShareClick();
    void OnHowToPlayClick();
};

// The older level-complete dialog (no code opens it).
class WinDialog : public Dialog {
public:
    engine::Text* title = nullptr;
    engine::Image* BackgroundImg = nullptr;
    std::string Img;

    void NextClick();
    void MenuClick();
    void RateClick();

protected:
    void Start() override;
};

// A dialog with tabs: one button and one page per tab.
class TabDialog : public Dialog {
public:
    std::vector<engine::GameObject*> tabButtons;
    std::vector<engine::GameObject*> tabContents;
    std::vector<engine::GameObject*> tabNameObjects;
    std::vector<std::string> tabName;
    int currentTab = 0;

    void SetCurrentTab(int index);
    // The button sound, then the tab shown.
    void TabChanged(int index);

protected:
    // The tab shown without a sound: each tab told whether it is the one.
    void ShowTab(int index);
    virtual void TabVisible(int index);
    virtual void TabSelected(int index);
    virtual void TabUnselected(int index);
};

// The shop: a dialog of two tabs, the coins page and the free coins page,
// whose buttons show which one is open by their colour and by a mark under
// the open one (colour alone is not enough); closing it turns back to the
// first and offers the watch-an-ad dialog in its place.
class ShopDialog : public TabDialog {
public:
    // The tab buttons' backgrounds; the one of the page shown takes the
    // selected colour.
    std::vector<engine::Image*> tabImages;
    engine::Color tabColor, selectedTabColor;
    // One mark per tab, shown under the open one.
    std::vector<engine::GameObject*> tabMarks;

    // Switches to the page, without a sound.
    void ShowPanel(int index) { ShowTab(index); }
    void OnCloseClick();

protected:
    void TabSelected(int index) override;
    void TabUnselected(int index) override;

private:
    void MarkTab(int index, bool selected);
};
