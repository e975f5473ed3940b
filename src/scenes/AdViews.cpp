/*
 * Builds the house-ad card and the banner strip out of UI objects made in code. The presenter sits
 * on the persistent root and registers itself with the house network in Awake. A showing passed to
 * Present becomes a card in Build, is placed by Arrange, counted down by Update and torn down by
 * Finish, which also reports the closing. Banners take another path: ShowBanner and RemoveBanner
 * reach the current scene's AdBannerSlot through its static instance and do nothing where no slot
 * exists.
 */
#include "scenes/AdViews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "platform/HouseAdNetwork.h"
#include "presentation/CCamera.h"
#include "scenes/Look.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "services/AdmobAds.h"
#include "services/AdmobController.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr int kAdOrder = 90;  // over dialogs and messages, under the scene fader
constexpr int kBannerOrder = 35;  // over the letterbox bars
constexpr Color kAdFaceSolid = Color::Hex(0x2A3152);  // the card's see-through faces, with high contrast
// The 1040-wide panel plus 60 on each side.
constexpr float kLandscapeCardWidth = 1160;  // the landscape card with its margins, unshrunk

// The game's own features the house ads promote.
struct Creative {
    // Printed on the card's ribbon and reused as the banner's second line.
    const char* tag;
    const char* headline;
    // Used by the card alone; a banner has room for the headline and the tag only.
    const char* body;
    Color tint;
};
constexpr Creative kCreatives[] = {
    {"DAILY GIFT", "A gift every day", "Open the gift on the home screen once a day and pick a card worth up to 15 coins.",
     palette::kPreviewDefault},
    {"EXTRA WORDS", "Every word counts", "Real words that are not on the board fill the bonus bar, and a full bar pays coins.",
     palette::kPreviewValid},
    {"HINTS", "Stuck on a word?", "A bulb shows one letter of the next word; the pick box opens any cell you tap.",
     palette::kButton},
    {"721 LEVELS", "Hundreds of puzzles", "From three easy letters to long wheels of seven: a new crossword in every level.",
     palette::kPreviewAnswer},
};
constexpr int kCreativeCount = static_cast<int>(std::size(kCreatives));

// A small picture of the feature, drawn with shapes.
void Artwork(GameObject& art, int creative) {
    // The cases follow the order of kCreatives, so a reordered or inserted entry needs its picture
    // moved too. The default draws the last entry, index 3.
    switch (creative) {
        case 0:
            for (int i = 0; i < 3; ++i) {
                GameObject& card = Panel(art, "GiftCard", {120, 170}, {-150.f + i * 150.f, 0}, palette::kCard, 18);
                card.transform.SetLocalRotation(i == 1 ? 0.f : (i == 0 ? 8.f : -8.f));
                // Gives 5, 10 and 15, so the highest card agrees with the 15 coins named in the
                // creative's text.
                Label(card, "Amount", std::to_string(5 * (i + 1)), 54, {120, 80}, {0, 15}, palette::kTextDark);
                AddImage(MakeUi(card, "Coin", {40, 40}, {0, -45}), palette::kCoin, engine::Shape::Circle);
            }
            break;
        case 1: {
            const char* words[] = {"TEAR", "RATE", "TARE"};
            for (int i = 0; i < 3; ++i) {
                GameObject& pill = Panel(art, "Word", {200, 60}, {-90.f + i * 40.f, 70.f - i * 70.f},
                                         i == 1 ? palette::kCard : Color::Hex(0xFFFFFF, 0.85f), 30);
                Face(*pill.GetComponent<engine::Image>(), i == 1 ? palette::kCard : Color::Hex(0xEDEDF2));
                Label(pill, "Text", words[i], 34, {200, 60}, {}, palette::kTextDark);
            }
            GameObject& badge = MakeUi(art, "Badge", {90, 90}, {170, 30});
            AddImage(badge, palette::kCoin, engine::Shape::Circle);
            Label(badge, "Plus", "+1", 36, {90, 90}, {}, palette::kTextDark);
            break;
        }
        case 2: {
            for (int i = 0; i < 4; ++i) {
                const bool shown = i == 0;
                GameObject& cell = Panel(art, "Cell", {80, 80}, {-150.f + i * 90.f, -20},
                                         shown ? palette::kCellShown : palette::kCellHidden, 12);
                if (shown) Label(cell, "L", "W", 46, {80, 80}, {}, palette::kCellLetter);
            }
            GameObject& bulb = MakeUi(art, "Bulb", {90, 90}, {160, 60});
            AddImage(bulb, palette::kCoin, engine::Shape::Circle);
            Label(bulb, "Mark", "?", 50, {90, 90}, {}, palette::kTextDark);
            break;
        }
        default: {
            AddImage(MakeUi(art, "Disc", {230, 230}), Color::Hex(0xFFFFFF, 0.25f), engine::Shape::Circle);
            const char* letters = "PLAYS";
            for (int i = 0; i < 5; ++i) {
                // Starts at the top and goes clockwise by a fifth of a turn. For i = 1 the angle
                // is 90 - 72 = 18 degrees, which puts the letter near (76, 25).
                const float a = 3.14159265f / 2 - i * 2 * 3.14159265f / 5;
                GameObject& place = MakeUi(art, "Place", {64, 64}, {80 * std::cos(a), 80 * std::sin(a)});
                AddImage(place, palette::kCard, engine::Shape::Circle);
                Label(place, "Letter", std::string(1, letters[i]), 34, {64, 64}, {}, palette::kTextDark);
            }
            break;
        }
    }
}

// Shows the house ads: one card at a time over everything, counting down;
// the close button appears when an interstitial may be left, and at once on
// a rewarded ad (leaving early forfeits the reward).
class AdCardPresenter : public engine::Component,
                        public engine::SceneInstance<AdCardPresenter>,
                        public platform::AdPresenter {
public:

    void Present(const Showing& showing) override {
        // Passing false drops the old showing's closed callback uncalled. This has to come before
        // the assignment below, because Finish resets showing_.
        if (card_) Finish(false);  // one card at a time
        showing_ = showing;
        remaining_ = showing.seconds;
        watched_ = false;
        Build();
    }

    void ShowBanner(uint64_t bannerId, const platform::BannerView&, int creative) override;
    void RemoveBanner(uint64_t bannerId) override;

    GameObject* card() const { return card_; }

protected:
    void Awake() override {
        // A duplicate that is not the registered instance must not take over the network's
        // presenter.
        if (IsRegisteredInstance()) AdmobAds::House().SetPresenter(this);
    }
    void OnDestroy() override {
        // Clears the network's pointer only if it still names this object, so destroying a
        // duplicate leaves the working presenter in place.
        if (AdmobAds::House().presenter() == this) AdmobAds::House().SetPresenter(nullptr);
    }
    void Update() override {
        if (!card_) return;
        // Compares the window with the one last arranged for, so a resize or rotation moves the
        // parts of the open card without rebuilding it or restarting its countdown.
        if (const UICamera* ui = UICamera::instance;
            ui && (Vec2{ui->virtualWidth, ui->virtualHeight} != arrangedArea_ || ui->landscape != arrangedLandscape_))
            Arrange();
        if (remaining_ > 0) {
            remaining_ -= engine::Time::deltaTime();
            if (remaining_ <= 0) {
                remaining_ = 0;
                // The watched callback runs once, in the frame the countdown reaches zero and
                // while the card is still open; the closed callback follows only when the player
                // leaves.
                if (showing_.rewarded && !watched_) {
                    watched_ = true;
                    if (showing_.watched) showing_.watched();
                }
            }
            // Runs in the final frame of the countdown as well, since that is when the number on
            // the button turns into an X.
            Refresh();
            // Once the time is up the card no longer changes by itself, so no further frames are
            // requested.
            if (remaining_ > 0) engine::Engine::Current().RequestFrame();  // the card counts down
        }
        if (engine::Input::GetKeyDown(engine::Key::Escape) && Closable()) Finish(true);
    }

private:
    // The single rule behind the button, the Escape key and the button's label, so the X appears
    // exactly when closing works.
    bool Closable() const { return showing_.rewarded || remaining_ <= 0; }

    // Creates the parts, many of them without a place or size yet, and records them in parts_.
    // Arrange dereferences those pointers unchecked, so each one must be set before it is called
    // at the end.
    void Build() {
        GameObject& root = gameObject().CreateChild("AdCard");
        card_ = &root;
        root.transform.EnableRect();
        // The parts are measured in layout units, 100 to a world unit, so the 720-wide design
        // spans 7.2 world units.
        root.transform.SetLocalScale(0.01f);
        AddImage(root, Color::Hex(0x0E1430));
        root.AddComponent<engine::ModalLayer>();
        const Creative& c = kCreatives[((showing_.creative % kCreativeCount) + kCreativeCount) % kCreativeCount];
        CardParts& p = parts_;

        p.tagWidth = showing_.rewarded ? 210.f : 90.f;
        p.tag = &Panel(root, "AdTag", {p.tagWidth, 48}, {}, Color::Hex(0xFFFFFF, 0.14f), 24);
        Face(*p.tag->GetComponent<engine::Image>(), kAdFaceSolid);
        Label(*p.tag, "AdTagText", showing_.rewarded ? "REWARDED AD" : "AD", 22, {p.tagWidth, 48}, {});
        // The button exists from the start because it also displays the seconds left; the handler
        // therefore has to ignore presses on an interstitial that is still counting.
        p.close = &MakeButton(root, "AdCloseButton", "", {84, 84}, {}, Color::Hex(0xFFFFFF, 0.16f), [this] {
            if (Closable()) Finish(true);
        });
        Face(*p.close->GetComponent<engine::Image>(), kAdFaceSolid);
        closeLabel_ = p.close->GetComponentInChildren<engine::Text>();
        if (closeLabel_) closeLabel_->fontSize = 36;

        p.panel = &Panel(root, "AdPanel", {}, {}, palette::kCard, 44);
        p.art = &Panel(*p.panel, "AdArt", {}, {}, c.tint, 44);
        // Square corners where the picture meets the text.
        p.artFoot = &MakeUi(*p.art, "AdArtFoot", {});
        AddImage(*p.artFoot, c.tint);
        Artwork(MakeUi(*p.art, "Picture", {520, 300}, {0, 0}), showing_.creative % kCreativeCount);
        p.ribbon = &Panel(*p.panel, "AdRibbon", {260, 56}, {}, palette::kButtonDark, 28);
        Face(*p.ribbon->GetComponent<engine::Image>(), palette::Solid(palette::kButtonDark));
        Label(*p.ribbon, "AdFeature", c.tag, 26, {260, 56}, {});
        p.headline = &Label(*p.panel, "AdHeadline", c.headline, 48, {560, 70}, {}, palette::kTextDark);
        p.body = &Label(*p.panel, "AdBody", WrapText(c.body, 30, 520), 30, {540, 150}, {}, palette::kTextMuted);
        p.brand = &MakeUi(*p.panel, "AdBrand", {400, 60});
        AddImage(MakeUi(*p.brand, "BrandDisc", {46, 46}, {-125, 0}), palette::kCellShown, engine::Shape::Circle);
        Label(*p.brand, "BrandName", "WORD WHEEL", 34, {220, 60}, {25, 0}, palette::kTextDark);

        // The countdown: a bar across the foot of the card and a line under it.
        p.bar = &Panel(root, "AdProgress", {}, {}, Color::Hex(0xFFFFFF, 0.18f), 8);
        p.fill = &MakeUi(*p.bar, "AdProgressFill", {});
        progress_ = &AddImage(*p.fill, palette::kCellShown, engine::Shape::RoundedRect, 8);
        progress_->fillMethod = engine::FillMethod::Horizontal;
        p.status = &Label(root, "AdStatus", "", 30, {640, 60}, {});
        status_ = p.status->GetComponent<engine::Text>();
        SetOrder(root, kAdOrder);
        // Placing and filling in the texts here completes the card at once, without waiting for
        // the next Update.
        Arrange();
        Refresh();
    }

    // Lays the card out for the window: in portrait a tall card (the
    // picture over the text) in the 720-wide design area; in landscape a
    // wide one, the picture beside the text, made for a 1160-wide window
    // and shrunk with a narrower one. Again whenever the window changes.
    void Arrange() {
        const UICamera* ui = UICamera::instance;
        // Without a UI camera the card falls back to the portrait design size.
        const Vec2 area = ui ? Vec2{ui->virtualWidth, ui->virtualHeight} : Vec2{720, 1280};
        const bool landscape = ui && ui->landscape;
        // Recorded for the fallback too, so Update notices when a camera with a different area
        // turns up later.
        arrangedArea_ = area;
        arrangedLandscape_ = landscape;
        CardParts& p = parts_;
        card_->transform.SetSize(area);
        auto put = [](GameObject* o, Vec2 at, Vec2 size) {
            o->transform.anchoredPosition = at;
            o->transform.SetSize(size);
        };
        // For parts whose size was fixed in Build and is the same in both layouts.
        auto move = [](GameObject* o, Vec2 at) { o->transform.anchoredPosition = at; };

        if (!landscape) {
            // The design area within the window: 720 wide, centred.
            const float top = std::min(area.y, 1280.f) / 2;
            // In a window 1560 high top is capped at 640, so the tag sits at y 580 inside the
            // design area. Adding half of tagWidth keeps its left edge at -330 for both the short
            // and the long tag.
            move(p.tag, {-360 + 30 + p.tagWidth / 2, top - 60});
            move(p.close, {360 - 70, top - 60});
            put(p.panel, {0, 10}, {600, 820});
            // Positions from here to the brand are relative to the panel. The picture spans y 50
            // to 410, flush with the top of the 820-high panel, and the ribbon at y 50 straddles
            // its lower edge.
            put(p.art, {0, 230}, {600, 360});
            put(p.artFoot, {0, -150}, {600, 60});
            move(p.ribbon, {0, 50});
            move(p.headline, {0, -30});
            move(p.body, {0, -140});
            move(p.brand, {0, -300});
            put(p.bar, {0, -450}, {600, 16});
            put(p.fill, {}, {600, 16});
            move(p.status, {0, -500});
            // Undoes the shrinking an earlier landscape arrangement may have left. These five are
            // the parts scaled there directly; the panel's children inherit its scale and need no
            // reset.
            for (GameObject* o : {p.tag, p.close, p.panel, p.bar, p.status}) o->transform.SetLocalScale(1);
            return;
        }

        // The panel is 1040 x 440: the picture on its left 480, the text
        // centred on the rest; the tag and the close button stand over its
        // corners, the countdown under it.
        const float s = std::min(1.f, area.x / kLandscapeCardWidth);
        const float top = std::min(area.y, kLandscapeHeight) / 2;
        // Scales the offset along with the part, so the gaps between the separately placed parts
        // shrink in the same proportion as the parts.
        auto place = [s](GameObject* o, Vec2 at) {
            o->transform.anchoredPosition = at * s;
            o->transform.SetLocalScale(s);
        };
        // The division by s cancels the multiplication in place: the tag's centre ends up 60 * s
        // below top, which is 54 at a scale of 0.9. Without it the tag would drift away from the
        // top edge as the card shrinks.
        place(p.tag, {-550 + p.tagWidth / 2, top / s - 60});
        place(p.close, {550 - 42, top / s - 60});
        place(p.panel, {0, 10});
        p.panel->transform.SetSize({1040, 440});
        // The picture spans x -520 to -40 of the panel, whose left edge is at -520. That leaves
        // -40 to 520 for the text, hence the centre at 240 used below. The foot now squares the
        // picture's right side instead of its bottom.
        put(p.art, {-280, 0}, {480, 440});
        put(p.artFoot, {210, 0}, {60, 440});
        move(p.ribbon, {240, 150});
        move(p.headline, {240, 75});
        move(p.body, {240, -45});
        move(p.brand, {240, -165});
        place(p.bar, {0, -245});
        p.bar->transform.SetSize({1040, 16});
        put(p.fill, {}, {1040, 16});
        place(p.status, {0, -295});
    }

    void Refresh() {
        // Rounding up makes 4.2 seconds read as 5 and keeps a 1 on display until the time is
        // really over.
        const int left = static_cast<int>(std::ceil(remaining_));
        // The lower bound prevents a division by zero for a showing of no length.
        const float total = std::max(0.001f, showing_.seconds);
        if (progress_) progress_->fillAmount = std::clamp(1 - remaining_ / total, 0.f, 1.f);
        if (closeLabel_) closeLabel_->text = Closable() ? "X" : std::to_string(left);
        if (!status_) return;
        if (showing_.rewarded)
            status_->text = watched_ ? "Reward earned! Close the ad to collect it."
                                     : "Watch to the end for your reward: " + std::to_string(left) + " s";
        else
            status_->text = remaining_ > 0 ? "You can close the ad in " + std::to_string(left) + " s"
                                           : "Tap X to go back to the game";
    }

    // Ends the current showing; notify decides whether its closed callback is called. The cached
    // pointers are cleared because the objects they name go with the card.
    void Finish(bool notify) {
        if (card_) engine::Engine::Current().Destroy(*card_);
        card_ = nullptr;
        progress_ = nullptr;
        status_ = nullptr;
        closeLabel_ = nullptr;
        // The callback is moved out and the state reset before the call, so a callback that
        // presents the next ad at once does not have its new showing wiped afterwards.
        auto closed = std::move(showing_.closed);
        showing_ = {};
        if (notify && closed) closed();
    }

    // The parts Arrange places.
    struct CardParts {
        GameObject *tag, *close, *panel, *art, *artFoot, *ribbon, *headline, *body, *brand, *bar, *fill, *status;
        float tagWidth;
    };

    Showing showing_;
    // Not cleared by Finish, so the pointers are stale while no card is open. Arrange is their
    // only reader after Build, and Update calls it only with a card.
    CardParts parts_{};
    Vec2 arrangedArea_;
    bool arrangedLandscape_ = false;
    float remaining_ = 0;
    bool watched_ = false;
    GameObject* card_ = nullptr;
    engine::Image* progress_ = nullptr;
    engine::Text* status_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
};

// The strip a banner shows in; one per game scene.
class AdBannerSlot : public engine::Component, public engine::SceneInstance<AdBannerSlot> {
public:
    GameObject* content = nullptr;
    // The banner now in the slot, or 0 after Clear; RemoveBanner compares against it.
    uint64_t bannerId = 0;

    void Fill(uint64_t id, int creative) {
        // Comes first because Clear also resets bannerId, which would otherwise erase the new id.
        Clear();
        bannerId = id;
        if (!content) return;
        // The remainder of a negative number is negative in C++, so -1 % 4 gives -1; adding 4 and
        // reducing again gives 3, a valid index.
        const Creative& c = kCreatives[((creative % kCreativeCount) + kCreativeCount) % kCreativeCount];
        GameObject& ad = MakeUi(*content, "BannerAd", {700, 96});
        AddImage(ad, palette::kCard, engine::Shape::RoundedRect, 16);
        GameObject& icon = MakeUi(ad, "BannerIcon", {72, 72}, {-300, 0});
        AddImage(icon, c.tint, engine::Shape::RoundedRect, 16);
        Label(icon, "BannerTag", "AD", 22, {72, 72}, {});
        GameObject& line = Label(ad, "BannerText", c.headline, 32, {420, 44}, {-30, 18}, palette::kTextDark);
        line.GetComponent<engine::Text>()->align = engine::TextAlign::Left;
        GameObject& body = Label(ad, "BannerBody", c.tag, 22, {420, 30}, {-30, -22}, palette::kTextMuted);
        body.GetComponent<engine::Text>()->align = engine::TextAlign::Left;
        Face(*Panel(ad, "BannerCta", {120, 56}, {270, 0}, c.tint, 28).GetComponent<engine::Image>());
        // Looks the panel up by name because the line above passes it straight to Face without
        // keeping a reference.
        Label(*ad.FindChild("BannerCta"), "BannerCtaText", "OPEN", 26, {120, 56}, {});
        // One above the strip's background, which would otherwise share its order.
        SetOrder(ad, kBannerOrder + 1);
    }

    void Clear() {
        bannerId = 0;
        if (!content) return;
        for (const auto& child : content->children()) engine::Engine::Current().Destroy(*child);
    }
};

void AdCardPresenter::ShowBanner(uint64_t bannerId, const platform::BannerView&, int creative) {
    // A banner shown while no slot exists is dropped, not kept for a slot created later.
    if (AdBannerSlot::instance) AdBannerSlot::instance->Fill(bannerId, creative);
}

void AdCardPresenter::RemoveBanner(uint64_t bannerId) {
    // The id check lets a late removal of an earlier banner leave its replacement on screen.
    if (AdBannerSlot::instance && AdBannerSlot::instance->bannerId == bannerId) AdBannerSlot::instance->Clear();
}

}  // namespace

void BuildAdServices(GameObject& root) {
    root.AddComponent<AdmobAds>();
    root.AddComponent<AdmobController>();
    root.AddComponent<AdCardPresenter>();
}

void BuildBannerStrip(GameObject& canvas) {
    // Hangs below the design area, full width past the window's edges.
    GameObject& strip = MakeUi(canvas, "BannerStrip", {4000, kBannerStripHeight});
    // The anchor is the middle of the canvas's bottom edge and the pivot the middle of the strip's
    // own top edge. Together they make the two edges meet, so the strip takes no height from the
    // canvas.
    strip.transform.anchorMin = strip.transform.anchorMax = {0.5f, 0};
    strip.transform.pivot = {0.5f, 1};
    AddImage(strip, Color::Hex(0x0E1430)).order = kBannerOrder;
    GameObject& content = MakeUi(strip, "BannerContent", {720, kBannerStripHeight});
    // The slot receives the inner object, not the strip, so clearing a banner leaves the dark
    // background standing.
    strip.AddComponent<AdBannerSlot>().content = &content;
}

}  // namespace scenes
