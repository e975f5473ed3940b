#include "scenes/ExtraWordView.h"

#include <string>

#include "engine/UI.h"
#include "game/flow/ObjectTemplates.h"
#include "game/rewards/ExtraWord.h"
#include "game/rewards/ExtraWordButton.h"
#include "game/rewards/RubyFly.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr float kButtonSize = 100;
constexpr Vec2 kButtonPlace{-268, GameSceneContext::kWheelCenterY + 110};  // above the hint button
constexpr int kRays = 8;
constexpr float kRayLength = 170;
constexpr float kGlowSize = 150;
constexpr Vec2 kMessageSize{340, 64};
constexpr float kMessageAbovePreview = 72;
constexpr float kCoinSize = 64;
constexpr int kCoinOrder = kDialogOrder + 5;  // over the dialog the coins leave


// A list of words on a card: the button's icon.
void ListIcon(GameObject& parent) {
    GameObject& card = MakeUi(parent, "Icon", {48, 56});
    AddImage(card, palette::kCard, engine::Shape::RoundedRect, 9).raycast = false;
    for (int i = 0; i < 3; ++i) {
        GameObject& line = MakeUi(card, "Line" + std::to_string(i), {i == 2 ? 20.f : 30.f, 6}, {i == 2 ? -5.f : 0.f, 14.f - i * 14.f});
        AddImage(line, palette::kPreviewValid, engine::Shape::RoundedRect, 3).raycast = false;
    }
}

void BuildRubyFly(GameObject& o) {
    o.transform.EnableRect();
    o.transform.SetSize({kCoinSize, kCoinSize});
    AddImage(o, Color::Hex(0xE0A800), engine::Shape::Circle).raycast = false;
    GameObject& face = MakeUi(o, "Face", {kCoinSize * 0.8f, kCoinSize * 0.8f});
    AddImage(face, palette::kCoin, engine::Shape::Circle).raycast = false;
    SetOrder(o, kCoinOrder);
    o.AddComponent<RubyFly>();
}

}  // namespace

void BuildExtraWordView(GameSceneContext& ctx) {
    GameObject& canvas = ctx.canvas;
    ctx.templates.rubyFly = BuildRubyFly;

    // The glow and the light sit behind the button, which is drawn last. The
    // glow stands still: a full bar may wait long for its claim, and a still
    // screen draws nothing.
    GameObject& group = Pin(MakeUi(canvas, "ExtraWords", {kButtonSize, kButtonSize}, kButtonPlace), Edge::Bottom);
    GameObject& glow = MakeUi(group, "LightOpenEffect", {kGlowSize, kGlowSize});
    NoPresses(glow);
    AddImage(glow, Color::Hex(0xFFD23F, 0.35f), engine::Shape::Circle);
    AddImage(MakeUi(glow, "Rim", {kButtonSize + 22, kButtonSize + 22}), palette::kCoin, engine::Shape::Ring, 6);
    glow.SetActive(false);

    GameObject& light = MakeUi(group, "LightEffect", {kRayLength, kRayLength});
    NoPresses(light);
    for (int i = 0; i < kRays; ++i) {
        GameObject& ray = MakeUi(light, "Ray" + std::to_string(i), {12, kRayLength});
        ray.transform.SetLocalRotation(180.0f * static_cast<float>(i) / kRays);
        AddImage(ray, Color::Hex(0xFFE58A, 0.75f), engine::Shape::RoundedRect, 6);
    }
    light.SetActive(false);

    GameObject& button = MakeUi(group, "ExtraWordButton", {kButtonSize, kButtonSize});
    Face(AddImage(button, palette::kPreviewValid, engine::Shape::Circle));
    ListIcon(button);
    button.AddComponent<engine::Button>();
    button.AddComponent<ExtraWordButton>();

    // Just above the word preview, which is fading out as it shows.
    auto pill = [&canvas](const char* name, engine::Color face, const char* text) -> GameObject& {
        const Vec2 place{0, GameSceneContext::kPreviewY + kMessageAbovePreview};
        GameObject& o = Pin(MakeUi(canvas, name, kMessageSize, place), Edge::Bottom);
        NoPresses(o);
        Face(AddImage(o, face, engine::Shape::RoundedRect, kMessageSize.y / 2));
        AddText(MakeUi(o, "Text", kMessageSize), text, 32, palette::kText);
        return o;
    };
    GameObject& message = pill("ExistMessage", palette::kPreviewExist, "Already found");
    // In the same place, with reduce motion: the letters that would fly to the button.
    GameObject& found = pill("ExtraWordMessage", palette::kPreviewValid, "Extra word!");

    GameObject& flyFrom = Pin(MakeUi(canvas, "FlyBegin", {0, 0}, {0, GameSceneContext::kPreviewY}), Edge::Bottom);
    GameObject& holder = MakeUi(canvas, "TextFly", {0, 0});
    NoPresses(holder);
    ctx.templates.textFlyTransform = &holder;

    auto& extra = canvas.CreateChild("ExtraWord").AddComponent<ExtraWord>();
    extra.existMessage = &message;
    extra.beginPoint = &flyFrom;
    extra.endPoint = &button;
    extra.lightEffect = &light;
    extra.lightOpenEffect = &glow;
    extra.newWordMessage = &found;
    // With reduce motion the letters do not fly and the message fades in the longest fade.
    FollowLook(extra.gameObject(), [&extra](const Look& look) {
        extra.flights = !look.reduceMotion;
        extra.messageFadeSeconds = look.Fade(ExtraWord::kMessageFadeSeconds);
    });
}

}  // namespace scenes
