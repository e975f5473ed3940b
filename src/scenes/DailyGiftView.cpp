/*
 * Builds the home screen's gift button and the card panel it opens, and connects both to a
 * RealTimeCounter placed on the host object. BuildDailyGift adds the counter first, then builds
 * the interface, stores pointers to its parts in the counter's fields and lets the clicks call
 * back into the counter. One animator on the panel turns the three cards, with a layer and a bool
 * parameter for each card. A small component on the clock label writes the countdown and closes
 * the panel on the back key.
 */
#include "scenes/DailyGiftView.h"

#include <cmath>
#include <memory>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "game/rewards/CurrencyBallance.h"
#include "game/rewards/RealTimeCounter.h"
#include "game/rewards/RewardSystem.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "services/AdmobAds.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr int kGiftOrder = 55;  // over the home screen, under dialogs
constexpr Vec2 kCardSize{170, 240};
// Index i is at once the card's place under GiftCards, its animator layer and its entry here, so
// the three orders must agree. The numbers in the names do not run from left to right: the centre
// card uses rewardbtn3.
const char* const kFlipBools[3] = {"rewardbtn1", "rewardbtn3", "rewardbtn2"};  // left, centre, right card

// A name other than r1, r2 or r3 gives 0. The cards are built as Card0 to Card2, so a front shows
// a prize only after its card has been renamed to one of the three.
int Coins(const std::string& cardName) {
    if (cardName == "r1") return 5;
    if (cardName == "r2") return 10;
    if (cardName == "r3") return 15;
    return 0;
}

// Turns a card over: it narrows to its edge, shows its front (the coins its
// name is worth) and widens again; put back, it shows its back at once.
// With reduce motion its front shows at once.
std::shared_ptr<const engine::AnimatorController> CardFlips(bool reduced) {
    auto make = [](bool still) {
        auto c = std::make_shared<engine::AnimatorController>();
        for (int i = 0; i < 3; ++i) {
            // A scale of 0 is a mode, not a size: the width then follows the state's time t from 0
            // to 1. A scale of 1 holds the card at full width with one side showing.
            auto pose = [i](bool front, float scale) {
                return [i, front, scale](GameObject& panel, float t) {
                    GameObject* cards = panel.FindChild("GiftCards");
                    // Cards are found by position because their names carry the prize. The
                    // animator is set up before GiftCards is built, so a missing or short
                    // container is passed over.
                    if (!cards || cards->childCount() <= i) return;
                    GameObject& card = *cards->GetChild(i);
                    // While turning, the sides swap at half time, when the card stands on its edge
                    // and the change can't be seen.
                    const bool showFront = front && (scale == 0 ? t >= 0.5f : true);
                    // The width is |cos(pi t)|: about 0.71 at t = 0.25 with the back showing, 0 at
                    // 0.5, and about 0.71 again at 0.75 with the front showing. The next line
                    // keeps it at 0.02 or more.
                    const float sx = scale == 0 ? std::abs(std::cos(t * 3.14159265f)) : 1.f;
                    card.transform.SetLocalScale({std::max(sx, 0.02f), 1, 1});
                    if (GameObject* back = card.FindChild("Back")) back->SetActive(!showFront);
                    if (GameObject* faceUp = card.FindChild("Front")) {
                        faceUp->SetActive(showFront);
                        if (GameObject* amount = faceUp->FindChild("FrontAmount"))
                            if (auto* text = amount->GetComponent<engine::Text>()) text->text = std::to_string(Coins(card.name()));
                    }
                };
            };
            engine::AnimatorLayer layer;
            // Back and Front are resting poses; Flip runs for its time and leads to Front. In the
            // still version Flip lasts 0.01 and uses scale 1, so the front shows from its first
            // frame.
            layer.states = {{"Back", 0, false, "", pose(false, 1)},
                            {"Flip", still ? 0.01f : 0.4f, false, "Front", pose(true, still ? 1.f : 0.f)},
                            {"Front", 0, false, "", pose(true, 1)}};
            // Setting the bool starts the flip from Back. Clearing it leads to Back without naming
            // a source state, so the card can be put back during the flip as well as after it.
            layer.transitions = {{"Back", "Flip", "", kFlipBools[i], true}, {"", "Back", "", kFlipBools[i], false}};
            c->layers.push_back(std::move(layer));
        }
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    };
    // Both controllers are built on the first call and shared afterwards. That works because the
    // poses keep only numbers and receive the panel as an argument.
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

// The time to the next gift under the gift button, or that it is ready;
// the back key closes the open panel.
class GiftClock : public engine::Component {
public:
    // BuildDailyGift sets both pointers right after adding the component; Update does nothing
    // until they are set.
    RealTimeCounter* counter = nullptr;
    engine::Text* label = nullptr;

protected:
    void Update() override {
        if (!counter || !label) return;
        // The key counts only while the panel is open and no full-screen ad is up, so a press
        // meant for the ad doesn't close the panel behind it.
        if (engine::Input::GetKeyDown(engine::Key::Escape) && counter->rewardPanelReady &&
            counter->rewardPanelReady->activeSelf() && !AdmobAds::FullScreenAdShowing())
            counter->CloseRewardPanel();
        label->text = counter->isRewardReady ? "READY!" : RealTimeCounter::WaitText(counter->timer);
    }
};

// Builds one face-down card with its pick button. The index gives the name, the place (x = -200, 0
// or 200) and the animation a click starts. The click handler keeps references to the counter and
// the card, so the counter must live as long as the button.
GameObject& Card(GameObject& parent, int index, RealTimeCounter& counter) {
    GameObject& card = Panel(parent, "Card" + std::to_string(index), kCardSize, {-200.f + index * 200.f, 0},
                             palette::kButton, 22);
    // CardFlips looks up Back, Front and FrontAmount by these names; a renamed part would no
    // longer be switched or filled in.
    GameObject& back = MakeUi(card, "Back", kCardSize);
    // The inset's shade goes with high contrast, which leaves the mark on the card's solid face.
    engine::Image& inset = AddImage(MakeUi(back, "BackInset", {kCardSize.x - 24, kCardSize.y - 24}),
                                    Color::Hex(0x000000, 0.14f), engine::Shape::RoundedRect, 16);
    FollowLook(inset.gameObject(), [&inset](const Look& look) { inset.SetEnabled(!look.highContrast); });
    Face(*card.GetComponent<engine::Image>());
    Label(back, "BackMark", "?", 96, kCardSize, {}, palette::kText);
    GameObject& front = Panel(card, "Front", {kCardSize.x - 14, kCardSize.y - 14}, {}, palette::kCard, 18);
    Label(front, "FrontAmount", "0", 72, {150, 90}, {0, 30}, palette::kTextDark);
    AddImage(MakeUi(front, "FrontCoin", {54, 54}, {0, -55}), palette::kCoin, engine::Shape::Circle);
    // Matches the Back pose, so the card is face down before the animator has run.
    front.SetActive(false);
    auto& button = card.AddComponent<engine::Button>();
    button.onClick.ConnectForLifetime([&counter, &card, index] {
        if (counter.isRewardClaimed) return;  // one pick per turn; the others stay face down
        if (index == 0) counter.leftBtnAnim();
        else if (index == 1) counter.centerBtnAnim();
        else counter.rightBtnAnim();
        counter.ChooseCard(card);
    });
    return card;
}

}  // namespace

// Builds everything once, with the panel hidden. Without the host object nothing is built, not
// even the gift button. The counter sits on the host while its pointers lead into the canvas, so
// the two must stay alive together.
void BuildDailyGift(engine::Engine& e, GameObject& canvas) {
    GameObject* cameraObj = e.Find(RealTimeCounter::kHostObjectName);
    if (!cameraObj) return;
    cameraObj->AddComponent<RewardSystem>();
    auto& counter = cameraObj->AddComponent<RealTimeCounter>();
    counter.defaultSprite = {palette::kPreviewDefault, palette::kButton, palette::kPreviewValid};

    // The gift button, top right, with its badge and clock.
    GameObject& gift = Pin(MakeUi(canvas, "GiftButton", {130, 130}, {360 - 95, 560}), Edge::Top);
    Face(AddImage(gift, palette::kButtonDark, engine::Shape::RoundedRect, 30), palette::Solid(palette::kButtonDark));
    // A light box on the dark face, its ribbon a deep red band across it.
    GameObject& icon = MakeUi(gift, "Icon", {86, 80});
    Panel(icon, "GiftBox", {74, 56}, {0, -10}, Color::Hex(0xFF9E94), 8);
    Panel(icon, "GiftLid", {86, 22}, {0, 24}, Color::Hex(0xFFC2BA), 6);
    Panel(icon, "GiftRibbon", {14, 70}, {0, -4}, Color::Hex(0x7A1616), 3);
    gift.AddComponent<engine::Button>().onClick.ConnectForLifetime([&counter] { counter.OpenReward(); });
    GameObject& badge = MakeUi(gift, "GiftBadge", {44, 44}, {50, 50});
    Face(AddImage(badge, palette::kPreviewWrong, engine::Shape::Circle));
    Label(badge, "GiftBadgeMark", "!", 30, {44, 44}, {});
    badge.SetActive(false);
    counter.notification = &badge;
    // Shares the button's x of 265 and its pinning, so the two move together. The button's lower
    // edge is at 560 - 65 = 495 and the clock's upper edge at 475 + 18 = 493.
    GameObject& clock = Label(canvas, "GiftClock", "", 24, {200, 36}, {360 - 95, 475});
    Pin(clock, Edge::Top);
    auto& giftClock = clock.AddComponent<GiftClock>();
    giftClock.counter = &counter;
    giftClock.label = clock.GetComponent<engine::Text>();

    // The panel: a shade that takes every press, and the card.
    GameObject& panel = MakeUi(canvas, RealTimeCounter::kReadyObjectName, {4000, 4000});
    AddImage(panel, palette::kShade);
    panel.AddComponent<engine::ModalLayer>();
    counter.rewardPanelReady = &panel;
    // The animator belongs on the panel because the poses search for GiftCards from the object
    // they are given.
    auto& anim = panel.AddComponent<engine::Animator>();
    FollowLook(panel, [&anim](const Look& look) { anim.SetController(CardFlips(look.reduceMotion)); });
    counter.dailyrewardAnim = &anim;

    GameObject& card = Panel(panel, "GiftCard", {640, 900}, {0, 10}, palette::kCard, 44);
    GameObject& ribbon = Panel(card, "GiftRibbonTitle", {440, 84}, {0, 450}, palette::kCellShown, 42);
    Face(*ribbon.GetComponent<engine::Image>());
    Label(ribbon, "GiftHeading", "DAILY GIFT", 40, {440, 84}, {}, palette::kCellLetter);
    counter.txtpickDailyGift =
        Label(card, "GiftTitle", "Pick your daily gift!", 40, {580, 70}, {0, 330}, palette::kTextDark)
            .GetComponent<engine::Text>();
    GameObject& balance = Panel(card, "GiftBalance", {200, 56}, {0, 250}, palette::kButtonDark, 28);
    Face(*balance.GetComponent<engine::Image>(), palette::Solid(palette::kButtonDark));
    AddImage(MakeUi(balance, "GiftBalanceCoin", {40, 40}, {-60, 0}), palette::kCoin, engine::Shape::Circle);
    AddText(MakeUi(balance, "GiftBalanceAmount", {120, 56}, {20, 0}), "", 32, palette::kText);
    balance.FindChild("GiftBalanceAmount")->AddComponent<CurrencyBallance>();

    // The loop below must add the first three children, in order, since the poses use the child
    // index as the card's index.
    GameObject& cards = MakeUi(card, "GiftCards", {600, 260}, {0, 60});
    for (int i = 0; i < 3; ++i) counter.btnReward[static_cast<size_t>(i)] = &Card(cards, i, counter);

    GameObject& won = MakeUi(card, "GiftWon", {60, 60}, {-170, -120});
    counter.giftSprite = &AddImage(won, palette::kCoin, engine::Shape::Circle);
    won.SetActive(false);
    counter.rewardTxt =
        Label(card, "GiftRewardText", "", 40, {420, 70}, {20, -120}, palette::kTextDark).GetComponent<engine::Text>();

    GameObject& claim = MakeButton(card, "ClaimButton", "COLLECT", {300, 96}, {0, -240}, palette::kPreviewAnswer,
                                   [&counter] { counter.Claim(); });
    counter.claimRewardbtn = &claim;
    counter.claimTxt = claim.GetComponentInChildren<engine::Text>();
    GameObject& extra = MakeButton(card, "ExtraRewardButton", "WATCH AD  x2", {360, 90}, {0, -355},
                                   palette::kPreviewValid, [&counter] { counter.ExtraRewardBtn(); }, 34);
    extra.SetActive(false);
    counter.extraReward = &extra;
    MakeButton(card, "GiftCloseButton", "X", {76, 76}, {270, 410}, palette::kButtonDark,
               [&counter] { counter.CloseRewardPanel(); }, 34);
    // The order is set after the contents are built, and the panel is hidden last, so the home
    // screen starts with just the button and its clock.
    SetOrder(panel, kGiftOrder);
    panel.SetActive(false);
}

}  // namespace scenes
