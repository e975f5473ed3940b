#include "scenes/BoardView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameState.h"
#include "game/scene/MainController.h"
#include "game/rewards/CurrencyBallance.h"
#include "game/rewards/LocalData.h"
#include "scenes/Icons.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "ui/KeyboardControls.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

namespace {

constexpr float kDefaultCellSize = 110;   // the template's size before a line sizes it
constexpr float kLetterDesignSize = 100;  // the letter display is drawn for a 100-unit cell
constexpr float kCellCorner = 18;
constexpr float kCellFontSize = 64;
constexpr float kAppearSeconds = 0.25f;
constexpr float kFlashSeconds = 0.35f;   // a revealed letter's flash fades into its colour
constexpr float kPulseSeconds = 0.45f;   // a word found again
constexpr float kPulseGrowth = 0.18f;
constexpr float kInviteSeconds = 1.0f;   // one breath of a hidden cell's ring
constexpr float kInviteWidth = 10;       // the ring, outside the cell
constexpr const char* kInviteName = "PickInvite";
constexpr float kPanelInset = 14;         // each side
constexpr const char* kHintMarkName = "HintMark";
constexpr float kHintMarkSize = 16;        // in the letter's 100-unit design
constexpr float kHintMarkAt = 31;          // its centre, right and up from the letter's

constexpr float kButtonX = 268;           // either side of the wheel, clear of the screen edges
constexpr float kButtonDrop = 80;         // below the wheel centre
constexpr float kButtonSize = 100;
constexpr float kCellBadgeSize = 46;
constexpr float kDeductionRise = 70;
constexpr float kDeductionSeconds = 0.8f;

void Stretch(GameObject& o) {
    o.transform.anchorMin = {0, 0};
    o.transform.anchorMax = {1, 1};
    o.transform.sizeDelta = {0, 0};
}

// The letter display grows from nothing to full size with a slight
// overshoot, about 5 %, which stays inside the gap between cells.
float AppearScale(float t) {
    constexpr float kOvershoot = 1.2f;
    const float u = t - 1;
    return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}

// The letter's background: bright as it appears (a reveal flashes), then
// its own colour; a pulse swells the letter and tints it for a moment.
void TintLetter(GameObject& o, engine::Color color) {
    if (GameObject* content = o.GetChild(0))
        if (auto* image = content->GetComponent<Image>()) image->color = color;
}

// A letter's own colour: lighter while it carries the hint mark.
engine::Color RestColour(const GameObject& o) {
    const GameObject* mark = o.FindChild(kHintMarkName);
    return mark && mark->activeSelf() ? palette::kCellFlash : palette::kCellShown;
}

// With reduce motion the letter is there at once and its flash fades in
// the longest fade; a word found again only flashes its letters.
std::shared_ptr<const AnimatorController> LetterAppear(bool reduced) {
    auto make = [](bool still) {
        auto c = std::make_shared<AnimatorController>();
        engine::AnimatorLayer layer;
        auto flash = [](GameObject& o, float t) {
            TintLetter(o, engine::Color::Lerp(palette::kCellFlash, RestColour(o), t));
        };
        layer.states.push_back({"Idle", 0, false, "", nullptr});
        if (still) {
            layer.states.push_back({"Show", scenes::Look::kLongestFade, false, "Idle", [flash](GameObject& o, float t) {
                                        o.transform.SetLocalScale(1.f);
                                        flash(o, t);
                                    }});
            layer.states.push_back({"Pulse", scenes::Look::kLongestFade, false, "Idle", flash});
        } else {
            layer.states.push_back({"Show", kAppearSeconds, false, "Flash", [](GameObject& o, float t) {
                                        o.transform.SetLocalScale(AppearScale(t));
                                        TintLetter(o, palette::kCellFlash);
                                    }});
            layer.states.push_back({"Flash", kFlashSeconds, false, "Idle", flash});
            layer.states.push_back({"Pulse", kPulseSeconds, false, "Idle", [](GameObject& o, float t) {
                                        const float swell = std::sin(t * 3.1415927f);
                                        o.transform.SetLocalScale(1 + kPulseGrowth * swell);
                                        TintLetter(o, engine::Color::Lerp(RestColour(o), palette::kCellFlash, swell));
                                    }});
        }
        layer.transitions.push_back({"", "Show", "show", "", true});
        layer.transitions.push_back({"Show", "Show", "show", "", true});  // a second reveal starts again
        layer.transitions.push_back({"", "Pulse", Cell::kPulseTrigger, "", true});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const AnimatorController>(std::move(c));
    };
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

// A deduction amount rises and fades out once each time its flag is set;
// the clip clears the flag when it ends so that the next set plays it again.
// With reduce motion it stays in place and fades in the longest fade.
std::shared_ptr<const AnimatorController> DeductionEffect(const std::string& flag, bool still) {
    auto c = std::make_shared<AnimatorController>();
    engine::AnimatorLayer layer;
    layer.states.push_back({"Idle", 0, false, "", [](GameObject& o, float) {
                                if (auto* group = o.GetComponent<engine::CanvasGroup>()) group->alpha = 0;
                            }});
    layer.states.push_back({"Deduct", kDeductionSeconds, false, "Idle", [flag, still](GameObject& o, float t) {
                                constexpr float kFade = scenes::Look::kLongestFade / kDeductionSeconds;
                                if (GameObject* amount = o.GetChild(0))
                                    amount->transform.anchoredPosition.y = still ? 0 : kDeductionRise * t;
                                if (auto* group = o.GetComponent<engine::CanvasGroup>())
                                    group->alpha = still ? std::min(1.f, (1 - t) / kFade) : 1 - t * t;
                                if (t >= 1)
                                    if (auto* animator = o.GetComponent<Animator>()) animator->SetBool(flag, false);
                            }});
    layer.transitions.push_back({"Idle", "Deduct", "", flag, true});
    c->layers.push_back(std::move(layer));
    return c;
}

// A hidden cell's ring while the pick box is armed: it breathes, inviting
// a tap; with reduce motion it holds still.
std::shared_ptr<const AnimatorController> InviteAnimation(bool reduced) {
    auto make = [](bool still) {
        auto c = std::make_shared<AnimatorController>();
        engine::AnimatorLayer layer;
        layer.states.push_back({"Invite", still ? 0 : kInviteSeconds, !still, "", [still](GameObject& o, float t) {
                                    if (auto* image = o.GetComponent<Image>())
                                        image->color.a = still ? 1.f : 0.75f + 0.25f * std::cos(t * 2 * 3.1415927f);
                                }});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const AnimatorController>(std::move(c));
    };
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

void BuildCell(GameObject& o) {
    o.transform.EnableRect();
    o.transform.SetSize({kDefaultCellSize, kDefaultCellSize});
    // High contrast: a hidden cell is solid white.
    engine::Image& face = AddImage(o, palette::kCellHidden, engine::Shape::RoundedRect, kCellCorner);
    scenes::FollowLook(o, [&face](const scenes::Look& look) {
        face.color = look.highContrast ? palette::kCard : palette::kCellHidden;
    });
    auto& button = o.AddComponent<engine::Button>();
    auto& cell = o.AddComponent<Cell>();

    GameObject& letterText = o.CreateChild("letterText");
    letterText.transform.EnableRect();
    Stretch(letterText);
    GameObject& content = MakeUi(letterText, "Content", {kLetterDesignSize, kLetterDesignSize});
    AddImage(content, palette::kCellShown, engine::Shape::RoundedRect, kCellCorner * kLetterDesignSize / kDefaultCellSize);
    GameObject& label = MakeUi(content, "Letter", {kLetterDesignSize, kLetterDesignSize});
    scenes::GrowingText(AddText(label, "", kCellFontSize, palette::kCellLetter));
    // A letter a hint or the pick box opened, while no word through it is
    // found, carries a dot in its corner (and a lighter face).
    GameObject& mark = MakeUi(MakeUi(content, "Icon", {kHintMarkSize, kHintMarkSize}, {kHintMarkAt, kHintMarkAt}),
                              kHintMarkName, {kHintMarkSize, kHintMarkSize});
    AddImage(mark, palette::kCellLetter, engine::Shape::Circle).raycast = false;
    mark.SetActive(false);
    auto& appear = letterText.AddComponent<Animator>();
    scenes::FollowLook(letterText, [&appear](const scenes::Look& look) { appear.SetController(LetterAppear(look.reduceMotion)); });
    letterText.SetActive(false);

    GameObject& invite = o.CreateChild(kInviteName);
    invite.transform.EnableRect();
    Stretch(invite);
    invite.transform.sizeDelta = {kInviteWidth, kInviteWidth};
    auto& ring = AddImage(invite, palette::kPickBoxArmed, engine::Shape::RoundedRect, kInviteWidth);
    ring.outline = true;
    ring.raycast = false;
    auto& breath = invite.AddComponent<Animator>();
    scenes::FollowLook(invite, [&breath](const scenes::Look& look) { breath.SetController(InviteAnimation(look.reduceMotion)); });
    invite.SetActive(false);

    cell.letterText = &letterText;
    button.onClick.ConnectForLifetime([&cell] { cell.OnCellClick(); });
}

// Shows that the pick box is armed, for as long as it is: the button lit
// with a ring around it, and every hidden cell of the board ringed.
class PickBoxArmedLook : public engine::Component {
public:
    Image* button = nullptr;
    GameObject* icon = nullptr;
    GameObject* glow = nullptr;

protected:
    void Update() override {
        const bool armed = GameState::Current().enablePickBox;
        if (armed != armed_) {
            armed_ = armed;
            button->color = armed ? palette::kPickBoxArmed : palette::kButton;
            if (icon) scenes::TintIcon(*icon, armed ? palette::kTextDark : palette::kText);
            glow->SetActive(armed);
        }
        if (!WordRegion::instance) return;
        // A cell it may open is ringed, and only such a cell can be pressed
        // (and reached by the keyboard's cell cursor). Unarmed, a shown
        // letter can be pressed for the meanings of the found words through it.
        size_t k = 0;
        for (const LineWord* line : WordRegion::instance->lines)
            for (Cell* cell : line->cells) {
                if (k == cells_.size() || cells_[k].cell != cell || cells_[k].id != cell->id()) FindParts(k);
                const CellParts& parts = cells_[k++];
                const bool wanted = armed && &cell->MainCell() == cell && !cell->IsShown();
                if (parts.invite && parts.invite->activeSelf() != wanted) parts.invite->SetActive(wanted);
                if (parts.button) parts.button->interactable = armed ? wanted : cell->IsShown();
            }
    }

private:
    // A cell's ring and button, found once (by name and type) for as long
    // as the board keeps the same cells.
    struct CellParts {
        Cell* cell = nullptr;
        uint64_t id = 0;
        GameObject* invite = nullptr;
        engine::Button* button = nullptr;
    };

    // Finds the parts of every cell from the k-th on.
    void FindParts(size_t k) {
        cells_.resize(k);
        size_t i = 0;
        for (const LineWord* line : WordRegion::instance->lines)
            for (Cell* cell : line->cells)
                if (i++ >= k)
                    cells_.push_back({cell, cell->id(), cell->gameObject().FindChild(kInviteName),
                                      cell->gameObject().GetComponent<engine::Button>()});
    }

    bool armed_ = false;
    std::vector<CellParts> cells_;
};

// Tells an opened letter that no found word goes through (a hint or the
// pick box opened it) from a solved one by more than its colour: it has a
// lighter face and a dot in its corner until a word through it is found.
class HintedLetterLook : public engine::Component {
protected:
    void Update() override {
        const WordRegion* board = WordRegion::instance;
        if (!board) return;
        // Looked at again only when a letter opens or a word is found.
        size_t shown = 0, found = 0;
        for (const LineWord* line : board->lines) {
            found += line->IsShown();
            for (const Cell* cell : line->cells) shown += cell->IsShown();
        }
        if (shown == shown_ && found == found_) return;
        shown_ = shown, found_ = found;
        std::vector<Position> solved;
        for (const LineWord* line : board->lines)
            if (line->IsShown())
                for (const Cell* cell : line->cells) solved.push_back(cell->position);
        for (const LineWord* line : board->lines)
            for (Cell* cell : line->cells) {
                if (&cell->MainCell() != cell || !cell->IsShown() || !cell->letterText) continue;
                GameObject* mark = cell->letterText->FindChild(kHintMarkName);
                const bool hinted = std::find(solved.begin(), solved.end(), cell->position) == solved.end();
                if (!mark || mark->activeSelf() == hinted) continue;
                mark->SetActive(hinted);
                // An appear clip under way ends in this colour too.
                TintLetter(*cell->letterText, RestColour(*cell->letterText));
            }
    }

private:
    size_t shown_ = 0, found_ = 0;
};

void BuildLineWord(GameObject& o) {
    o.transform.EnableRect();
    o.AddComponent<LineWord>();
}

// A round button with an icon, a token badge at its top-right and a price
// tag below.
struct TokenButton {
    GameObject* root;
    Text* count;
    Text* price;
    GameObject* icon;
};

using IconMaker = GameObject& (*)(GameObject&, float, engine::Color);

TokenButton MakeTokenButton(GameObject& parent, const std::string& name, Vec2 position, IconMaker makeIcon,
                            int32_t price) {
    GameObject& root = MakeUi(parent, name, {kButtonSize, kButtonSize}, position);
    scenes::Face(AddImage(root, palette::kButton, engine::Shape::Circle));
    root.AddComponent<engine::Button>();
    GameObject& icon = makeIcon(root, kButtonSize * 0.62f, palette::kText);

    // The badge sits on the button's outer side: the wheel's disc between
    // the two buttons is drawn over them and would hide part of it.
    const float outer = position.x < 0 ? -1.f : 1.f;
    GameObject& badge =
        MakeUi(root, "Badge", {kCellBadgeSize, kCellBadgeSize}, {outer * kButtonSize * 0.38f, kButtonSize * 0.38f});
    scenes::Face(AddImage(badge, palette::kPreviewWrong, engine::Shape::Circle));
    GameObject& count = MakeUi(badge, "Count", {kCellBadgeSize, kCellBadgeSize});
    Text& countText = AddText(count, std::to_string(LocalData::kStartingTokens), 28, palette::kText);

    GameObject& tag = MakeUi(root, "Price", {90, 36}, {0, -kButtonSize * 0.62f});
    scenes::Face(AddImage(tag, palette::kButtonDark, engine::Shape::RoundedRect, 18), palette::Solid(palette::kButtonDark));
    GameObject& coin = MakeUi(tag, "Coin", {24, 24}, {-22, 0});
    AddImage(coin, palette::kCoin, engine::Shape::Circle);
    GameObject& priceLabel = MakeUi(tag, "Amount", {40, 36}, {14, 0});
    Text& priceText = AddText(priceLabel, std::to_string(price), 26, palette::kText);
    return {&root, &countText, &priceText, &icon};
}

struct Deduction {
    Animator* animator;
    Text* label;
};

Deduction MakeDeduction(GameObject& parent, const std::string& name, Vec2 position, const std::string& flag) {
    GameObject& o = MakeUi(parent, name, {120, 50}, position);
    o.AddComponent<engine::CanvasGroup>().alpha = 0;
    GameObject& amount = MakeUi(o, "Amount", {120, 50});
    Text& label = AddText(amount, "", 40, palette::kAlertOnDark);
    auto& animator = o.AddComponent<Animator>();
    scenes::FollowLook(o, [&animator, flag](const scenes::Look& look) {
        animator.SetController(DeductionEffect(flag, look.reduceMotion));
    });
    return {&animator, &label};
}

}  // namespace

void BuildBoardView(GameSceneContext& ctx) {
    GameObject& canvas = ctx.canvas;
    const GameConfig& config = ConfigController::Config();

    GameObject& panel = MakeUi(canvas, "Board", {WordRegion::kMinPanelWidth, WordRegion::kMinPanelHeight},
                               {0, GameSceneContext::kBoardCenterY});
    // The panel's picture sits a little inside the rectangle the board sizes,
    // so a board as wide as the screen still shows a margin at the sides.
    GameObject& panelLook = panel.CreateChild("PanelBackground");
    panelLook.transform.EnableRect();
    Stretch(panelLook);
    panelLook.transform.sizeDelta = {-2 * kPanelInset, 0};
    scenes::Face(AddImage(panelLook, palette::kPanel, engine::Shape::RoundedRect, 28), palette::kPanelSolid);
    GameObject& lineWords = MakeUi(panel, "LineWords", {0, 0});

    // While the pick box waits for a cell the keys work the board: the
    // arrows move a cursor over the cells it may open, Enter opens one.
    panel.AddComponent<FocusScope>().claims = [] { return GameState::Current().enablePickBox; };
    panel.AddComponent<FocusGroup>();
    auto& board = panel.AddComponent<WordRegion>();
    board.lineWordsTr = &lineWords;
    board.parentTr = &panel;
    board.rootCanvas = &canvas;

    ctx.templates.cell = BuildCell;
    ctx.templates.lineWord = BuildLineWord;

    // Coin balance, top right.
    const float right = GameSceneContext::kDesignWidth / 2;
    GameObject& balance = MakeUi(canvas, "CoinBalance", {170, 56}, {right - 105, GameSceneContext::kTopBarY});
    Pin(balance, Edge::Top);
    scenes::Face(AddImage(balance, palette::kButtonDark, engine::Shape::RoundedRect, 28), palette::Solid(palette::kButtonDark));
    GameObject& coin = MakeUi(balance, "Coin", {44, 44}, {-55, 0});
    AddImage(coin, palette::kCoin, engine::Shape::Circle);
    GameObject& amount = MakeUi(balance, "Amount", {100, 56}, {22, 0});
    amount.SetTag("RubyBalance");
    AddText(amount, "", 36, palette::kText);
    amount.AddComponent<CurrencyBallance>();

    // Hint (left) and pick box (right) beside the wheel.
    const float buttonY = GameSceneContext::kWheelCenterY - kButtonDrop;
    TokenButton hint = MakeTokenButton(canvas, "HintButton", {-kButtonX, buttonY}, scenes::BulbIcon, config.hintCost);
    TokenButton pick = MakeTokenButton(canvas, "PickBoxButton", {kButtonX, buttonY}, scenes::HandIcon, config.pickBoxCost);
    hint.root->GetComponent<engine::Button>()->onClick.ConnectForLifetime([] {
        if (WordRegion::instance) WordRegion::instance->HintClick();
    });
    pick.root->GetComponent<engine::Button>()->onClick.ConnectForLifetime([] {
        if (WordRegion::instance) WordRegion::instance->PickBoxClick();
    });
    hint.root->AddComponent<KeyShortcut>().key = kHintKey;
    pick.root->AddComponent<KeyShortcut>().key = kPickBoxKey;
    Pin(*hint.root, Edge::Bottom);
    Pin(*pick.root, Edge::Bottom);
    GameObject& glow = MakeUi(*pick.root, "ArmedGlow", {kButtonSize + 20, kButtonSize + 20});
    glow.SetSiblingIndex(0);
    auto& glowRing = AddImage(glow, palette::kPickBoxArmed, engine::Shape::Ring, 8);
    glowRing.raycast = false;
    glow.SetActive(false);
    panel.AddComponent<HintedLetterLook>();
    auto& armedLook = pick.root->AddComponent<PickBoxArmedLook>();
    armedLook.button = pick.root->GetComponent<Image>();
    armedLook.icon = pick.icon;
    armedLook.glow = &glow;

    ctx.controller.hintCostText = hint.price;
    ctx.controller.pickBoxCostText = pick.price;

    const float effectY = buttonY + kButtonSize * 0.7f;
    Deduction bulbEffect = MakeDeduction(canvas, "BulbDeduction", {-kButtonX, effectY}, "deductBulb");
    Deduction handEffect = MakeDeduction(canvas, "HandDeduction", {kButtonX, effectY}, "deductHand");
    Pin(bulbEffect.animator->gameObject(), Edge::Bottom);
    Pin(handEffect.animator->gameObject(), Edge::Bottom);

    GameObject& tokens = canvas.CreateChild("LocalData");
    auto& keeper = tokens.AddComponent<LocalData>();
    keeper.txtbulbs = hint.count;
    keeper.txthands = pick.count;
    keeper.deductionAnim = bulbEffect.animator;
    keeper.txtDeduction = bulbEffect.label;
    keeper.deductionHands = handEffect.animator;
    keeper.txtDeductionBulb = handEffect.label;
}
