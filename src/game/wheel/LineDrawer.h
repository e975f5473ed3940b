// The drag input of the wheel: while the finger is down it selects the wheel
// places it touches (taking the last one back when the finger returns to the
// previous letter), keeps the word preview in step and draws a smooth line
// through the selected letters to the finger; on release it submits the
// previewed word to the board. It works on place numbers and world
// positions only. On the tutorial level it also hides and shows the guiding
// hands.
//
// It hears the pointer from the event system, like every other pointer
// consumer: it sits on the wheel's object, so a press on the wheel's disc or
// letters reaches it and a press on anything over the wheel (a button, a
// dialog, the level-complete screen) does not.
//
// Taps spell as well, for a player who cannot drag: a press and release on
// one letter (the finger touched no other) adds it to the word, which then
// waits for the next letter; a tap on its last letter submits it, a tap on
// an earlier one takes the word back to that letter, and a press that
// touches no letter (beside the letters, or anywhere off the wheel) drops
// it. A drag may go on with a word that waits.
//
// The keyboard spells through the same steps: a typed letter takes the
// first place in place order whose letter it is and that the word does not
// use yet (as if the finger went there), Backspace takes the last letter
// back, Enter submits as a release does. Typed and tapped letters make one
// word that waits between them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace engine {
class LineRenderer;
}
class TextPreview;

class LineDrawer : public engine::Component, public engine::PointerHandler, public engine::SceneInstance<LineDrawer> {
public:
    static constexpr float kWheelPlaneZ = 0;   // the wheel's letters lie in this world plane
    static constexpr int kSamplesPerPoint = 8;  // smoothing: (points + 2) * 8 line points
    static constexpr float kWaitForPlaySeconds = 0.05f;
    static constexpr const char* kFirstTutorialWord = "THE";
    static constexpr const char* kSecondTutorialWord = "HE";
    // Where the hands start their animation (anchored positions).
    static constexpr engine::Vec2 kHandPointer1Rest{67, 67.1f};
    static constexpr engine::Vec2 kHandPointer2Rest{-73.3f, -69.1f};
    static constexpr engine::Vec2 kHandPointer3Rest{-73.3f, -69.1f};

    // Tutorial level: the guiding hands and the objects shown with them. Any
    // of them may be null. A hand's animation is the Animator on its object:
    // stopping disables it, rewinding re-enters its first state.
    engine::GameObject* HandPointer1 = nullptr;
    engine::GameObject* HandPointer2 = nullptr;
    engine::GameObject* Handpointer3 = nullptr;
    engine::GameObject* FirstLine = nullptr;
    engine::GameObject* SecondLine = nullptr;
    engine::GameObject* shuffle = nullptr;
    std::string currentFirstText;  // tutorial: the last word submitted while "THE" was missing

    // World position of each wheel place: the wheel's own list, handed over by Pan::Load.
    std::shared_ptr<const std::vector<engine::Vec3>> letterPositions = std::make_shared<std::vector<engine::Vec3>>();
    std::vector<int32_t> currentIndexes;  // the selection, in touch order
    std::vector<engine::Vec3> points;     // selected places, then possibly the finger
    std::vector<engine::Vec3> positions;  // the smoothed points last given to the line
    TextPreview* textPreview = nullptr;   // falls back to TextPreview::instance
    engine::LineRenderer* lineRenderer = nullptr;  // set with the scene, else the one on this object
    engine::Vec3 mousePoint;
    bool isDragging = false;
    float RADIUS = 0.35f;  // hit radius, world units

    // Receives the previewed word on every release instead of the board's
    // answer check (WordRegion::instance->CheckAnswer) when set.
    std::function<void(const std::string& word)> checkAnswer;

    // Index of the point nearest to `point` (the lowest index on ties), -1 for none.
    static int32_t GetNearestPosition(engine::Vec3 point, const std::vector<engine::Vec3>& letters);
    // Rebuilds `points` from the selection and the finger.
    void BuildPoints();
    // Tutorial level: shows the second word's hand unless the level is done.
    void waitForPlay();

    // A word is being formed, by the pointer or the keyboard.
    bool wordInProgress() const { return isDragging; }
    // Drops the word in progress unsubmitted (the back key, a dialog over the
    // wheel): the selection and the line go, the preview fades. False, and
    // nothing changes, when no word was in progress.
    bool CancelWord();

    // The pointer, from the event system; the frame step below acts on it.
    bool WantsPress() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerMove(const engine::PointerEvent& e) override { pointer_.screen = e.screen; }
    void OnPointerUp(const engine::PointerEvent& e) override;
    // Something covered the wheel mid-drag: the selection is dropped unsubmitted.
    void OnPointerCancel(const engine::PointerEvent& e) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { pointer_ = {}; }

private:
    struct Pointer {
        bool down = false, held = false, up = false;  // down and up: this frame
        engine::Vec2 screen;
    };
    Pointer pointer_;

    TextPreview* Preview() const;
    // The steps a drag and the keyboard share.
    void BeginWord();
    void Touch(int32_t place);  // the finger is on this place
    void SubmitWord();
    void Release();  // the finger came up: a drag or a tap ends
    void TypedKeys();
    int32_t PlaceForLetter(char32_t letter) const;
    // A word is in progress with no finger down: it waits for a typed or
    // tapped letter, Enter or a tap on its last letter.
    bool waiting_ = false;
    struct Press {
        std::vector<int32_t> before;  // the selection when the press began
        int32_t first = -1;           // the first place the finger touched
        bool dragged = false;         // it touched another one after that
    };
    Press press_;
    bool TutorialHandsActive() const;
    void HeldHands();
    // After each release; `submitted` is the word it submitted, null after
    // a tap that left the word waiting.
    void ReleaseHands(const std::string* submitted);
};
