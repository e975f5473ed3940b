#include "scenes/TutorialView.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/WordRegion.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Tutorail.h"
#include "kit/Announcer.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/WheelView.h"

using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr float kHandSize = 120;
// The fingertip of the hand picture, from its centre, as a share of its size.
constexpr Vec2 kFingertip{-0.26f, 0.34f};
constexpr const char* kHandSprite = "tutorial/hand";
constexpr const char* kRightHandSprite = "tutorial/hand_right";  // the mirror image
constexpr float kTapSeconds = 0.9f;
constexpr float kTapDepth = 14;  // layout units towards the fingertip
constexpr float kTipInset = 20;  // the fingertip rests this far inside a control, down and to the side
constexpr float kWordHandSeconds = 1.2f;
constexpr float kDotSpacing = 30;
constexpr float kDotSize = 14;
constexpr float kGuideWidth = 600;
constexpr float kGuideY = GameSceneContext::kWheelCenterY + 310;  // between the board and the wheel
constexpr float kGuideFontSize = 30;
constexpr float kClosingTextY = 505;  // between the level title and the board
constexpr float kClosingTextHeight = 84;
constexpr float kClosingFontSize = 28;
// Dragging and tapping both spell: the closing text names the two.
constexpr const char* kClosingText = "Make the words! Drag over the letters, or tap them and then the last again.";
constexpr int kTutorialLetters = 3;

Vec2 TipOffset(bool mirrored) { return {kFingertip.x * kHandSize * (mirrored ? -1.f : 1.f), kFingertip.y * kHandSize}; }


GameObject& HandPicture(GameObject& parent, const std::string& name, bool mirrored) {
    GameObject& hand = MakeUi(parent, name, {kHandSize, kHandSize});
    NoPresses(hand);
    auto& picture = AddImage(hand, engine::Color{1, 1, 1, 1});
    picture.sprite = mirrored ? kRightHandSprite : kHandSprite;
    picture.raycast = false;
    return hand;
}

// Taps: the hand dips towards its fingertip and back, again and again;
// with reduce motion it points without moving.
std::shared_ptr<const engine::AnimatorController> TapAnimation(Vec2 rest, Vec2 towardsTip, bool still) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.states.push_back({"Tap", still ? 0 : kTapSeconds, !still, "", [rest, towardsTip, still](GameObject& o, float t) {
                                const float dip = still ? 0.f : std::pow(std::sin(t * 3.1415927f), 2.0f);
                                o.transform.anchoredPosition = rest + towardsTip * (kTapDepth * dip);
                            }});
    c->layers.push_back(std::move(layer));
    return c;
}

// A word hand: it appears at its rest place, slides along one step of the
// word and waits there a moment; `done` runs when the clip ends. With
// reduce motion it stays at its rest place for the clip (the dotted path
// shows the way).
std::shared_ptr<const engine::AnimatorController> SlideAnimation(Vec2 rest, Vec2 step, std::function<void()> done,
                                                                 bool loop, bool still) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.states.push_back({"Slide", kWordHandSeconds, loop, loop ? "" : "Rest",
                            [rest, step, done, still](GameObject& o, float t) {
                                const float u = std::clamp((t - 0.15f) / 0.6f, 0.0f, 1.0f);
                                const float eased = still ? 0.f : 0.5f - 0.5f * std::cos(u * 3.1415927f);
                                o.transform.anchoredPosition = rest + step * eased;
                                if (auto* group = o.GetComponent<engine::CanvasGroup>())
                                    group->alpha = still ? 1.f : std::min(1.0f, t / 0.12f);
                                if (t >= 1 && done) done();
                            }});
    layer.states.push_back({"Rest", 0, false, "", nullptr});
    c->layers.push_back(std::move(layer));
    return c;
}

// Dots from place to place of the tutorial wheel, under its letters.
GameObject& DottedPath(GameObject& wheel, const std::string& name, const std::vector<int>& places) {
    GameObject& path = MakeUi(wheel, name, {0, 0});
    NoPresses(path);
    int dots = 0;
    for (size_t k = 0; k + 1 < places.size(); ++k) {
        const Vec2 from = WheelPlace(kTutorialLetters, places[k]);
        const Vec2 to = WheelPlace(kTutorialLetters, places[k + 1]);
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int count = std::max(1, static_cast<int>(length / kDotSpacing));
        for (int i = k == 0 ? 0 : 1; i <= count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            GameObject& dot = MakeUi(path, "Dot" + std::to_string(dots++), {kDotSize, kDotSize},
                                     from + (to - from) * t);
            AddImage(dot, engine::Color::Hex(0xFFFFFF, 0.85f), engine::Shape::Circle).raycast = false;
        }
    }
    return path;
}

// A guide panel: a white card with its text and a pointer notch towards the
// control it is about.
struct GuidePanel {
    GameObject* root;
    GameObject* label;
    GameObject* pointer;
};

GuidePanel MakeGuide(GameObject& canvas, const std::string& name, const std::string& text, float pointerX,
                     float y = kGuideY) {
    constexpr float kHeight = 112;
    GameObject& root = Pin(MakeUi(canvas, name, {kGuideWidth, kHeight}, {0, y}), Edge::Bottom);
    NoPresses(root);
    GameObject& pointer = MakeUi(root, "Pointer", {34, 34}, {pointerX, -kHeight / 2 + 4});
    pointer.transform.SetLocalRotation(45);
    AddImage(pointer, palette::kCard, engine::Shape::RoundedRect, 5);
    AddImage(MakeUi(root, "Card", {kGuideWidth, kHeight}), palette::kCard, engine::Shape::RoundedRect, 30);
    GameObject& label = MakeUi(root, "Text", {kGuideWidth - 50, kHeight});
    AddText(label, WrapText(text, kGuideFontSize, kGuideWidth - 60), kGuideFontSize, palette::kTextDark);
    root.AddComponent<Announcer>();
    return {&root, &label, &pointer};
}

// Where the fingertip rests on a control of the canvas: a little inside it,
// down and towards the side the hand comes from.
Vec2 TipOn(GameObject& control, bool mirrored) {
    const Vec2 centre = control.transform.anchoredPosition;
    return centre + Vec2{mirrored ? -kTipInset : kTipInset, -kTipInset};
}

GameObject& ControlHand(GameObject& canvas, const std::string& name, GameObject& control, bool mirrored) {
    GameObject& hand = PointingHand(canvas, TipOn(control, mirrored), mirrored);
    hand.SetName(name);
    // Pinned like the control it points at (its place is measured in the
    // control's frame).
    hand.transform.anchorMin = control.transform.anchorMin;
    hand.transform.anchorMax = control.transform.anchorMax;
    hand.SetActive(false);
    return hand;
}

}  // namespace

GameObject& PointingHand(GameObject& parent, Vec2 tip, bool mirrored) {
    GameObject& hand = HandPicture(parent, "PointingHand", mirrored);
    const Vec2 offset = TipOffset(mirrored);
    const Vec2 rest = tip - offset;
    hand.transform.anchoredPosition = rest;
    const float length = std::hypot(offset.x, offset.y);
    auto& tap = hand.AddComponent<engine::Animator>();
    FollowLook(hand, [&tap, rest, towards = offset * (1 / length)](const Look& look) {
        tap.SetController(TapAnimation(rest, towards, look.reduceMotion));
    });
    return hand;
}

void BuildTutorialView(GameSceneContext& ctx) {
    GameObject& canvas = ctx.canvas;
    GameObject& wheel = *canvas.FindChild("Wheel");
    GameObject& hintButton = *canvas.FindChild("HintButton");
    GameObject& pickBox = *canvas.FindChild("PickBoxButton");
    GameObject& shuffle = *wheel.FindChild("ShuffleButton");
    GameObject& extraWords = *canvas.FindChild("ExtraWords");

    auto& tutorial = canvas.CreateChild("Tutorail").AddComponent<Tutorail>();
    tutorial.pan = &wheel;
    tutorial.hintButton = &hintButton;
    tutorial.pickBox = &pickBox;
    tutorial.shuffleBox = &shuffle;
    tutorial.lineDrawer = LineDrawer::instance;

    // Guides, between the board and the wheel, each pointing towards its control.
    GuidePanel hint = MakeGuide(canvas, "HintGuide", "Stuck? Tap the hint button to reveal a letter.", -220);
    GuidePanel shuffleGuide = MakeGuide(canvas, "ShuffleGuide", "Tap the middle of the wheel to shuffle the letters.", 0);
    GuidePanel pick = MakeGuide(canvas, "PickBoxGuide", "The pick box opens any box you choose. Tap it!", 220);
    GuidePanel extra = MakeGuide(canvas, "ExtraWordGuide",
                                 "Words that are not on the board are extra words. Open your collection here!", -220);
    for (GameObject* guide : {hint.root, shuffleGuide.root, pick.root, extra.root}) guide->SetActive(false);
    tutorial.hintGuide = hint.root;
    tutorial.shuffleGuide = shuffleGuide.root;
    tutorial.pickBoxGuide = pick.root;
    tutorial.pickBoxText = pick.label;
    tutorial.pickBoxPinter = pick.pointer;
    tutorial.extraWordGuide = extra.root;

    GameObject& closing =
        Pin(MakeUi(canvas, "TutorialCompleteText", {kGuideWidth, kClosingTextHeight}, {0, kClosingTextY}), Edge::Top);
    NoPresses(closing);
    Face(AddImage(closing, palette::kButtonDark, engine::Shape::RoundedRect, 40), palette::Solid(palette::kButtonDark));
    AddText(MakeUi(closing, "Text", {kGuideWidth - 40, kClosingTextHeight}),
            WrapText(kClosingText, kClosingFontSize, kGuideWidth - 60), kClosingFontSize, palette::kText);
    closing.AddComponent<Announcer>();
    closing.SetActive(false);
    tutorial.tutoralComepleteText = &closing;

    // Hands at the controls. The shuffle control is the wheel's, so its hand
    // is the wheel's too.
    tutorial.hintHand = &ControlHand(canvas, "HintHand", hintButton, false);
    tutorial.pickBoxHand = &ControlHand(canvas, "PickBoxHand", pickBox, true);
    tutorial.extrawordHand = &ControlHand(canvas, "ExtraWordHand", extraWords, false);
    GameObject& shuffleHand = PointingHand(wheel, {kTipInset, -kTipInset});
    shuffleHand.SetName("ShuffleHand");
    shuffleHand.SetActive(false);
    tutorial.shuffleHand = &shuffleHand;

    // The words on the wheel: dotted paths under the letters, and hands
    // that slide along them over the letters.
    const Vec2 t = WheelPlace(kTutorialLetters, 0), h = WheelPlace(kTutorialLetters, 1),
               e = WheelPlace(kTutorialLetters, 2);
    GameObject& firstLine = DottedPath(wheel, "FirstLine", {0, 1, 2});
    GameObject& secondLine = DottedPath(wheel, "SecondLine", {1, 2});
    const int underLetters = wheel.FindChild("CenterPoint")->GetSiblingIndex();
    firstLine.SetSiblingIndex(underLetters);
    secondLine.SetSiblingIndex(underLetters);
    firstLine.SetActive(false);
    secondLine.SetActive(false);

    auto& hands = canvas.CreateChild("HandAnimation").AddComponent<HandAnimation>();
    // Each hand rests at the drag input's reset place inside a track that
    // puts that place on the word's letter.
    auto track = [&wheel](const std::string& name, Vec2 letter, Vec2 rest) -> GameObject& {
        return MakeUi(wheel, name, {0, 0}, letter - TipOffset(false) - rest);
    };
    GameObject& track1 = track("HandTrack1", t, LineDrawer::kHandPointer1Rest);
    GameObject& track2 = track("HandTrack2", h, LineDrawer::kHandPointer2Rest);
    GameObject& hand1 = HandPicture(track1, "HandPointer1", false);
    GameObject& hand2 = HandPicture(track2, "HandPointer2", false);
    GameObject& hand3 = HandPicture(track2, "Handpointer3", false);
    auto slide = [](GameObject& hand, Vec2 rest, Vec2 step, std::function<void()> done, bool loop) {
        auto& animator = hand.AddComponent<engine::Animator>();
        FollowLook(hand, [&animator, rest, step, done, loop](const Look& look) {
            animator.SetController(SlideAnimation(rest, step, done, loop, look.reduceMotion));
        });
    };
    slide(hand1, LineDrawer::kHandPointer1Rest, h - t, [&hands] { hands.FirstPointerAnimationComplete(); }, false);
    slide(hand2, LineDrawer::kHandPointer2Rest, e - h, [&hands] { hands.SecondPointerAnimationComplete(); }, false);
    slide(hand3, LineDrawer::kHandPointer3Rest, e - h, {}, true);
    for (GameObject* hand : {&hand1, &hand2, &hand3}) hand->SetActive(false);
    hands.handPointer1 = &hand1;
    hands.handPointer2 = &hand2;
    hands.FirstLine = &firstLine;
    hands.pointer1 = &hand1;
    hands.pointer2 = &hand2;

    LineDrawer* drawer = LineDrawer::instance;
    drawer->HandPointer1 = &hand1;
    drawer->HandPointer2 = &hand2;
    drawer->Handpointer3 = &hand3;
    drawer->FirstLine = &firstLine;
    drawer->SecondLine = &secondLine;
    WordRegion::instance->tutorial = &tutorial;
    WordRegion::instance->animation = &hands;
}

}  // namespace scenes
