/*
 * Builds the game's dialogs in code and ties their buttons to the dialog objects. GameDialogs
 * pairs dialog types with template functions; a template receives the dialog's root object and its
 * component, builds the card and stores pointers to the parts the dialog changes later.
 * DialogFrame gives a root its full-screen rectangle, fade group and animator, whose poses find
 * the card by name. FinishDialog works on the contents already built, setting their draw order and
 * letting texts grow, so templates that measure or wrap text beforehand ask the current look for
 * the grown size.
 */
#include "scenes/DialogTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Animator.h"
#include "engine/Tween.h"
#include "game/flow/Analytics.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraProgress.h"
#include "ui/ExtraWordDialog.h"
#include "game/rewards/RewardedOffers.h"
#include "kit/MyButton.h"
#include "kit/TButton.h"
#include "kit/TimerText.h"
#include "kit/Toast.h"
#include "scenes/Icons.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/TutorialView.h"
#include "ui/Buttons.h"
#include "game/flow/DialogType.h"
#include "ui/GameDialogs.h"
#include "ui/KeyboardControls.h"
#include "ui/RewardedVideoDialog.h"
#include "engine/Utf8.h"
#include "game/wheel/Tutorail.h"
#include "scenes/WordChipsView.h"
#include "ui/CalendarDialog.h"
#include "ui/MeaningDialog.h"
#include "ui/StatisticsDialog.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr float kCardWidth = 600;
constexpr float kButtonHeight = 96;

// Every dialog rests in "Idle" (fully shown), pops up on "show" and fades
// away on "hide"; "Closing" is the closing clip. With reduce motion it only
// fades, in and out, in the longest fade.
std::shared_ptr<const engine::AnimatorController> DialogAnimation(bool reduced) {
    auto make = [](bool still) {
        auto c = std::make_shared<engine::AnimatorController>();
        // Sets alpha and scale together, so Idle ends an opening at exactly full alpha and size. A
        // root without a fade group or a Card child just skips that part.
        auto pose = [](float alpha, float scale) {
            return [alpha, scale](GameObject& o, float) {
                if (auto* g = o.GetComponent<engine::CanvasGroup>()) g->alpha = alpha;
                if (GameObject* card = o.FindChild("Card")) card->transform.SetLocalScale(scale);
            };
        };
        engine::AnimatorLayer layer;
        const float opening = still ? Look::kLongestFade : 0.25f, closing = still ? Look::kLongestFade : 0.2f;
        // Opening runs on into Idle. Closing names no next state and no transition leaves it, so a
        // hidden dialog stays at alpha 0 in this controller.
        layer.states = {{"Idle", 0, false, "", pose(1, 1)},
                        {"Opening", opening, false, "Idle",
                         [still](GameObject& o, float t) {
                             // The full version is opaque by half time: t = 0.25 gives alpha 0.5
                             // and t = 0.5 gives 1. The card meanwhile grows from 0.85, and the
                             // BackOut ease carries it slightly past full size before it settles.
                             // The still version fades evenly and keeps the size at 1.
                             if (auto* g = o.GetComponent<engine::CanvasGroup>()) g->alpha = still ? t : std::min(1.f, t * 2);
                             if (GameObject* card = o.FindChild("Card"))
                                 card->transform.SetLocalScale(
                                     still ? 1.f : 0.85f + 0.15f * engine::ApplyEase(engine::Ease::BackOut, t));
                         }},
                        {"Closing", closing, false, "",
                         [still](GameObject& o, float t) {
                             // Alpha falls evenly while the full version shrinks the card by a
                             // tenth: at t = 0.5 alpha is 0.5 and the scale 0.95.
                             if (auto* g = o.GetComponent<engine::CanvasGroup>()) g->alpha = 1 - t;
                             if (GameObject* card = o.FindChild("Card")) card->transform.SetLocalScale(still ? 1.f : 1 - 0.1f * t);
                         }}};
        // Both transitions start from Idle; there is no direct way from Opening to Closing.
        layer.transitions = {{"Idle", "Opening", "show", "", true}, {"Idle", "Closing", "hide", "", true}};
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    // The two controllers are made once and shared by the dialogs. The poses keep no dialog of
    // their own and work on the object passed to them.
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

}  // namespace

// Prepares a dialog's root before its contents are built and returns the animator that takes the
// show and hide triggers. The fade group added here is the one whose alpha the poses change.
engine::Animator& DialogFrame(GameObject& o) {
    o.transform.EnableRect();
    // Anchors in opposite corners with a zero size difference stretch the root over its whole
    // parent, so it follows a change of the parent's size.
    o.transform.anchorMin = {0, 0};
    o.transform.anchorMax = {1, 1};
    o.transform.sizeDelta = {};
    o.AddComponent<engine::CanvasGroup>();
    auto& anim = o.AddComponent<engine::Animator>();
    // The animator sits on the same object that follows the look, so the reference kept here lives
    // as long as its user. A change to reduce motion swaps the controller.
    FollowLook(o, [&anim](const Look& look) { anim.SetController(DialogAnimation(look.reduceMotion)); });
    return anim;
}

// Graphics of a dialog draw over the overlay; its texts grow with larger text.
void FinishDialog(GameObject& o) {
    // Must run after the template has built its contents: the texts are collected once, so a text
    // added later is not made to grow here.
    SetOrder(o, kDialogOrder);
    std::vector<engine::Text*> texts;
    o.GetComponentsInChildren(texts, true);
    for (engine::Text* text : texts) GrowingText(*text);
}

namespace {

// The white card with its title ribbon, like the level-complete card.
GameObject& Card(GameObject& o, float height, const std::string& title, GameObject** titleObject = nullptr,
                 float y = 0) {
    // The name Card is what the poses search for when they scale. The y argument moves the card
    // with everything on it, and titleObject, when given, receives the title's object for dialogs
    // that change it.
    GameObject& card = Panel(o, "Card", {kCardWidth, height}, {0, y}, palette::kCard, 44);
    // The ribbon's centre lies on the card's top edge, so half of its 84 units stands above the
    // card. MeaningTemplate finds it by name to move it when the card grows.
    GameObject& ribbon = Panel(card, "Ribbon", {420, 84}, {0, height / 2}, palette::kCellShown, 42);
    Face(*ribbon.GetComponent<engine::Image>());
    GameObject& t = Label(ribbon, "Title", title, 40, {420, 84}, {}, palette::kCellLetter);
    if (titleObject) *titleObject = &t;
    return card;
}

// Wrapped for the size the look gives it (FinishDialog grows it to that).
GameObject& Message(GameObject& card, const std::string& text, float y, float height = 120, float size = 34) {
    // The line breaks are fixed here for the size the text will grow to, although the label is
    // created at the plain size. Lines wrap at 600 - 90 = 510 in a box of 530, which leaves a
    // little room at the sides.
    return Label(card, "Message", WrapText(text, Look::Current().TextSize(size), kCardWidth - 90), size,
                 {kCardWidth - 70, height}, {0, y}, palette::kTextDark);
}

// Works for a dialog class that has title and message pointers and the methods OnYesClick and
// OnNoClick. The two buttons are 230 wide and centred at -130 and 130, which leaves 30 between
// them.
template <class D>
void YesNo(GameObject& o, D& dialog, const std::string& title, const std::string& message, const std::string& yes,
           const std::string& no) {
    GameObject& card = Card(o, 420, title, &dialog.title);
    dialog.message = &Message(card, message, 50, 160);
    MakeButton(card, "YesButton", yes, {230, kButtonHeight}, {-130, -130}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnYesClick(); });
    GameObject& noButton = MakeButton(card, "NoButton", no, {230, kButtonHeight}, {130, -130}, palette::kButton,
                                      [&dialog] { dialog.OnNoClick(); });
    // Enter leaves things as they are: a question that changes something
    // (replay, quit, leave for the store) is answered yes only on purpose.
    noButton.AddComponent<FocusStart>();
}

// Title and message start empty; their text can be set through the pointers that YesNo stores in
// the dialog.
void YesNoTemplate(GameObject& o, YesNoDialog& dialog) { YesNo(o, dialog, "", "", "YES", "NO"); }
void QuitTemplate(GameObject& o, QuitGameDialog& dialog) {
    YesNo(o, dialog, "QUIT", "Do you want to quit the game?", "QUIT", "STAY");
}
void RateTemplate(GameObject& o, RateDialog& dialog) {
    YesNo(o, dialog, "RATE US", "Enjoying the game? A rating in the store helps a lot.", "RATE", "LATER");
}

// Uses the card height, message place and button height of YesNo, so both kinds of question look
// alike. Title and message start empty here too.
void OkTemplate(GameObject& o, OkDialog& dialog) {
    GameObject& card = Card(o, 420, "", &dialog.title);
    dialog.message = &Message(card, "", 50, 160);
    MakeButton(card, "OkButton", "OK", {260, kButtonHeight}, {0, -130}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnOkClick(); });
}

// The five buttons stand 120 apart, from 215 down to -265. At a height of 96 that leaves 24
// between them, so another button needs a taller card and new positions.
void PauseTemplate(GameObject& o, PauseDialog& dialog) {
    GameObject& card = Card(o, 760, "PAUSED");
    const Vec2 size{420, kButtonHeight};
    MakeButton(card, "ContinueButton", "CONTINUE", size, {0, 215}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnContinueClick(); });
    MakeButton(card, "HowToPlayButton", "HOW TO PLAY", size, {0, 95}, palette::kButton,
               [&dialog] { dialog.OnHowToPlayClick(); });
    // Gets no click handler of its own: the ButtonOpenDialog component added below opens the
    // settings.
    GameObject& settings = MakeButton(card, "SettingsButton", "SETTINGS", size, {0, -25}, palette::kButton);
    auto& open = settings.AddComponent<ButtonOpenDialog>();
    open.dialogType = DialogType::Settings;
    open.dialogShow = DialogShow::STACK;  // the pause dialog comes back when the settings close
    MakeButton(card, "MenuButton", "HOME", size, {0, -145}, palette::kButton, [&dialog] { dialog.OnMenuClick(); });
    MakeButton(card, "QuitButton", "QUIT GAME", size, {0, -265}, palette::kPreviewWrong,
               [&dialog] { dialog.OnQuitClick(); });
}

// Switches one setting for sight and motion; its label says which, and
// whether it is on.
class LookToggle : public MyButton {
public:
    // Selects which bool of Look this button switches, so one class serves several settings. It
    // must be set before UpdateLabel or a click, since both read through it.
    bool Look::*setting = nullptr;
    std::string name;  // the label's first words
    engine::Text* label = nullptr;

    // Copies the whole look, flips one field and stores the copy, so the other settings keep their
    // values. The label is updated after the store because it reads the current look.
    void OnButtonClick() override {
        MyButton::OnButtonClick();
        Look look = Look::Current();
        look.*setting = !(look.*setting);
        Look::Store(look);
        UpdateLabel();
    }
    void UpdateLabel() {
        if (label) label->text = name + (Look::Current().*setting ? " ON" : " OFF");
    }
};

// Rows go down from kTop in steps of 108: sound at 272, music at 164, the three look toggles at
// 56, -52 and -160, and statistics at -268. With buttons 92 high, 16 is left between rows.
void SettingsTemplate(GameObject& o, Dialog& dialog) {
    GameObject& card = Card(o, 900, "SETTINGS");
    Label(card, "SettingsHint", "Your choice is kept for the next game.", 28, {540, 50}, {0, 368},
          palette::kTextMuted);
    const Vec2 size{480, 92};
    constexpr float kTop = 272, kStep = 108;
    MakeButton(card, "ToggleButtonSound", "SOUND ON", size, {0, kTop}, palette::kButton)
        .AddComponent<ButtonSoundToggle>();
    MakeButton(card, "ToggleButtonMusic", "MUSIC ON", size, {0, kTop - kStep}, palette::kButton)
        .AddComponent<ButtonMusicToggle>();
    // Ties a button's object name and label to the field of Look it switches, so the loop below
    // can build the toggles alike.
    struct Setting {
        const char* object;
        const char* name;
        bool Look::*setting;
    };
    const Setting settings[] = {{"ToggleLargerText", "LARGER TEXT", &Look::largerText},
                                {"ToggleHighContrast", "HIGH CONTRAST", &Look::highContrast},
                                {"ToggleReduceMotion", "REDUCE MOTION", &Look::reduceMotion}};
    // Sound and music take rows 0 and 1, hence i + 2. Another setting here would land on the
    // statistics row, which is fixed at 5 steps.
    for (int i = 0; i < 3; ++i) {
        GameObject& button = MakeButton(card, settings[i].object, "", size, {0, kTop - (i + 2) * kStep},
                                        palette::kButton, {}, 36);
        // The button is made with an empty handler, and the toggle reacts to the click instead.
        // Its fields are filled in before UpdateLabel, which needs them to write the first label.
        auto& toggle = button.AddComponent<LookToggle>();
        toggle.setting = settings[i].setting;
        toggle.name = settings[i].name;
        toggle.label = button.GetComponentInChildren<engine::Text>();
        toggle.UpdateLabel();
    }
    GameObject& stats = MakeButton(card, "StatisticsButton", "STATISTICS", size, {0, kTop - 5 * kStep},
                                   palette::kButton);
    auto& openStats = stats.AddComponent<ButtonOpenDialog>();
    openStats.dialogType = DialogType::Statistics;
    openStats.dialogShow = DialogShow::STACK;  // the settings come back when the statistics close
    MakeButton(card, "DoneButton", "DONE", {260, kButtonHeight}, {0, -385}, palette::kPreviewAnswer, [&dialog] {
        dialog.PlayButton();
        dialog.Close();
    });
}

// One row of the how-to-play dialog: a small picture drawn by `icon` and a
// line of text beside it.
void HowToRow(GameObject& card, int row, const std::string& text, const std::function<void(GameObject&)>& icon) {
    // Rows are 118 apart: 290, 172, 54, -64 and -182 for rows 0 to 4. The pictures are 100 high,
    // which leaves 18 between them.
    const float y = 290 - row * 118.f;
    GameObject& pic = MakeUi(card, "Icon" + std::to_string(row), {100, 100}, {-225, y});
    AddImage(pic, palette::kBackgroundTop, engine::Shape::RoundedRect, 24);
    // Called after the background is added, so the picture is built on top of it. The callback is
    // used right here and not kept.
    icon(pic);
    auto& label = AddText(MakeUi(card, "Step" + std::to_string(row), {410, 110}, {60, y}), WrapText(text, 27, 400),
                          27, palette::kTextDark);
    label.align = engine::TextAlign::Left;
}

// Five rows fill the space above the button, so a sixth would run into it. The texts name F2, F3
// and Enter as plain words and must be changed by hand if those keys change.
void HowToPlayTemplate(GameObject& o, Dialog& dialog) {
    GameObject& card = Card(o, 860, "HOW TO PLAY", nullptr, -10);
    HowToRow(card, 0, "Drag across the letters and let go, or tap each one and then the last again. Or type the word and press Enter.", [](GameObject& p) {
        AddImage(MakeUi(p, "Disc", {80, 80}), palette::kWheelDisc, engine::Shape::Circle);
        const char* letters[] = {"W", "O", "R"};
        const Vec2 at[] = {{0, 24}, {-22, -14}, {22, -14}};
        for (int i = 0; i < 3; ++i) Label(p, letters[i], letters[i], 24, {30, 30}, at[i], palette::kWheelLetter);
    });
    HowToRow(card, 1, "A word of the board fills its row or column.", [](GameObject& p) {
        // Draws a word in progress: cells at -29, 0 and 29, with O and W showing in the first two
        // and the third still hidden.
        for (int i = 0; i < 3; ++i) {
            GameObject& cell = Panel(p, "Cell", {26, 26}, {-29.f + i * 29.f, 0}, i < 2 ? palette::kCellShown
                                                                                   : palette::kCellHidden, 5);
            if (i < 2) Label(cell, "L", i == 0 ? "O" : "W", 20, {26, 26}, {}, palette::kCellLetter);
        }
    });
    HowToRow(card, 2, "Other real words are extra words: they fill a bar that pays coins.", [](GameObject& p) {
        AddImage(MakeUi(p, "Badge", {64, 64}), palette::kPreviewValid, engine::Shape::Circle);
        Label(p, "Plus", "+1", 28, {64, 64}, {});
    });
    HowToRow(card, 3, "The hint (F2) shows one letter of the first unfinished word.", [](GameObject& p) {
        AddImage(MakeUi(p, "Bulb", {64, 64}), palette::kButton, engine::Shape::Circle);
        BulbIcon(p, 44, palette::kText);
    });
    HowToRow(card, 4, "The pick box (F3) opens a hidden cell you tap, or pick with the arrows and Enter.", [](GameObject& p) {
        AddImage(MakeUi(p, "Box", {64, 64}), palette::kButton, engine::Shape::Circle);
        HandIcon(p, 44, palette::kText);
    });
    MakeButton(card, "GotItButton", "GOT IT", {280, kButtonHeight}, {0, -330}, palette::kPreviewAnswer, [&dialog] {
        dialog.PlayButton();
        dialog.Close();
    });
}

// Shows its label while none of the objects it watches is shown.
class ShownWhenNoneShown : public engine::Component {
public:
    // Null entries are allowed and count as not shown.
    std::vector<GameObject*> watched;
    GameObject* label = nullptr;

protected:
    // The label is switched only when its state equals any, which is exactly when it is wrong:
    // showing beside a watched object, or hidden while none is shown. Otherwise nothing is
    // touched. The component sits on the parent and not on the label it hides.
    void Update() override {
        bool any = false;
        // Looks at each object's own switch, not at whether its parents are shown.
        for (GameObject* o : watched) any = any || (o && o->activeSelf());
        if (label && label->activeSelf() == any) label->SetActive(!any);
    }
};

// A watch-a-video button and, under it, the countdown to the next video
// while the last one cools down. The button's click goes to the plain offer
// button on `parent`, which asks for a video (or says none is ready) and
// opens the reward dialog when one was watched; it sits on `parent` because
// the offer with the countdown hides the watch button when a video pays.
// With `hideButton` the watch button shows only while a video can be
// watched, and a line says when none is ready.
template <class Offer>
void VideoOffer(GameObject& parent, float y, bool hideButton) {
    // The function returns nothing; the parts are tied together through components on the parent.
    // That makes the parent the object to show or hide to control the whole offer.
    auto& plain = parent.AddComponent<RewardedVideoButton>();
    GameObject& watch = MakeButton(parent, "WatchButton", "WATCH VIDEO", {340, kButtonHeight}, {0, y},
                                   palette::kPreviewAnswer, [&plain] { plain.OnClick(); });
    // With hideButton the countdown takes the button's own place, since the two aren't shown
    // together. Otherwise it goes 90 lower, clear of the button, whose half height is 48.
    GameObject& wait = MakeUi(parent, "NextVideo", {440, 50}, {0, y - (hideButton ? 0 : 90)});
    auto& line = AddText(MakeUi(wait, "NextVideoText", {300, 50}, {-60, 0}), "Next video in", 28, palette::kTextMuted);
    line.align = engine::TextAlign::Right;
    GameObject& clock = MakeUi(wait, "NextVideoClock", {120, 50}, {155, 0});
    AddText(clock, "00:00", 30, palette::kTextDark).align = engine::TextAlign::Left;
    auto& timer = clock.AddComponent<TimerText>();
    timer.countUp = false;
    // Starts hidden and is handed to the offer below, which shows it while a video cools down.
    wait.SetActive(false);
    auto& offer = parent.AddComponent<Offer>();
    // The two offer classes name the same two roles differently: the part to hide and the part
    // holding the countdown. The choice must be made at compile time, because the branch for the
    // other class uses fields this one need not have.
    if constexpr (std::is_same_v<Offer, RewardedButton>) {
        offer.content = hideButton ? &watch : nullptr;
        offer.adAvailableTextHolder = &wait;
    } else {
        offer.buttonGroup = hideButton ? &watch : nullptr;
        offer.textGroup = &wait;
    }
    offer.timerText = &timer;
    if (hideButton) {
        // Shares its y with the button and the countdown, so one of the three fills the place. The
        // fallback shows this line when neither of the others is active, which keeps the card from
        // having a blank gap.
        GameObject& none = Label(parent, "NoVideo", "No video is ready yet. One comes along in a moment.", 26,
                                 {520, 50}, {0, y}, palette::kTextMuted);
        auto& fallback = parent.AddComponent<ShownWhenNoneShown>();
        fallback.watched = {&watch, &wait};
        fallback.label = &none;
    }
}

// The coins a video (or a fifth level) earned: shown big, paid on close.
void RewardedVideoTemplate(GameObject& o, RewardedVideoDialog& dialog) {
    // A little higher than centre: over the level-complete card it hides that card's ribbon.
    GameObject& card = Card(o, 560, "FREE COINS", nullptr, 40);
    GameObject& coin = MakeUi(card, "RewardCoin", {150, 150}, {-85, 110});
    AddImage(coin, palette::kCoin, engine::Shape::Circle);
    AddImage(MakeUi(coin, "RewardCoinRing", {118, 118}), Color::Hex(0xE0A800), engine::Shape::Ring, 6);
    // Starts as x0; the dialog holds the text through amountText. Left alignment fixes the start
    // of the number beside the coin, so more digits extend to the right.
    GameObject& amount = Label(card, "RewardAmount", "x0", 72, {200, 110}, {110, 110}, palette::kTextDark);
    amount.GetComponent<engine::Text>()->align = engine::TextAlign::Left;
    dialog.amountText = amount.GetComponent<engine::Text>();
    // The lines are wrapped with {0} still in the text, so the breaks are set before the amount is
    // known.
    dialog.messageText = Message(card, "You earned {0} coins!", -40, 80, 34).GetComponent<engine::Text>();
    MakeButton(card, "ClaimButton", "CLAIM", {300, kButtonHeight}, {0, -180}, palette::kPreviewAnswer,
               [&dialog] { dialog.Claim(); });
}

// Offered when the shop closes: a video for coins, or the time to the next.
void WatchAdTemplate(GameObject& o, WatchAd& dialog) {
    GameObject& card = Card(o, 600, "FREE COINS");
    // Read once while building and used for both the coin and the message, so the two show the
    // same number.
    const int amount = ConfigController::Config().rewardedVideoAmount;
    GameObject& coin = MakeUi(card, "WatchCoin", {110, 110}, {0, 170});
    AddImage(coin, palette::kCoin, engine::Shape::Circle);
    Label(coin, "WatchCoinAmount", std::to_string(amount), 40, {110, 110}, {}, palette::kTextDark);
    dialog.messageText =
        Message(card, "Watch a video for " + std::to_string(amount) + " free coins.", 50, 100, 32)
            .GetComponent<engine::Text>();
    // The countdown replaces the button here, unlike in the shop, so the card needs room for one
    // of them at a time.
    VideoOffer<RewardedButton>(card, -70, true);
    MakeButton(card, "NotNowButton", "NOT NOW", {240, 80}, {0, -240}, palette::kButton, [&dialog] {
        dialog.Claim();
        dialog.Close();
    }, 32);
}

void ShopTemplate(GameObject& o, ShopDialog& dialog) {
    GameObject& card = Card(o, 720, "SHOP");
    // Read while the dialog is built, so the line gives the coins held at that moment. Only a
    // balance of exactly 1 takes the singular; 0 reads as 0 coins.
    const int balance = CurrencyController::GetBalance();
    Label(card, "Balance", "You have " + std::to_string(balance) + (balance == 1 ? " coin" : " coins"), 32,
          {520, 50}, {0, 270}, palette::kTextDark);
    GameObject& tabs = MakeUi(card, "Tabs", {520, 80}, {0, 185});
    GameObject& coinsTab = MakeButton(tabs, "CoinsTab", "COINS", {250, 72}, {-130, 0}, palette::kButton,
                                      [&dialog] { dialog.TabChanged(0); }, 32);
    GameObject& freeTab = MakeButton(tabs, "FreeCoinsTab", "FREE COINS", {250, 72}, {130, 0}, palette::kButton,
                                     [&dialog] { dialog.TabChanged(1); }, 32);
    // tabButtons, tabImages, tabMarks and tabContents run in parallel: index 0 is the coins tab
    // and index 1 the free coins, the same numbers the clicks pass to TabChanged. A new tab needs
    // an entry in each list, in the same order.
    dialog.tabButtons = {&coinsTab, &freeTab};
    dialog.tabImages = {coinsTab.GetComponent<engine::Image>(), freeTab.GetComponent<engine::Image>()};
    dialog.selectedTabColor = palette::kButton;
    dialog.tabColor = palette::kTabIdle;
    // The first tab starts open. That state is set by hand in three places: the idle colour on the
    // second tab, the mark under the first and the hidden second panel.
    dialog.tabImages[1]->color = dialog.tabColor;
    // A bar under the open tab tells it by its shape too.
    for (GameObject* tab : dialog.tabButtons) {
        // The mark takes its x from the tab. The tab's lower edge is at -36 and the mark's upper
        // edge at -44, which leaves 8 between them.
        GameObject& mark = Panel(tabs, tab->name() + "Mark", {150, 8}, {tab->transform.anchoredPosition.x, -48},
                                 palette::kTextDark, 4);
        mark.SetActive(tab == &coinsTab);
        dialog.tabMarks.push_back(&mark);
    }

    GameObject& panels = MakeUi(card, "Panels", {540, 330}, {0, -20});
    GameObject& coins = MakeUi(panels, "CoinsPanel", {540, 330});
    Message(coins, "Coins pay for hints and the pick box when your free bulbs and hands run out.", 90, 120, 30);
    Message(coins, "Nothing is for sale in this game. Coins come from extra words, the daily gift and videos.", -50, 120, 30);
    GameObject& free = MakeUi(panels, "FreeCoinsPanel", {540, 330});
    const int amount = ConfigController::Config().rewardedVideoAmount;
    Message(free, "Watch a short video for " + std::to_string(amount) + " coins.", 100, 100, 30);
    // Passing false keeps the watch button in view during the cool-down and puts the countdown
    // below it. The components go on this panel, not on the card, so they are switched together
    // with the tab.
    VideoOffer<RewardedVideoGroup>(free, -60, false);
    free.SetActive(false);
    dialog.tabContents = {&coins, &free};

    MakeButton(card, "CloseButton", "CLOSE", {260, kButtonHeight}, {0, -280}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnCloseClick(); });
}

void WinTemplate(GameObject& o, WinDialog& dialog) {
    // The ribbon's wording is fixed. The dialog's title is the large text inside the card, whereas
    // in YesNo and OkTemplate the title is the one on the ribbon.
    GameObject& card = Card(o, 520, "LEVEL COMPLETE");
    dialog.title = Label(card, "WinTitle", "LEVEL", 80, {520, 110}, {0, 100}, palette::kTextDark)
                       .GetComponent<engine::Text>();
    MakeButton(card, "NextButton", "NEXT", {300, kButtonHeight}, {0, -40}, palette::kPreviewAnswer,
               [&dialog] { dialog.NextClick(); });
    MakeButton(card, "MenuButton", "HOME", {200, 84}, {-120, -170}, palette::kButton, [&dialog] { dialog.MenuClick(); },
               32);
    MakeButton(card, "RateButton", "RATE", {200, 84}, {120, -170}, palette::kButton, [&dialog] { dialog.RateClick(); },
               32);
}

// The extra-words bar and its claim. Under a full bar's CLAIM button lies a
// line that shows while there is nothing to claim yet.
void ExtraWordTemplate(GameObject& o, ExtraWordDialog& dialog) {
    GameObject& card = Card(o, 880, "EXTRA WORDS");
    const GameConfig& config = ConfigController::Config();
    Message(card, "Real words that are not on the board are extra words. Each one fills the bar.", 305, 100, 30);

    // The words found on this level, a tap for a meaning, and the count of all.
    Label(card, "FoundHeading", "FOUND ON THIS LEVEL", 26, {470, 40}, {0, 220}, palette::kTextMuted);
    // The chips area is built once and handed to the dialog, so the words can change without
    // rebuilding the card. The last text given is what an empty list shows.
    dialog.foundWords = &BuildWordChips(card, "FoundWords", {440, 150}, {0, 125},
                                        {30, palette::kPreviewValid, palette::kButton,
                                         "None yet: spell a real word that is not on the board.", palette::kTextMuted});
    dialog.totalText = Label(card, "TotalFound", "", 28, {520, 44}, {0, 20}, palette::kTextDark)
                           .GetComponent<engine::Text>();

    // The track, the fill and the count share this size, so they cover each other exactly. Half
    // the height as corner radius gives the bar round ends.
    constexpr Vec2 kBar{470, 52};
    GameObject& bar = Panel(card, "Bar", kBar, {0, -70}, Color::Hex(0xE4E6F0), kBar.y / 2);
    GameObject& fill = MakeUi(bar, "Fill", kBar);
    // A light fill, so that the count reads the same on the filled and the empty part.
    auto& fillImage = AddImage(fill, Color::Hex(0xC3A0F2), engine::Shape::RoundedRect, kBar.y / 2);
    // The fill is as wide as the bar from the start, and fillAmount decides how much of it is
    // drawn. Its left end therefore keeps its shape instead of being squeezed at low values.
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    // Sits on the fill's own object, beside the image whose fillAmount starts at 0.
    dialog.extraProgress = &fill.AddComponent<ExtraProgress>();
    dialog.flyCoins = !Look::Current().reduceMotion;
    // Added to the bar after the fill, so that the count lies over it.
    dialog.progressText = &AddText(MakeUi(bar, "ProgressText", kBar), "", 32, palette::kTextDark);

    // The coins for one word times the words that fill the bar: an award of 2 and a target of 5
    // would read as 10.
    const int32_t reward = config.extraWordAward * config.extraWordTarget;
    // The text and its coin side by side, centred together. The text ends
    // at its box's right edge, the gap before the coin: drawn at a whole
    // pixel size it may come out a little wider or narrower than measured,
    // which then moves only its far end.
    constexpr float kCoinSize = 36, kCoinGap = 10, kTextBox = 380;
    GameObject& rewardRow = MakeUi(card, "Reward", {470, 50}, {0, -145});
    GameObject& rewardText = Label(rewardRow, "RewardText", "A full bar pays " + std::to_string(reward), 30,
                                   {kTextBox, 50}, {}, palette::kTextMuted);
    // Measured at the size the look gives it (FinishDialog grows it).
    engine::Text& label = *rewardText.GetComponent<engine::Text>();
    label.align = engine::TextAlign::Right;
    // The size the text will be drawn at: the look's size as far as it fits the box, but not below
    // the label's own size. Measuring at the plain size would put the coin too close under larger
    // text.
    const float shown = std::max(label.fontSize, FittingSize(label, Look::Current().TextSize(label.fontSize)));
    // Capped at the box width, so a very long text can't push the coin out past the box.
    const float textWidth =
        std::min(kTextBox, engine::Engine::Current().fontMetrics().TextWidth(label.text, shown, label.bold));
    const float rowWidth = textWidth + kCoinGap + kCoinSize;
    // With a text 250 wide the row is 250 + 10 + 36 = 296, from -148 to 148. The text must end at
    // 102, so its box of 380 is centred at 102 - 190 = -88. The coin's centre is then (296 - 36) /
    // 2 = 130, and it starts at 112, just 10 after the text.
    rewardText.transform.anchoredPosition.x = textWidth - rowWidth / 2 - kTextBox / 2;
    GameObject& coin = MakeUi(rewardRow, "Coin", {kCoinSize, kCoinSize}, {(rowWidth - kCoinSize) / 2, 0});
    AddImage(coin, palette::kCoin, engine::Shape::Circle);

    Label(card, "KeepLooking", "Keep looking for words!", 27, {340, kButtonHeight}, {0, -245}, palette::kPreviewValid);
    // Same place and height as the line before it and 10 wider on each side, so the visible button
    // covers that line completely.
    GameObject& claim = MakeButton(card, "ClaimButton", "CLAIM", {360, kButtonHeight}, {0, -245}, palette::kCoin,
                                   [&dialog] {
                                       dialog.PlayButton();
                                       dialog.Claim();
                                   });
    claim.GetComponentInChildren<engine::Text>()->color = palette::kTextDark;
    dialog.claimButton = &claim;
    dialog.claimTr = &claim;
    GameObject& close = MakeButton(card, "CloseButton", "CLOSE", {260, 84}, {0, -355}, palette::kPreviewAnswer,
                                   [&dialog] { dialog.close1(); }, 36);
    // A new player is shown the way back to the wheel.
    if (Tutorail::OnTutorialLevel()) PointingHand(close, {70, -10});
}

// A word's meaning, or the two words crossing at a tapped cell, one above
// the other. Each definition's box is as tall as its wrapped lines and the
// words and definitions are stacked in the middle of the card, which grows
// when they need more room (long definitions in larger text), so no text
// runs into another.
void MeaningTemplate(GameObject& o, MeaningDialog& dialog) {
    // This function builds empty boxes; their texts, sizes and places come from the fill callback
    // below, which lays the card out anew on each call. The first sizes therefore matter only
    // until the first fill.
    constexpr float kHeight = 600;
    constexpr float kAboveRoom = 60, kBelowRoom = 165;  // the title ribbon; the close button
    constexpr float kCloseFromBottom = 85, kWordGap = 12, kSlotGap = 30;
    GameObject& card = Card(o, kHeight, "MEANING");
    struct Slot {
        engine::Text* word;
        engine::Text* meaning;
    };
    // Two slots are the limit: further words in the list passed to fill are not shown.
    std::vector<Slot> slots;
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        slots.push_back({&AddText(MakeUi(card, "Word" + n, {540, 70}), "", 52, palette::kTextDark),
                         &AddText(MakeUi(card, "Definition" + n, {540, 130}), "", 30, palette::kTextDark)});
        slots.back().meaning->bold = false;
    }
    GameObject& close = MakeButton(card, "CloseButton", "CLOSE", {260, kButtonHeight}, {0, kCloseFromBottom - kHeight / 2},
                                   palette::kPreviewAnswer, [&dialog] { dialog.OnCloseClick(); });
    GameObject* ribbon = card.FindChild("Ribbon");
    // Slots are copied into the callback because the local vector is gone when this function
    // returns. The card and the button are referred to directly, so the callback must not outlive
    // the dialog's objects.
    dialog.fill = [slots, &card, &close, ribbon](MeaningDialog&, const std::vector<std::string>& words) {
        const Look& look = Look::Current();
        // The look is read on each fill, so a change to larger text takes effect with the next
        // one. At a plain size of 52 this gives 70, the height the box was built with.
        const float wordHeight = look.TextSize(52) + 18;
        struct Shown {
            const Slot* slot;
            bool word;
            float definitionHeight;
        };
        std::vector<Shown> shown;
        float total = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            // An empty list still uses the first slot, to show the no-word text without a heading.
            // One word uses the first slot and two use both; an unused slot has both its texts
            // hidden.
            const bool used = i < words.size() || (i == 0 && words.empty());
            slots[i].word->gameObject().SetActive(used && !words.empty());
            slots[i].meaning->gameObject().SetActive(used);
            if (!used) continue;
            const std::string text = words.empty() ? MeaningDialog::kNoWord : MeaningDialog::MeaningOf(words[i]);
            if (!words.empty()) slots[i].word->text = engine::utf8::ToUpper(words[i]);
            slots[i].meaning->text = WrapText(text, look.TextSize(30), 520, false);
            // Texts that aren't a definition, such as still loading, are muted so they don't read
            // as a meaning.
            const bool none = text == MeaningDialog::kNoMeaning || text == MeaningDialog::kStillLoading;
            slots[i].meaning->color = words.empty() || none ? palette::kTextMuted : palette::kTextDark;
            // Counts line breaks, so the number is one less than the lines shown. The height adds
            // 1.25 text sizes per break: three lines at size 30 take 30 * (1 + 2.5) + 8 = 113.
            const auto lines = static_cast<float>(std::count(slots[i].meaning->text.begin(), slots[i].meaning->text.end(), '\n'));
            shown.push_back({&slots[i], !words.empty(), look.TextSize(30) * (1 + 1.25f * lines) + 8});
            total += (shown.back().word ? wordHeight + kWordGap : 0) + shown.back().definitionHeight;
        }
        // One gap between two entries and none for a single one. The gap between a word and its
        // own definition is already counted above.
        total += kSlotGap * static_cast<float>(shown.size() > 1 ? shown.size() - 1 : 0);
        // Two words with three-line definitions at plain size take 70 + 12 + 113 = 195 each, 420
        // with the gap between them. Adding 60 and 165 gives 645, so the card grows from 600 to
        // 645. Shorter contents keep it at 600.
        const float height = std::max(float{kHeight}, total + kAboveRoom + kBelowRoom);
        card.transform.SetSize({kCardWidth, height});
        // Children are placed from the card's centre, so the ribbon and the button must be moved
        // whenever the height changes to stay at its edges.
        if (ribbon) ribbon->transform.anchoredPosition = {0, height / 2};
        close.transform.anchoredPosition = {0, kCloseFromBottom - height / 2};
        // From the top of the stack, in the middle of the room between the ribbon and the button.
        float y = (kBelowRoom - kAboveRoom) / 2 + total / 2;
        // y is the top edge of the next box, and boxes are placed by their centres, hence the half
        // heights. In the 645 example it starts at 52.5 + 210 = 262.5, which is 60 below the
        // card's top, and the stack ends 165 above its bottom.
        for (const Shown& s : shown) {
            if (s.word) {
                s.slot->word->gameObject().transform.SetSize({540, wordHeight});
                s.slot->word->gameObject().transform.anchoredPosition = {0, y - wordHeight / 2};
                y -= wordHeight + kWordGap;
            }
            s.slot->meaning->gameObject().transform.SetSize({540, s.definitionHeight});
            s.slot->meaning->gameObject().transform.anchoredPosition = {0, y - s.definitionHeight / 2};
            y -= s.definitionHeight + kSlotGap;
        }
    };
}

// The month of the daily level: a grid of six weeks under the month's name.
void CalendarTemplate(GameObject& o, CalendarDialog& dialog) {
    constexpr float kHeight = 880;
    GameObject& card = Card(o, kHeight, "DAILY");
    constexpr float kMonthY = 330, kHeaderY = 255, kFirstRowY = 195, kStep = 64, kColumn = 74;
    // Both month buttons are handed to the dialog. They are made before the focus links below,
    // since each link points to the other button.
    dialog.previousButton = &MakeButton(card, "PreviousMonth", "<", {72, 72}, {-230, kMonthY}, palette::kButton,
                                        [&dialog] { dialog.PreviousMonth(); }, 36);
    dialog.nextButton = &MakeButton(card, "NextMonth", ">", {72, 72}, {230, kMonthY}, palette::kButton,
                                    [&dialog] { dialog.NextMonth(); }, 36);
    // At the first or last month the keys go on from the other month button.
    dialog.previousButton->AddComponent<FocusFallback>().to = dialog.nextButton;
    dialog.nextButton->AddComponent<FocusFallback>().to = dialog.previousButton;
    dialog.monthText = Label(card, "MonthTitle", "", 38, {360, 60}, {0, kMonthY}, palette::kTextDark)
                           .GetComponent<engine::Text>();
    // The columns start on Monday, so whoever fills the days must put a month's first day in the
    // matching column. Subtracting 3 centres the seven columns on x = 0.
    const char* weekdays[] = {"M", "T", "W", "T", "F", "S", "S"};
    for (int c = 0; c < 7; ++c)
        Label(card, std::string("Weekday") + std::to_string(c), weekdays[c], 26, {60, 40},
              {(c - 3) * kColumn, kHeaderY}, palette::kTextMuted);
    GameObject& grid = MakeUi(card, "Days", {7 * kColumn, CalendarDialog::kWeeks * kStep});
    for (int i = 0; i < 7 * CalendarDialog::kWeeks; ++i) {
        // The column is i % 7 and the row i / 7. For i = 10 that is column 3 and row 1, so x = 0
        // and y = 195 - 64 = 131.
        const Vec2 at{(i % 7 - 3) * kColumn, kFirstRowY - static_cast<float>(i / 7) * kStep};
        GameObject& place = MakeUi(grid, "Day" + std::to_string(i), {kColumn, kStep}, at);
        CalendarDialog::Day day;
        day.root = &place;
        // The ring, the disc and the number are added in this order, so the number lies on top.
        // The disc is 52 wide within a ring of 60, so a day can carry both marks at once.
        day.today = &MakeUi(place, "Today", {60, 60});
        AddImage(*day.today, palette::kButton, engine::Shape::Ring, 4);
        day.solved = &MakeUi(place, "Solved", {52, 52});
        // Its edge shows the mark on the white card by more than its colour.
        auto& disc = AddImage(*day.solved, palette::kCellShown, engine::Shape::Circle);
        disc.border = 3;
        disc.borderColor = palette::kMarkEdge;
        day.number = &AddText(MakeUi(place, "Number", {kColumn, kStep}), "", 28, palette::kTextDark);
        // Pushed in grid order, so days[i] is the place in column i % 7 and row i / 7. The dialog
        // has to keep to that order.
        dialog.days.push_back(day);
    }
    dialog.pastColor = palette::kTextDark;
    dialog.futureColor = palette::kTextMuted;
    // The letter colour that goes with kCellShown on the ribbons and cells, chosen here because
    // the disc of a solved day has that same face.
    dialog.solvedColor = palette::kCellLetter;
    // The y of the last week's row; the parts below hang from it, so a change to the number of
    // weeks or the step moves them along. With six weeks it is 195 - 320 = -125, which puts the
    // close button at -387.
    const float below = kFirstRowY - (CalendarDialog::kWeeks - 1) * kStep;
    dialog.streakText = Label(card, "StreakText", "", 30, {540, 50}, {0, below - 62}, palette::kTextDark)
                            .GetComponent<engine::Text>();
    dialog.playButton = &MakeButton(card, "PlayDailyButton", "PLAY TODAY", {360, kButtonHeight}, {0, below - 150},
                                    palette::kPreviewValid, [&dialog] { dialog.OnPlayClick(); });
    dialog.playButton->AddComponent<FocusStart>();
    // Lies in the same place as the play button, so only one of them should be visible at a time.
    // The dialog holds both pointers to choose between them.
    dialog.solvedText = &Label(card, "SolvedToday", "Solved today! Come back tomorrow.", 28, {540, 50},
                               {0, below - 150}, palette::kPreviewAnswer);
    MakeButton(card, "CloseButton", "CLOSE", {260, 84}, {0, below - 262}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnCloseClick(); }, 36);
}

// One line per statistic: what it counts on the left, how many on the right.
void StatisticsTemplate(GameObject& o, StatisticsDialog& dialog) {
    // Called with empty statistics to get the row names and their number. The values it returns
    // just fill the boxes until the dialog writes others.
    const auto rows = StatisticsDialog::Rows({});
    constexpr float kStep = 64;
    // The card grows with the list: 300 for the heading space and the button, plus 64 per row. Six
    // rows would give 684, with the first row at 232 and the last at -88, well above the button at
    // -252.
    const float height = 300 + kStep * static_cast<float>(rows.size());
    GameObject& card = Card(o, height, "STATISTICS");
    const float first = height / 2 - 110;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = first - kStep * static_cast<float>(i);
        const std::string n = std::to_string(i);
        // Every second row, starting with the first, gets a stripe to lead the eye from name to
        // value. It is made before the texts so that it lies behind them.
        if (i % 2 == 0) Panel(card, "Stripe" + n, {540, kStep - 6}, {0, y}, Color::Hex(0xEEF0F6), 14);
        auto& name = AddText(MakeUi(card, "StatName" + n, {360, kStep}, {-80, y}), rows[i].first, 28,
                             palette::kTextDark);
        name.align = engine::TextAlign::Left;
        name.bold = false;
        auto& value = AddText(MakeUi(card, "StatValue" + n, {220, kStep}, {140, y}), rows[i].second, 30,
                              palette::kTextDark);
        value.align = engine::TextAlign::Right;
        // Kept in the order of StatisticsDialog::Rows, so values[i] belongs to row i. Writing the
        // values later relies on Rows giving the same rows in the same order.
        dialog.values.push_back(&value);
    }
    MakeButton(card, "CloseButton", "CLOSE", {260, kButtonHeight}, {0, -height / 2 + 90}, palette::kPreviewAnswer,
               [&dialog] { dialog.OnCloseClick(); });
}

}  // namespace

// Returns a new registry by value. The class in the angle brackets must suit the template's second
// parameter, since the template stores its pointers in that class. Settings and how to play use
// the plain Dialog, as they have no parts to change afterwards.
DialogRegistry GameDialogs() {
    DialogRegistry r;
    AddDialog<QuitGameDialog>(r, DialogType::QuitGame, QuitTemplate);
    AddDialog<PauseDialog>(r, DialogType::Pause, PauseTemplate);
    AddDialog<Dialog>(r, DialogType::Settings, SettingsTemplate);
    AddDialog<YesNoDialog>(r, DialogType::YesNo, YesNoTemplate);
    AddDialog<OkDialog>(r, DialogType::Ok, OkTemplate);
    // The shop and how to play also pass an Analytics function; the other entries leave that
    // argument out.
    AddDialog<ShopDialog>(r, DialogType::Shop, ShopTemplate, Analytics::LogGameShop);
    AddDialog<Dialog>(r, DialogType::HowtoPlay, HowToPlayTemplate, Analytics::LogGameSetting);
    AddDialog<ExtraWordDialog>(r, DialogType::ExtraWord, ExtraWordTemplate);
    AddDialog<WinDialog>(r, DialogType::Win, WinTemplate);
    AddDialog<RateDialog>(r, DialogType::RateGame, RateTemplate);
    AddDialog<RewardedVideoDialog>(r, DialogType::RewardedVideo, RewardedVideoTemplate);
    AddDialog<WatchAd>(r, DialogType::watchAd, WatchAdTemplate);
    AddDialog<MeaningDialog>(r, DialogType::Meaning, MeaningTemplate);
    AddDialog<CalendarDialog>(r, DialogType::Calendar, CalendarTemplate);
    AddDialog<StatisticsDialog>(r, DialogType::Statistics, StatisticsTemplate);
    return r;
}

}  // namespace scenes
