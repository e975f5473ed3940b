#include "scenes/Look.h"

#include <algorithm>
#include <string_view>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Signal.h"
#include "game/flow/Prefs.h"
#include "scenes/Palette.h"

namespace scenes {
namespace {

engine::Signal<const Look&>& Changed() {
    static engine::Signal<const Look&> changed;
    return changed;
}

// Every look follower of an object, told at once and on each change.
class LookFollower : public engine::Component {
public:
    LookFollower() {
        connection_ = Changed().Connect([this](const Look& look) {
            for (const auto& apply : applies) apply(look);
        });
    }
    std::vector<std::function<void(const Look&)>> applies;

private:
    engine::Connection connection_;
};

// Grows its text with larger text; refits when the text changes, so a text
// set after the scene is built still fits its box.
class GrowingTextFit : public engine::Component {
public:
    engine::Text* text = nullptr;
    float plain = 0, wanted = 0;

    void Fit() {
        shown_ = text->text;
        text->fontSize = std::max(plain, FittingSize(*text, wanted));
    }

protected:
    void Update() override {
        if (text && text->text != shown_) Fit();
    }

private:
    std::string shown_;
};

// Every button of the engine follows the look's motion: a press shrinks
// none while motion is reduced.
void FollowMotion(const Look& look) { engine::Engine::Current().pressesShrink = !look.reduceMotion; }

class LookWatch : public engine::Component {
protected:
    void Start() override {
        last_ = Look::Current();
        FollowMotion(last_);
    }
    void Update() override {
        const Look now = Look::Current();
        if (now == last_) return;
        last_ = now;
        FollowMotion(now);
        Changed().Emit(now);
    }

private:
    Look last_;
};

float Luminance(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// An outline reads against the first solid face under the image: dark on a
// light one, light on a dark one or on the background.
engine::Color OutlineFor(const engine::Image& image) {
    for (engine::GameObject* o = image.gameObject().parent(); o; o = o->parent()) {
        const auto* under = o->GetComponent<engine::Image>();
        if (under && under->sprite.empty() && under->color.a >= 0.9f)
            return Luminance(under->color) > 0.5f ? palette::kTextDark : palette::kText;
    }
    return palette::kText;
}

}  // namespace

Look Look::Current() { return {Prefs::LargerText(), Prefs::HighContrast(), Prefs::ReduceMotion()}; }

void Look::Store(const Look& look) {
    Prefs::SetLargerText(look.largerText);
    Prefs::SetHighContrast(look.highContrast);
    Prefs::SetReduceMotion(look.reduceMotion);
}

void WatchLook(engine::GameObject& o) {
    FollowMotion(Look::Current());
    o.AddComponent<LookWatch>();
}

void FollowLook(engine::GameObject& o, std::function<void(const Look&)> apply) {
    apply(Look::Current());
    auto* follower = o.GetComponent<LookFollower>();
    if (!follower) follower = &o.AddComponent<LookFollower>();
    follower->applies.push_back(std::move(apply));
}

float FittingSize(const engine::Text& text, float wanted) {
    // A little room is left at the sides (a label on a round button).
    const engine::Vec2 box{text.transform().size().x * 0.92f, text.transform().size().y};
    engine::FontMetrics& metrics = engine::Engine::Current().fontMetrics();
    float size = wanted;
    int lines = 0;
    const std::string_view all(text.text);
    for (size_t at = 0; at < all.size(); ++lines) {
        const size_t end = std::min(all.find('\n', at), all.size());
        const float width = metrics.TextWidth(std::string(all.substr(at, end - at)), size, text.bold);
        if (box.x > 0 && width > box.x) size *= box.x / width;
        at = end + 1;
    }
    // The lines' height: one size for the first, a line skip for each more.
    const float height = size * (1 + 1.25f * static_cast<float>(std::max(0, lines - 1)));
    if (lines > 1 && box.y > 0 && height > box.y) size *= box.y / height;
    return std::max(std::min(size, wanted), 1.f);
}

void GrowingText(engine::Text& text) {
    auto& fit = text.gameObject().AddComponent<GrowingTextFit>();
    fit.text = &text;
    fit.plain = text.fontSize;
    FollowLook(text.gameObject(), [&fit](const Look& look) {
        fit.wanted = look.TextSize(fit.plain);
        fit.Fit();
    });
}

void Face(engine::Image& image, engine::Color solid) {
    const engine::Color plain = image.color;
    FollowLook(image.gameObject(), [&image, plain, solid](const Look& look) {
        image.color = look.highContrast ? solid : plain;
        image.border = look.highContrast ? Look::kOutline : 0;
        image.borderColor = OutlineFor(image);
    });
}

void Face(engine::Image& image) {
    FollowLook(image.gameObject(), [&image](const Look& look) {
        image.border = look.highContrast ? Look::kOutline : 0;
        image.borderColor = OutlineFor(image);
    });
}

}  // namespace scenes
