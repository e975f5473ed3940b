// The letter wheel: one letter object per letter of the level on a circle of
// evenly spaced places, the per-level order in which the letters sit in the
// places, and the shuffle that changes it. Places never move; a shuffle
// only changes which letter sits in which place.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/flow/GameLevel.h"

class TextPreview;
namespace engine {
class Random;
}

// Layout of the wheel for one letter count, set with the scene.
struct PanSetting {
    float scale = 1;         // factor on the background image's width and height
    float letterRadius = 0;  // radius of the circle of places, in the centre's local units
    float letterScale = 1;   // uniform local scale of each letter object
};

class Pan : public engine::Component, public engine::SceneInstance<Pan> {
public:
    static constexpr float kMoveSeconds = 0.15f;

    // State, filled by Load.
    int32_t numLetters = 0;  // code points of the trimmed word
    std::string panWord;     // letters in place order ("the" on the tutorial level)
    GameLevel gameLevel;
    // World position of each place; shared with the drag input.
    std::shared_ptr<std::vector<engine::Vec3>> letterPositions = std::make_shared<std::vector<engine::Vec3>>();
    std::vector<engine::Vec3> letterLocalPositions;  // relative to centerPoint, by place
    std::vector<engine::GameObject*> letterTexts;    // letter objects, by letter index
    std::vector<int32_t> indexes;                    // indexes[k] = letter shown in place k
    int32_t level = 0;                               // the level the order belongs to
    bool daily = false;  // the order is the daily level's (`level` holds its day number)
    PanSetting panSetting;

    // Set with the scene.
    engine::GameObject* centerPoint = nullptr;  // parent of the letters, origin of the places
    engine::GameObject* imageTr = nullptr;      // background image, resized by the setting
    float shuffleSeconds = kMoveSeconds;        // a shuffle's move; 0: the letters jump there
    TextPreview* textPreview = nullptr;         // falls back to TextPreview::instance
    std::vector<PanSetting> panSettings;        // entry j: j + 1 letters; the last serves longer words

    // Builds the wheel for a level; once per scene, after the wheel was created.
    void Load(const GameLevel& level);
    // A new order, stored, with the letters moving there (the shuffle button).
    void Shuffle();
    // Rebuilds panWord from the order and hands it to the preview.
    void GetPanWord();
    // Draws an order that differs from the current one, then GetPanWord.
    void GetShuffeWord();

    // Recomputes the world positions of the places from the wheel's centre,
    // after the wheel moved (a screen refit).
    void RefreshPlacePositions();

    // For drivers that spell words by place.
    const std::vector<engine::Vec3>& PlacePositions() const { return *letterPositions; }
    const std::string& WheelWord() const { return panWord; }

    // Swaps from the back: for m = count..2, element m - 1 with one drawn from 0..m - 1.
    static void ShuffleList(std::vector<int32_t>& list, engine::Random& random);
    // The first order of a level: 0..n-1 shuffled with the level number as seed.
    static std::vector<int32_t> SeededOrder(int32_t level, int32_t count);

protected:
    void Awake() override;

private:
    int32_t PlaceOf(int32_t letter) const;
    void PlaceLetters();
    std::vector<int32_t> StoredOrder() const;
    void StoreOrder() const;

    std::vector<std::string> wordLetters_;  // one UTF-8 letter per letter index
};
