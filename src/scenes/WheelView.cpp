#include "scenes/WheelView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/flow/ObjectTemplates.h"
#include "game/wheel/Compliment.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "kit/Music.h"
#include "kit/Sound.h"
#include "presentation/ScreenFitHooks.h"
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

constexpr float kDiscSize = 460;       // wheel background at scale 1
constexpr float kLetterSize = 100;     // letter circle at letter scale 1
constexpr float kWheelFontSize = 62;
constexpr float kShuffleSize = 92;
constexpr float kLineWidth = 0.18f;    // world units
constexpr Vec2 kPreviewSize{600, 76};
constexpr float kPreviewFontSize = 48;
constexpr float kPreviewShake = 28;  // a wrong word's widest swing
constexpr float kStrikeWidth = 6;    // the line through a wrong word
constexpr Vec2 kBadgeSize{400, 120};
constexpr float kBadgeFontSize = 60;
constexpr float kBadgeSeconds = 1.2f;

// One entry per letter count from 1; longer words use the last.
const std::vector<PanSetting> kPanSettings = {
    {0.80f, 120, 1.20f}, {0.80f, 120, 1.20f}, {0.85f, 130, 1.15f}, {0.92f, 150, 1.05f},
    {1.00f, 165, 1.00f}, {1.00f, 170, 0.92f}, {1.00f, GameSceneContext::kWheelRadius, 0.85f},
    {1.00f, 180, 0.78f},
};

struct Badge {
    const char* sprite;
    const char* caption;  // shown over the picture, which may be missing
};
const Badge kBadges[] = {
    {"compliment_threehit", "Three hits!"}, {"compliment_fourhit", "Four hits!"},
    {"compliment_goodjob", "Good job!"},    {"compliment_great", "Great!"},
    {"compliment_welldone", "Well done!"},  {"compliment_excellent", "Excellent!"},
    {"compliment_awesome", "Awesome!"},
};

void BuildLetter(GameObject& o) {
    o.transform.EnableRect();
    o.transform.SetSize({kLetterSize, kLetterSize});
    AddImage(o, palette::kWheelLetter, engine::Shape::Circle);
    GameObject& label = MakeUi(o, "Text", {kLetterSize, kLetterSize});
    scenes::GrowingText(AddText(label, "", kWheelFontSize, palette::kTextDark));
}

// Colours the letters of the selected places while the finger is down.
class LetterHighlight : public engine::Component {
public:
    Pan* pan = nullptr;
    LineDrawer* drawer = nullptr;

protected:
    void Update() override {
        std::vector<bool> selected(pan->letterTexts.size(), false);
        for (int32_t place : drawer->currentIndexes) {
            const size_t letter = static_cast<size_t>(pan->indexes[static_cast<size_t>(place)]);
            if (letter < selected.size()) selected[letter] = true;
        }
        for (size_t i = 0; i < selected.size(); ++i) {
            GameObject& letter = *pan->letterTexts[i];
            if (auto* circle = letter.GetComponent<Image>())
                circle->color = selected[i] ? palette::kWheelLetterSelected : palette::kWheelLetter;
            if (auto* label = letter.GetComponentInChildren<Text>(true))
                label->color = selected[i] ? palette::kText : palette::kTextDark;
        }
    }
};

// Keeps the drag input's world positions of the wheel places on the
// letters after the screen fit moves the wheel (a window resize refits the
// canvas, and the wheel is pinned to its bottom edge). The scene builds it
// after the canvas's own refiner, so it hears of a refit after the canvas
// has its new size.
class PlacesFollowWheel : public engine::Component {
public:
    Pan* pan = nullptr;

protected:
    void Start() override {
        Refresh();
        subscription_.Follow([this] { Refresh(); });
    }
    void OnDestroy() override { subscription_.Cancel(); }

private:
    void Refresh() {
        if (pan) pan->RefreshPlacePositions();
    }
    ScreenSizeSubscription subscription_;
};

// The badge pops in, holds and fades out, then rests hidden in "Idle"; its
// caption follows the picture chosen. With reduce motion it only fades in
// and out, in the longest fade.
std::shared_ptr<const AnimatorController> BadgeAnimation(bool reduced) {
    auto make = [](bool still) {
        auto pose = [](GameObject& o, float alpha, float scale) {
            if (auto* group = o.GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
            o.transform.SetLocalScale(scale);
        };
        auto c = std::make_shared<AnimatorController>();
        engine::AnimatorLayer layer;
        layer.states.push_back({Compliment::kIdleState, 0, false, "", [pose](GameObject& o, float) { pose(o, 0, 1); }});
        layer.states.push_back({"show", kBadgeSeconds, false, Compliment::kIdleState, [pose, still](GameObject& o, float t) {
                                    if (auto* sprite = o.GetComponent<engine::SpriteRenderer>())
                                        if (GameObject* caption = o.FindChild("Caption"))
                                            for (const Badge& b : kBadges)
                                                if (sprite->sprite == b.sprite) caption->GetComponent<Text>()->text = b.caption;
                                    constexpr float kFade = scenes::Look::kLongestFade / kBadgeSeconds;
                                    if (still)
                                        pose(o, std::min({1.f, t / kFade, (1 - t) / kFade}), 1);
                                    else if (t < 0.2f)
                                        pose(o, t / 0.2f, engine::ApplyEase(engine::Ease::BackOut, t / 0.2f));
                                    else if (t < 0.8f)
                                        pose(o, 1, 1);
                                    else
                                        pose(o, (1 - t) / 0.2f, 1 + 0.2f * (t - 0.8f) / 0.2f);
                                }});
        layer.transitions.push_back({Compliment::kIdleState, "show", Compliment::kShowTrigger, "", true});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const AnimatorController>(std::move(c));
    };
    static const auto full = make(false), still = make(true);
    return reduced ? still : full;
}

struct WheelParts {
    Pan* pan;
    LineDrawer* drawer;
};

WheelParts BuildWheel(GameObject& canvas, ObjectTemplates& templates) {
    templates.letter = BuildLetter;

    GameObject& wheel = MakeUi(canvas, "Wheel", {kDiscSize, kDiscSize}, {0, GameSceneContext::kWheelCenterY});
    Pin(wheel, Edge::Bottom);
    GameObject& disc = MakeUi(wheel, "WheelDisc", {kDiscSize, kDiscSize});
    scenes::Face(AddImage(disc, palette::kWheelDisc, engine::Shape::Circle), palette::kWheelDiscSolid);

    // Drawn over the disc and under the letters, which come later in the tree.
    GameObject& line = wheel.CreateChild("Line");
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    renderer.width = kLineWidth;
    renderer.color = palette::kLine;
    // The drag input hears presses on the wheel's disc and letters, which
    // lie under the wheel's object; the shuffle button takes its own.
    auto& drawer = wheel.AddComponent<LineDrawer>();
    drawer.lineRenderer = &renderer;

    GameObject& center = MakeUi(wheel, "CenterPoint", {0, 0});

    GameObject& shuffle = MakeUi(wheel, "ShuffleButton", {kShuffleSize, kShuffleSize});
    scenes::Face(AddImage(shuffle, palette::kButtonDark, engine::Shape::Circle), palette::Solid(palette::kButtonDark));
    scenes::ShuffleIcon(shuffle, kShuffleSize * 0.6f, palette::kText);
    shuffle.AddComponent<engine::Button>().onClick.ConnectForLifetime([] {
        if (Pan::instance) Pan::instance->Shuffle();
    });
    drawer.shuffle = &shuffle;
    // Space shuffles, except in the middle of a typed word.
    auto& shortcut = shuffle.AddComponent<KeyShortcut>();
    shortcut.key = kShuffleKey;
    shortcut.allowed = [&drawer] { return !drawer.wordInProgress(); };

    auto& pan = wheel.AddComponent<Pan>();
    pan.centerPoint = &center;
    pan.imageTr = &disc;
    pan.panSettings = kPanSettings;

    wheel.AddComponent<PlacesFollowWheel>().pan = &pan;
    scenes::FollowLook(wheel, [&pan](const scenes::Look& look) { pan.shuffleSeconds = look.Motion(Pan::kMoveSeconds); });
    auto& highlight = wheel.AddComponent<LetterHighlight>();
    highlight.pan = &pan;
    highlight.drawer = &drawer;
    return {&pan, &drawer};
}

void BuildPreview(GameObject& canvas, const WheelParts& wheel) {
    GameObject& root = MakeUi(canvas, "WordPreview", kPreviewSize, {0, GameSceneContext::kPreviewY});
    Pin(root, Edge::Bottom);
    GameObject& content = MakeUi(root, "Content", kPreviewSize);
    content.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    GameObject& background = MakeUi(content, "Background", {TextPreview::kBackgroundPadding, kPreviewSize.y});
    engine::Image& face = AddImage(background, palette::kPreviewDefault, engine::Shape::RoundedRect, kPreviewSize.y / 2);
    face.raycast = false;
    scenes::Face(face);
    GameObject& label = MakeUi(content, "Text", kPreviewSize);
    Text& text = AddText(label, "", kPreviewFontSize, palette::kText);
    scenes::GrowingText(text);
    // A wrong word is struck through.
    GameObject& strike = MakeUi(content, "WrongMark", {0, kStrikeWidth});
    AddImage(strike, palette::kText, engine::Shape::RoundedRect, kStrikeWidth / 2).raycast = false;
    strike.SetActive(false);
    content.SetActive(false);

    auto& preview = root.AddComponent<TextPreview>();
    preview.content = &content;
    preview.backgroundRT = &background;
    preview.textRT = &label;
    preview.text = &text;
    preview.answerColor = palette::kPreviewAnswer;
    preview.validColor = palette::kPreviewValid;
    preview.wrongColor = palette::kPreviewWrong;
    preview.existColor = palette::kPreviewExist;
    preview.defaultColor = palette::kPreviewDefault;
    preview.wrongMark = &strike;
    // With reduce motion a wrong word does not shake, and the result holds
    // still before it fades in the longest fade.
    scenes::FollowLook(root, [&preview](const scenes::Look& look) {
        preview.shakeDistance = look.reduceMotion ? 0 : kPreviewShake;
        preview.fadeOutSeconds = look.Fade(TextPreview::kFadeOutSeconds);
        preview.fadeOutDelay = TextPreview::kFadeOutSeconds - preview.fadeOutSeconds;
    });
    wheel.pan->textPreview = &preview;
    wheel.drawer->textPreview = &preview;
}

// Built after the wheel, so drawn over it; the
// level-complete screen, built later, covers it as it fades out.
void BuildCompliment(GameObject& canvas) {
    // Over the preview's place (the preview has faded by then), so the
    // finished board stays in view.
    GameObject& badge = Pin(MakeUi(canvas, "Compliment", kBadgeSize, {0, GameSceneContext::kPreviewY}), Edge::Bottom);
    auto& group = badge.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& picture = badge.AddComponent<engine::SpriteRenderer>();
    picture.size = kBadgeSize;
    picture.shape = engine::Shape::RoundedRect;
    picture.cornerRadius = kBadgeSize.y / 2;
    picture.color = palette::kPreviewValid;
    GameObject& caption = MakeUi(badge, "Caption", kBadgeSize);
    AddText(caption, "", kBadgeFontSize, palette::kText);

    auto& animator = badge.AddComponent<Animator>();
    scenes::FollowLook(badge, [&animator](const scenes::Look& look) { animator.SetController(BadgeAnimation(look.reduceMotion)); });
    auto& compliment = badge.AddComponent<Compliment>();
    compliment.anim = &animator;
    compliment.sRenderer = &picture;
    for (const Badge& b : kBadges) compliment.sprites.emplace_back(b.sprite);
}

}  // namespace

void BuildSceneAudio(engine::Engine& engine) {
    GameObject& sound = engine.CreateObject("Sound");
    auto& effects = sound.CreateChild("Effects").AddComponent<engine::AudioPlayer>();
    auto& looping = sound.CreateChild("Looping").AddComponent<engine::AudioPlayer>();
    looping.loop = true;
    auto& player = sound.AddComponent<Sound>();
    player.audioSource = &effects;
    player.loopAudioSource = &looping;
    player.buttonClips = {"button_click"};
    player.otherClips = {"found_word", "level_win"};

    GameObject& music = engine.CreateObject("Music");
    auto& track = music.AddComponent<engine::AudioPlayer>();
    track.loop = true;
    auto& tracks = music.AddComponent<Music>();
    tracks.audioSource = &track;
    tracks.musicClips = {"", "music_main0", "music_main1", "music_main2"};
}

void BuildWheelView(engine::GameObject& canvas, ObjectTemplates& templates) {
    BuildPreview(canvas, BuildWheel(canvas, templates));
    BuildCompliment(canvas);
    BuildSceneAudio(engine::Engine::Current());
}

engine::Vec2 WheelPlace(int letters, int place) {
    if (letters <= 0) return {};
    const PanSetting& setting = kPanSettings[static_cast<size_t>(std::clamp(letters - 1, 0, static_cast<int>(kPanSettings.size()) - 1))];
    const float radians = (90.0f + 360.0f * static_cast<float>(place) / static_cast<float>(letters)) * 3.1415927f / 180;
    return Vec2{std::cos(radians), std::sin(radians)} * setting.letterRadius;
}

void BuildWheelView(GameSceneContext& ctx) { BuildWheelView(ctx.canvas, ctx.templates); }
