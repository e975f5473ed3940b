/*
 * Lays out the letters of one word on a circle and keeps the permutation that says which letter
 * sits where. Awake picks the key under which the order is stored, so it has to run before Load
 * reads it. Load computes the places, creates the letter objects, and takes the stored order or
 * draws and stores a new one. Shuffle draws another order, stores it and moves the existing
 * objects. Both go through GetPanWord, which keeps the preview's word in step with the places,
 * while the drag input shares the list of world positions.
 */
#include "game/wheel/Pan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/Prefs.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/TextPreview.h"
#include "game/flow/TutorialSteps.h"
#include "kit/Sound.h"
#include "kit/Timer.h"

namespace {

constexpr float kFirstPlaceDegrees = 90;  // place 0 straight above the centre
constexpr float kPi = 3.1415927f;
const std::vector<int32_t> kTutorialOrder = {0, 2, 1};

// Right size, in range and no repeats together mean each index occurs exactly once. For count 3,
// {0, 2, 1} passes, while {0, 2, 2} and {0, 1} fail.
bool IsPermutation(const std::vector<int32_t>& order, int32_t count) {
    if (order.size() != static_cast<size_t>(count)) return false;
    std::vector<bool> seen(order.size(), false);
    for (int32_t i : order) {
        if (i < 0 || i >= count || seen[static_cast<size_t>(i)]) return false;
        seen[static_cast<size_t>(i)] = true;
    }
    return true;
}

}  // namespace

void Pan::Awake() {
    const auto& dailyDate = GameState::Current().daily;
    daily = dailyDate.has_value();
    level = daily ? static_cast<int32_t>(dailyDate->DayNumber()) : Prefs::CurrentLevel();
}

std::vector<int32_t> Pan::StoredOrder() const {
    return daily ? Prefs::GetDailyPanWordIndexes() : Prefs::GetPanWordIndexes(level);
}

void Pan::StoreOrder() const {
    if (daily) Prefs::SetDailyPanWordIndexes(indexes);
    else Prefs::SetPanWordIndexes(level, indexes);
}

void Pan::ShuffleList(std::vector<int32_t>& list, engine::Random& random) {
    // An element may be swapped with itself, so the result can equal the input. Lists of zero or
    // one element are left alone.
    for (size_t m = list.size(); m >= 2; --m) {
        const auto k = static_cast<size_t>(random.Range(0, static_cast<int>(m)));
        std::swap(list[k], list[m - 1]);
    }
}

std::vector<int32_t> Pan::SeededOrder(int32_t level, int32_t count) {
    std::vector<int32_t> order(static_cast<size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    // The cast through uint32_t stops a negative level from being sign-extended: -1 seeds with
    // 4294967295. The same level and count start from the same seed and list.
    engine::Random random(static_cast<uint64_t>(static_cast<uint32_t>(level)));
    ShuffleList(order, random);
    return order;
}

void Pan::Load(const GameLevel& levelRecord) {
    gameLevel = levelRecord;
    gameLevel.word = std::string(engine::utf8::Trim(levelRecord.word));
    wordLetters_ = engine::utf8::Letters(gameLevel.word);
    numLetters = static_cast<int32_t>(wordLetters_.size());
    const int32_t n = numLetters;

    // The clamp covers both ends: with five settings, seven letters use entry 4, and an empty word
    // uses entry 0.
    if (!panSettings.empty())
        panSetting = panSettings[static_cast<size_t>(std::clamp(n - 1, 0, static_cast<int32_t>(panSettings.size()) - 1))];
    // The factor multiplies the present size, so a second Load would scale the image again.
    if (imageTr) imageTr->transform.SetSize(imageTr->transform.size() * panSetting.scale);

    letterLocalPositions.clear();
    // Angles grow counter-clockwise from the top: four letters stand at 90, 180, 270 and 360
    // degrees, which is top, left, bottom, right. An empty word skips the division by zero.
    const float step = n > 0 ? 360.0f / static_cast<float>(n) : 0;
    float angle = kFirstPlaceDegrees;
    for (int32_t k = 0; k < n; ++k, angle += step) {
        const float radians = angle * kPi / 180;
        letterLocalPositions.push_back(engine::Vec3(std::cos(radians), std::sin(radians), 0) * panSetting.letterRadius);
    }
    RefreshPlacePositions();
    // The pointer is shared, not the contents copied, so a later RefreshPlacePositions reaches the
    // drag input without another handover.
    if (LineDrawer::instance) LineDrawer::instance->letterPositions = letterPositions;

    engine::Engine& engine = engine::Engine::Current();
    const engine::Engine::Template letterTemplate = ObjectTemplates::instance ? ObjectTemplates::instance->letter : nullptr;
    letterTexts.clear();
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject& letter = engine.Instantiate(letterTemplate, centerPoint, "Letter");
        letter.transform.SetLocalScale(panSetting.letterScale);
        letter.transform.SetLocalRotation(0);
        if (auto* label = letter.GetComponentInChildren<engine::Text>(true))
            label->text = engine::utf8::ToUpper(wordLetters_[static_cast<size_t>(i)]);
        letterTexts.push_back(&letter);
    }

    indexes = StoredOrder();
    // The order indexes wordLetters_ and the places below, so one that does not fit the word must
    // be replaced before use. An empty one is replaced without a log line.
    if (!IsPermutation(indexes, n)) {
        if (!indexes.empty())
            engine::Log::Info("The stored letter order of level " + std::to_string(level) +
                              " does not fit its " + std::to_string(n) + " letters; a new one is drawn");
        // The tutorial too: its seeded order is not the fixed one its
        // shuffle step gives, so the shuffle the player is asked to try
        // visibly moves two letters.
        indexes = SeededOrder(level, n);
        StoreOrder();
    }

    GetPanWord();
    Timer::Schedule(*this, 0, [this] { PlaceLetters(); });
}

void Pan::RefreshPlacePositions() {
    // Refilled in place: a new vector here would leave the drag input holding the old positions.
    letterPositions->clear();
    for (const engine::Vec3& local : letterLocalPositions)
        letterPositions->push_back(centerPoint ? centerPoint->transform.TransformPoint(local) : local);
}

// The inverse of indexes: with {2, 0, 1}, letter 0 is in place 1. A letter that is absent would
// give indexes.size(), which is no valid place, so callers rely on indexes being a permutation.
int32_t Pan::PlaceOf(int32_t letter) const {
    const auto it = std::find(indexes.begin(), indexes.end(), letter);
    return static_cast<int32_t>(it - indexes.begin());
}

void Pan::PlaceLetters() {
    for (size_t i = 0; i < letterTexts.size(); ++i)
        letterTexts[i]->transform.SetLocalPosition(letterLocalPositions[static_cast<size_t>(PlaceOf(static_cast<int32_t>(i)))]);
}

void Pan::GetPanWord() {
    std::string letters;
    letters.reserve(gameLevel.word.size());
    // Walks the places, not the word: "cat" with indexes {2, 0, 1} gives "tca".
    for (int32_t i : indexes) letters += wordLetters_[static_cast<size_t>(i)];
    panWord = DailyPlay::TutorialInPlay() ? "the" : letters;
    if (TextPreview* preview = textPreview ? textPreview : TextPreview::instance)
        preview->word = engine::utf8::ToUpper(panWord);
}

void Pan::GetShuffeWord() {
    // With fewer than two letters no other order exists.
    if (indexes.size() >= 2) {
        // A draw can return the order it started from, so it is repeated until something moved.
        // The loop can end because two or more distinct indexes always have another order.
        const std::vector<int32_t> before = indexes;
        do {
            ShuffleList(indexes, engine::Random::Shared());
        } while (indexes == before);
    }
    GetPanWord();
}

void Pan::Shuffle() {
    // Read before the step is announced, so nothing a listener does can change the choice of order
    // below.
    const bool tutorialLevel = DailyPlay::TutorialInPlay();
    TutorialSteps::Announce(TutorialStep::ShufflePressed);
    GetShuffeWord();
    // The check holds for three letters only, and on any other count the random order stays. The
    // override comes before StoreOrder, so the fixed order is the one saved.
    if (tutorialLevel && IsPermutation(kTutorialOrder, numLetters)) indexes = kTutorialOrder;
    StoreOrder();

    // Each letter travels along the rim, the shorter way round, never
    // across the middle where the shuffle button is.
    const float radius = panSetting.letterRadius;
    for (size_t i = 0; i < letterTexts.size(); ++i) {
        engine::GameObject& letter = *letterTexts[i];
        // The move starts from where the letter is now, so a shuffle during a running move carries
        // on from there.
        const engine::Vec3 from = letter.transform.localPosition();
        const engine::Vec3 to = letterLocalPositions[static_cast<size_t>(PlaceOf(static_cast<int32_t>(i)))];
        const float start = std::atan2(from.y, from.x);
        float turn = std::atan2(to.y, to.x) - start;
        // Both angles lie within -pi to pi, so one full turn is enough to correct the difference.
        // From 90 to -150 degrees the raw turn is -240, which becomes +120.
        if (turn > kPi) turn -= 2 * kPi;
        if (turn < -kPi) turn += 2 * kPi;
        engine::Tween::Cancel(letter);
        letter.transform.SetLocalRotation(0);
        if (shuffleSeconds <= 0) {
            letter.transform.SetLocalPosition(to);
            continue;
        }
        engine::Tween::Value(letter, 0, 1, shuffleSeconds)
            .SetEase(engine::Ease::SineOut)
            .OnUpdate([&letter, start, turn, radius, to](float t) {
                const float a = start + turn * t;
                // The last step sets the stored place itself, so no rounding from the angle is
                // left behind.
                letter.transform.SetLocalPosition(t >= 1 ? to : engine::Vec3(std::cos(a), std::sin(a), 0) * radius);
            });
    }
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
