// The settings for sight and motion: the settings dialog switches and keeps
// each; larger text grows the letters and the dialogs' texts within their
// boxes; high contrast leaves no see-through face behind a text and
// outlines the buttons; reduce motion stops the shakes, pops, flights and
// the press of a button.
// And the cues that are not colour alone: a hinted letter and a wrong word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

#include "engine/Animator.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "engine/soft/SoftRenderer.h"
#include "engine/soft/TrueTypeFonts.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/Prefs.h"
#include "game/rewards/DailyStreak.h"
#include "game/words/CalendarDate.h"
#include "game/wheel/Pan.h"
#include "game/wheel/TextPreview.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "ui/CalendarDialog.h"
#include "ui/DialogController.h"

using namespace engine;
using scenes::Look;

namespace {

// Every dialog the game has.
std::vector<std::string> Dialogs() { return scenes::GameDialogs().Names(); }

class SightAndMotion : public ::testing::Test {
protected:
    void Boot(int scene, const Look& look = {}, int level = 3) {
        Look::Store(look);
        Prefs::SetCurrentLevel(level);
        Prefs::SetUnlockedLevel(level);
        driver.Boot(scene);
        driver.Advance(1);
    }
    void Open(const char* name) {
        const DialogRegistry::Entry* entry = DialogController::instance->baseDialogs.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        DialogController::instance->ShowDialog(entry->type, DialogShow::REPLACE_CURRENT);
        driver.Advance(1);
    }
    Text& TextOf(const char* name) {
        return *driver.engine().FindIncludingInactive(name)->GetComponentInChildren<Text>(true);
    }

    // Drags across the places of the word and lets go.
    void Spell(const std::string& word) {
        const auto places = testsupport::PlacesSpelling(TextPreview::instance->word, word);
        ASSERT_TRUE(places) << word;
        std::vector<Vec3> path;
        for (size_t p : *places) path.push_back(Pan::instance->PlacePositions()[p]);
        driver.DragWorld(path, 3);
    }
    // A word of the level that is not on the board.
    std::string ExtraWord() {
        for (std::string word : WordRegion::instance->validWords) {
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            bool answer = false;
            for (const LineWord* line : WordRegion::instance->lines) answer = answer || line->answer == word;
            if (!answer && testsupport::PlacesSpelling(TextPreview::instance->word, word)) return word;
        }
        ADD_FAILURE() << "no extra word";
        return {};
    }
    // Two letters of the wheel that make no word of the level.
    std::string NoWord() {
        const std::string wheel = TextPreview::instance->word;
        for (size_t i = 0; i < wheel.size(); ++i)
            for (size_t j = 0; j < wheel.size(); ++j) {
                if (i == j) continue;
                std::string word{wheel[i], wheel[j]}, lower = word;
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                bool known = std::find(WordRegion::instance->validWords.begin(), WordRegion::instance->validWords.end(),
                                       lower) != WordRegion::instance->validWords.end();
                for (const LineWord* line : WordRegion::instance->lines) known = known || line->answer == word;
                if (!known) return word;
            }
        ADD_FAILURE() << "every pair of " << wheel << " is a word";
        return {};
    }

    TestDriver driver{scenes::RegisterAll, 450, 800};
};

}  // namespace

TEST_F(SightAndMotion, TheSettingsDialogSwitchesEachSettingAndKeepsIt) {
    struct Case {
        const char* button;
        const char* key;
        const char* label;
    };
    for (const Case c : {Case{"ToggleLargerText", "larger_text", "LARGER TEXT"},
                         Case{"ToggleHighContrast", "high_contrast", "HIGH CONTRAST"},
                         Case{"ToggleReduceMotion", "reduce_motion", "REDUCE MOTION"}}) {
        SCOPED_TRACE(c.button);
        Boot(scenes::kHome);
        Open("Settings");
        EXPECT_EQ(TextOf(c.button).text, std::string(c.label) + " OFF");
        ASSERT_TRUE(driver.Click(c.button));
        driver.Frame();
        EXPECT_EQ(Preferences().GetInt(c.key, 0), 1);
        EXPECT_EQ(TextOf(c.button).text, std::string(c.label) + " ON");
        ASSERT_TRUE(driver.Click(c.button));
        EXPECT_FALSE(Preferences().HasKey(c.key));
        EXPECT_EQ(TextOf(c.button).text, std::string(c.label) + " OFF");
    }
}

// The board's, wheel's and preview's letters grow by a quarter, switched on
// in the settings while the level is up; every dialog's texts, and the
// level-complete card's, grow as far as their boxes hold them: no line that
// grew is wider than its box.
TEST_F(SightAndMotion, LargerTextGrowsTheLettersAndTheDialogsTextsWithinTheirBoxes) {
    Boot(scenes::kGame);
    Text& wheel = *Pan::instance->letterTexts[0]->GetComponentInChildren<Text>();
    Text& cell = *WordRegion::instance->lines[0]->cells[0]->letterText->GetComponentInChildren<Text>(true);
    Text& preview = *TextPreview::instance->text;
    const float sizes[] = {wheel.fontSize, cell.fontSize, preview.fontSize};
    Look look;
    look.largerText = true;
    Look::Store(look);
    driver.Frame();
    EXPECT_FLOAT_EQ(wheel.fontSize, sizes[0] * Look::kLargerText);
    EXPECT_FLOAT_EQ(cell.fontSize, sizes[1] * Look::kLargerText);
    EXPECT_FLOAT_EQ(preview.fontSize, sizes[2] * Look::kLargerText);

    FontMetrics& metrics = driver.engine().fontMetrics();
    // The texts that grew from the plain sizes, each line within its box.
    auto grownWithin = [&metrics](const std::vector<Text*>& texts, const std::vector<float>& plain) {
        std::vector<std::string> grown;
        EXPECT_EQ(texts.size(), plain.size());
        for (size_t i = 0; i < texts.size() && i < plain.size(); ++i) {
            if (texts[i]->fontSize <= plain[i]) continue;
            grown.push_back(texts[i]->gameObject().name());
            std::istringstream lines(texts[i]->text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_LE(metrics.TextWidth(line, texts[i]->fontSize, texts[i]->bold),
                          texts[i]->transform().size().x + 0.5f)
                    << line;
        }
        return grown;
    };
    auto fontSizes = [](const std::vector<Text*>& texts) {
        std::vector<float> out;
        for (const Text* text : texts) out.push_back(text->fontSize);
        return out;
    };
    auto dialogTexts = [] {
        std::vector<Text*> texts;
        DialogController::instance->current->gameObject().GetComponentsInChildren(texts);
        return texts;
    };
    for (const std::string& dialog : Dialogs()) {
        const char* name = dialog.c_str();
        SCOPED_TRACE(name);
        look.largerText = false;
        Look::Store(look);
        Open(name);
        const std::vector<float> plain = fontSizes(dialogTexts());
        look.largerText = true;
        Look::Store(look);
        Open(name);
        EXPECT_FALSE(grownWithin(dialogTexts(), plain).empty());
    }

    // And the level-complete card's texts, as a dialog's.
    auto cardTexts = [&](bool larger) {
        look.largerText = larger;
        Boot(scenes::kGame, look);
        for (const LineWord* line : std::vector<LineWord*>(WordRegion::instance->lines))
            if (!line->IsShown()) Spell(line->answer), driver.Advance(0.3f);
        driver.Advance(1.5f);
        std::vector<Text*> texts;
        if (GameObject* card = driver.Find("WinPanel")) card->GetComponentsInChildren(texts);
        return texts;
    };
    const std::vector<float> plain = fontSizes(cardTexts(false));
    const std::vector<std::string> grown = grownWithin(cardTexts(true), plain);
    for (const char* name : {"WinHeading", "WinTitle", "WinMessage", "NextLabel"})
        EXPECT_TRUE(std::find(grown.begin(), grown.end(), name) != grown.end()) << name;
}

// Drawn with the shipped fonts, as the window draws it, the extra words'
// reward line keeps its coin as far from its text in larger text as in the
// plain look: a text drawn at a whole pixel size comes out a little wider or
// narrower than measured, and that must not eat into the gap.
TEST(SightAndMotionPixels, TheRewardCoinKeepsItsGapToTheTextInLargerText) {
    struct Fonts final : SoftPlatform {
        Fonts(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
        Buffer Acquire() override { return {pixels.data(), width, height, width, false}; }
        void Present(const std::vector<IntRect>&) override {}
        bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) override {
            return fonts.RenderText(text, px, bold, align, out);
        }
        FaceMetrics Metrics(int px, bool bold) override { return fonts.Metrics(px, bold); }
        bool LoadPicture(const std::string&, ArgbImage&) override { return false; }
        bool WritePng(const std::filesystem::path&, const uint32_t*, int, int, int) override { return false; }
        const std::filesystem::path dir = std::filesystem::path(WORDGAME_SOURCE_DIR) / "assets" / "fonts";
        TrueTypeFonts fonts{dir / "Quicksand-Bold.ttf", dir / "Quicksand-Medium.ttf"};
        int width, height;
        std::vector<uint32_t> pixels;
    };
    // The pixels between the text's last ink and the coin, along the coin's rows.
    auto gap = [](int w, int h, bool larger) {
        Look look;
        look.largerText = larger;
        TestDriver driver(scenes::RegisterAll, w, h);
        Fonts platform(w, h);
        SoftRenderer renderer(platform);
        driver.engine().SetRenderer(&renderer);
        driver.engine().SetFontMetrics(&platform.fonts);
        Look::Store(look);
        Prefs::SetCurrentLevel(3);
        Prefs::SetUnlockedLevel(3);
        driver.Boot(scenes::kGame);
        driver.Advance(1);
        DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
        driver.Advance(1);
        const GameObject* coin = driver.Find("Reward")->FindChild("Coin");
        const Rect r = coin->transform.rect();
        const Vec2 a = driver.ToScreen(coin->transform.TransformPoint(Vec3(Vec2{r.x, r.y})));
        const Vec2 b = driver.ToScreen(coin->transform.TransformPoint(Vec3(Vec2{r.xMax(), r.yMax()})));
        const int top = static_cast<int>(std::min(a.y, b.y)) + 2, bottom = static_cast<int>(std::max(a.y, b.y)) - 2;
        const int middle = static_cast<int>((a.x + b.x) / 2);
        int textRight = -1, coinLeft = w;
        for (int y = top; y <= bottom; ++y)
            for (int x = middle; x > middle - w / 2 && x >= 0; --x) {
                const uint32_t p = platform.pixels[static_cast<size_t>(y * w + x)];
                const int red = static_cast<int>((p >> 16) & 0xFF), green = static_cast<int>((p >> 8) & 0xFF),
                          blue = static_cast<int>(p & 0xFF);
                if (red - blue > 60) coinLeft = std::min(coinLeft, x);       // the coin, or its soft edge
                else if (red + green + blue < 690) {                          // grey ink on the white card
                    textRight = std::max(textRight, x);
                    break;
                }
            }
        EXPECT_GE(textRight, 0) << w << "x" << h;
        return coinLeft - textRight - 1;
    };
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{1280, 720}}) {
        const int plain = gap(w, h, false), larger = gap(w, h, true);
        EXPECT_GE(plain, 3) << w << "x" << h;
        EXPECT_NEAR(larger, plain, 1) << w << "x" << h;
    }
}

// No text of any scene or dialog lies on a see-through face, and every
// button but the board's cells has an outline.
TEST_F(SightAndMotion, HighContrastLeavesNoSeeThroughFaceBehindATextAndOutlinesTheButtons) {
    Look look;
    look.highContrast = true;
    auto check = [this](const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<Text*> texts;
        for (const auto& root : driver.engine().roots()) root->GetComponentsInChildren(texts);
        for (const Text* text : texts) {
            if (text->text.empty()) continue;
            for (const GameObject* o = &text->gameObject(); o; o = o->parent())
                if (const auto* face = o->GetComponent<Image>(); face && face->color.a > 0 && face->enabled()) {
                    EXPECT_FLOAT_EQ(face->color.a, 1.f) << text->text << " on " << o->name();
                    break;
                }
        }
        std::vector<Button*> buttons;
        for (const auto& root : driver.engine().roots()) root->GetComponentsInChildren(buttons);
        for (const Button* button : buttons) {
            const auto* face = button->gameObject().GetComponent<Image>();
            if (face && face->color.a > 0.5f && !button->gameObject().GetComponent<Cell>()) {
                EXPECT_GT(face->border, 0.f) << button->gameObject().name();
            }
        }
    };
    Boot(scenes::kHome, look);
    check("home");
    Boot(scenes::kMap, look);
    check("map");
    Boot(scenes::kGame, look);
    check("game");
    for (const std::string& dialog : Dialogs()) {
        const char* name = dialog.c_str();
        Open(name);
        check(name);
    }
}

TEST_F(SightAndMotion, ReduceMotionStopsShakesPopsAndFlights) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "plain");
        Look look;
        look.reduceMotion = reduce;
        Boot(scenes::kGame, look, reduce ? 4 : 10);  // each a level with an extra word not found yet

        // A wrong word does not shake the preview.
        Spell(NoWord());
        GameObject& content = *driver.Find("WordPreview")->GetChild(0);
        float swing = 0;
        for (int i = 0; i < 20; ++i, driver.Frame()) swing = std::max(swing, std::abs(content.transform.anchoredPosition.x));
        EXPECT_EQ(swing > 0, !reduce);

        // An extra word's letters do not fly to its button: a message says it.
        Spell(ExtraWord());
        driver.Frame(3);
        EXPECT_EQ(driver.Find("FlyLetter") != nullptr, !reduce);
        EXPECT_EQ(driver.Find("ExtraWordMessage") != nullptr, reduce);
        driver.Advance(1);

        // A shuffle puts the letters in their new places at once.
        ASSERT_TRUE(driver.Click("ShuffleButton"));
        driver.Frame();
        bool placed = true;
        for (size_t i = 0; i < Pan::instance->letterTexts.size(); ++i) {
            const Vec3 at = Pan::instance->letterTexts[i]->transform.localPosition();
            const auto& order = Pan::instance->indexes;  // the letter of each place
            const size_t k = static_cast<size_t>(std::find(order.begin(), order.end(), static_cast<int32_t>(i)) - order.begin());
            const Vec3 place = Pan::instance->letterLocalPositions[k];
            placed = placed && std::abs(at.x - place.x) < 1e-3f && std::abs(at.y - place.y) < 1e-3f;
        }
        EXPECT_EQ(placed, reduce);

        // The hint button does not shrink while held, and the letter it
        // reveals is there at full size at once.
        GameObject& hint = *driver.Find("HintButton");
        const float rest = hint.transform.localScale().x;
        driver.PressWorld(hint.transform.position());
        driver.Frame();
        EXPECT_EQ(hint.transform.localScale().x < rest, !reduce);
        driver.Release();
        driver.Frame(2);
        EXPECT_FLOAT_EQ(hint.transform.localScale().x, rest);
        bool full = true;
        for (const LineWord* line : WordRegion::instance->lines)
            for (const Cell* cell : line->cells)
                if (cell->IsShown() && cell->letterText->activeInHierarchy())
                    full = full && std::abs(cell->letterText->transform.localScale().x - 1) < 1e-3f;
        EXPECT_EQ(full, reduce);

        // A dialog fades in within the longest fade and does not pop.
        DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
        GameObject& dialog = DialogController::instance->current->gameObject();
        bool popped = false;
        for (int i = 0; i < 10; ++i, driver.Frame())
            popped = popped || std::abs(dialog.FindChild("Card")->transform.localScale().x - 1) > 1e-3f;
        EXPECT_EQ(popped, !reduce);
        EXPECT_EQ(dialog.GetComponent<Animator>()->ClipLength("Opening") <= Look::kLongestFade, reduce);
        DialogController::instance->CloseCurrentDialog();
        driver.Advance(1);
    }
}

// A letter that a hint opened has a dot and a lighter face until a word
// through it is found; a wrong word is struck through.
TEST_F(SightAndMotion, AHintedLetterAndAWrongWordAreToldByMoreThanColour) {
    Boot(scenes::kGame);
    ASSERT_TRUE(driver.Click("HintButton"));
    driver.Advance(1);
    const LineWord& line = *WordRegion::instance->lines[0];
    const Cell& hinted = line.cells[0]->MainCell();
    ASSERT_TRUE(hinted.IsShown());
    GameObject& face = *hinted.letterText->GetChild(0);
    EXPECT_TRUE(face.FindChild("HintMark")->activeSelf());
    const Color hintedFace = face.GetComponent<Image>()->color;

    Spell(line.answer);
    driver.Advance(1);
    EXPECT_FALSE(face.FindChild("HintMark")->activeSelf());
    EXPECT_FALSE(face.GetComponent<Image>()->color == hintedFace);

    Spell(NoWord());
    EXPECT_TRUE(driver.engine().FindIncludingInactive("WrongMark")->activeInHierarchy());
    Spell(line.answer);
    EXPECT_FALSE(driver.engine().FindIncludingInactive("WrongMark")->activeSelf());
}

// The shop's open tab has a bar under it; on the calendar a solved day, a
// day to come, today and a past day differ by more than their colours.
TEST_F(SightAndMotion, TheOpenTabAndTheCalendarsDaysAreToldByMoreThanColour) {
    Boot(scenes::kHome);
    Open("Shop");
    auto marked = [this](const char* tab) {
        const GameObject* mark = driver.engine().FindIncludingInactive((std::string(tab) + "Mark").c_str());
        return mark && mark->activeInHierarchy();
    };
    EXPECT_TRUE(marked("CoinsTab"));
    EXPECT_FALSE(marked("FreeCoinsTab"));
    ASSERT_TRUE(driver.Click("FreeCoinsTab"));
    EXPECT_FALSE(marked("CoinsTab"));
    EXPECT_TRUE(marked("FreeCoinsTab"));

    const words::CalendarDate today{2025, 6, 15};
    WallClock::SetOverride(static_cast<double>(today.DayNumber()) * 86400 + 43200);
    for (int back : {1, 3}) DailyStreak::RecordSolved(today.DayNumber() - back);
    Open("Calendar");
    auto* calendar = dynamic_cast<CalendarDialog*>(DialogController::instance->current);
    ASSERT_NE(calendar, nullptr);
    // What tells a day's state apart but the colour of its number.
    struct Shown {
        Color color;
        bool bold, mark, ring;
        std::string number;
    };
    std::vector<Shown> days;
    for (const CalendarDialog::Day& day : calendar->days) {
        if (!day.root->activeSelf()) continue;
        const Image* disc = day.solved->GetComponent<Image>();
        const bool mark = day.solved->activeSelf();
        if (mark) {
            EXPECT_GT(disc->border, 0.f) << "the mark of " << day.number->text << " has no edge";
        }
        days.push_back({day.number->color, day.number->bold, mark, day.today->activeSelf(), day.number->text});
    }
    ASSERT_EQ(days.size(), 30u);
    std::vector<Color> colours;
    for (size_t i = 0; i < days.size(); ++i) {
        const Shown& a = days[i];
        if (std::find(colours.begin(), colours.end(), a.color) == colours.end()) colours.push_back(a.color);
        for (size_t j = i + 1; j < days.size(); ++j) {
            const Shown& b = days[j];
            EXPECT_FALSE(!(a.color == b.color) && a.bold == b.bold && a.mark == b.mark && a.ring == b.ring)
                << "June " << a.number << " and " << b.number << " differ only by colour";
        }
    }
    EXPECT_GE(colours.size(), 3u);  // past, solved and to come
}
