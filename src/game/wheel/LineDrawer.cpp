/*
 * Turns drags, taps and typed letters into one word, held in currentIndexes as places on the
 * wheel. The press and release callbacks only record what happened; Update reads it once a frame,
 * takes the held, released or keyboard branch, and then draws the line through points. isDragging
 * marks a word in progress, and waiting_ one that has no finger on it and stays open for its next
 * letter. A word ends in SubmitWord, which sends the preview's text to the answer check, or in
 * CancelWord, which drops it.
 */
#include "game/wheel/LineDrawer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Render.h"
#include "engine/Spline.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/Prefs.h"
#include "game/flow/WordRoad.h"
#include "game/wheel/HandAnimation.h"
#include "game/wheel/TextPreview.h"
#include "kit/Timer.h"

namespace {

using engine::GameObject;

void RestartAnimation(GameObject* hand) {
    HandAnimation::RewindAnimation(hand);
    HandAnimation::PlayAnimation(hand);
}

void PutAt(GameObject* hand, engine::Vec2 anchored) {
    if (hand) hand->transform.anchoredPosition = anchored;
}

}  // namespace

void LineDrawer::Start() {
    if (!lineRenderer) lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
}

void LineDrawer::OnPointerDown(const engine::PointerEvent& e) {
    pointer_.down = pointer_.held = true;
    pointer_.up = false;
    pointer_.screen = e.screen;
}

void LineDrawer::OnPointerUp(const engine::PointerEvent& e) {
    // After CancelWord has reset the pointer, lifting the finger that was still down ends here and
    // submits nothing.
    if (!pointer_.held) return;
    pointer_.held = false;
    pointer_.up = true;
    pointer_.screen = e.screen;
}

void LineDrawer::OnPointerCancel(const engine::PointerEvent&) {
    if (!pointer_.held) return;
    pointer_ = {};
    CancelWord();
}

// Returns whether there was a word to drop, so a caller can give the back key another use when
// there was none. Resetting the pointer makes a finger still on the wheel count for nothing until
// it presses again.
bool LineDrawer::CancelWord() {
    if (!isDragging && currentIndexes.empty()) return false;
    pointer_ = {};
    waiting_ = false;
    isDragging = false;
    currentIndexes.clear();
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    if (TextPreview* preview = Preview()) preview->FadeOut();
    return true;
}

TextPreview* LineDrawer::Preview() const { return textPreview ? textPreview : TextPreview::instance; }

// Returns -1 for an empty list. On a tie the earlier letter wins, since only a smaller distance
// replaces the best.
int32_t LineDrawer::GetNearestPosition(engine::Vec3 point, const std::vector<engine::Vec3>& letters) {
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < letters.size(); ++i) {
        const float distance = engine::Vec3::Distance(letters[i], point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// Adds mousePoint as the loose end of the line. A single letter gets it in every case, because
// Update draws nothing with fewer than two points; a longer word gets it only while the pointer is
// at least RADIUS away from the last letter.
void LineDrawer::BuildPoints() {
    points.clear();
    for (int32_t place : currentIndexes) points.push_back((*letterPositions)[static_cast<size_t>(place)]);
    if (currentIndexes.size() == 1 ||
        (currentIndexes.size() >= 2 && engine::Vec3::Distance(points.back(), mousePoint) >= RADIUS))
        points.push_back(mousePoint);
}

void LineDrawer::BeginWord() {
    if (TextPreview* preview = Preview()) {
        preview->SetText("");
        preview->FadeIn();
    }
}

// Touching the letter before the last one takes the last one back: with places 0, 3, 5 chosen,
// touching 3 leaves 0, 3. Another place already in the word is ignored, and so is the last one,
// which a resting finger touches again every frame.
void LineDrawer::Touch(int32_t e) {
    TextPreview* preview = Preview();
    const size_t count = currentIndexes.size();
    if (count >= 2 && e == currentIndexes[count - 2]) {
        currentIndexes.pop_back();
        if (preview) preview->SetIndexes(currentIndexes);
    } else if (std::find(currentIndexes.begin(), currentIndexes.end(), e) == currentIndexes.end()) {
        currentIndexes.push_back(e);
        if (preview) preview->SetIndexes(currentIndexes);
    }
}

void LineDrawer::SubmitWord() {
    TextPreview* preview = Preview();
    // The drag state is reset before the check runs, so whatever the check calls finds no word in
    // progress. The word itself comes from the preview's text, not from the cleared indexes.
    isDragging = false;
    waiting_ = false;
    currentIndexes.clear();
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    const std::string submitted = preview ? preview->GetText() : std::string();
    if (checkAnswer) checkAnswer(submitted);
    else AnswerCheck::Check(submitted);
    ReleaseHands(&submitted);
}

// Finds the first unused place of a letter, so a letter that is on the wheel twice can be typed
// twice. The typed letter is raised to upper case but the preview's word is not, so that word must
// be in upper case to match. Character k of it belongs to letterPositions[k], and the shorter of
// the two bounds the search.
int32_t LineDrawer::PlaceForLetter(char32_t letter) const {
    const TextPreview* preview = Preview();
    if (!preview) return -1;
    const std::u32string wheel = engine::utf8::Decode(preview->word);
    const char32_t wanted = engine::utf8::ToUpper(letter);
    const size_t places = std::min(wheel.size(), letterPositions->size());
    for (size_t k = 0; k < places; ++k)
        if (wheel[k] == wanted &&
            std::find(currentIndexes.begin(), currentIndexes.end(), static_cast<int32_t>(k)) == currentIndexes.end())
            return static_cast<int32_t>(k);
    return -1;
}

void LineDrawer::TypedKeys() {
    // The keyboard waits while the finger is down, and under a dialog or
    // the level-complete card as the pointer does.
    if (pointer_.held || DialogRequests::AnyShowing() || engine::ModalLayer::AnyActive()) return;
    TextPreview* preview = Preview();
    const std::vector<engine::Vec3>& places = *letterPositions;
    bool changed = false;
    for (char32_t letter : engine::Input::typedText()) {
        const int32_t place = PlaceForLetter(letter);
        if (place < 0) continue;  // not on the wheel, or every copy is used
        // A word left waiting by a tap already has isDragging set, so typing continues it instead
        // of starting over.
        if (!isDragging) {
            BeginWord();
            isDragging = waiting_ = true;
        }
        HeldHands();
        Touch(place);
        changed = true;
    }
    if (isDragging && engine::Input::GetKeyDown(engine::Key::Backspace) && !currentIndexes.empty()) {
        currentIndexes.pop_back();
        if (preview) preview->SetIndexes(currentIndexes);
        changed = true;
        if (currentIndexes.empty() && waiting_) {
            // Nothing is left to submit: the word ends quietly.
            CancelWord();
            return;
        }
    }
    if (changed && preview) preview->SetActive(true);
    if (waiting_ && !currentIndexes.empty()) {
        // The line ends at the last letter: there is no finger to run on to.
        // Rebuilt every frame, so it follows the letters when the wheel moves.
        mousePoint = places[static_cast<size_t>(currentIndexes.back())];
        BuildPoints();
    }
    // Enter submits a word in progress; with no letters it does nothing.
    if (engine::Input::GetKeyDown(engine::Key::Return) && isDragging && !currentIndexes.empty()) SubmitWord();
}

void LineDrawer::Update() {
    TextPreview* preview = Preview();
    // Each flag is read and cleared together, so a press or release is handled in one frame only.
    const bool down = std::exchange(pointer_.down, false);
    const bool up = std::exchange(pointer_.up, false);

    // A press anywhere off the wheel drops a word that waits for its next
    // letter (a button, the board, the background; a dialog's overlay).
    if (!down && waiting_ && engine::Input::GetMouseButtonDown(0)) CancelWord();

    // press_ holds the word as it was before this press, the first letter touched and whether a
    // second one was reached. Release tells a tap from a drag by these.
    if (down) {
        // A word that waits (tapped or typed) goes on under the finger.
        press_ = {currentIndexes, -1, false};
        waiting_ = false;
        BeginWord();
        // BeginWord has just emptied the preview, so the letters of a continued word are put back.
        if (preview && !currentIndexes.empty()) preview->SetIndexes(currentIndexes);
    }

    if (pointer_.held) {
        HeldHands();
        isDragging = true;
        if (preview) preview->SetActive(true);

        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        const engine::Vec3 world = camera->ScreenToWorldPoint(pointer_.screen);
        mousePoint = {world.x, world.y, kWheelPlaneZ};

        const std::vector<engine::Vec3>& places = *letterPositions;
        const int32_t e = GetNearestPosition(mousePoint, places);
        if (e < 0) return;
        if (engine::Vec3::Distance(places[static_cast<size_t>(e)], mousePoint) < RADIUS) {
            // Reaching a letter other than the first makes the press a drag, even if the finger
            // then returns to the first.
            if (press_.first < 0) press_.first = e;
            else if (e != press_.first) press_.dragged = true;
            Touch(e);
        }
        BuildPoints();
    } else if (up) {
        Release();
    } else {
        TypedKeys();
    }

    // Ending a word leaves its points in place; the isDragging test keeps them from being drawn
    // again.
    if (points.size() >= 2 && isDragging && lineRenderer) {
        engine::CatmullRom(points, kSamplesPerPoint, positions);
        lineRenderer->SetPositions(positions);
    }
}

void LineDrawer::Release() {
    // A drag across letters submits, as does a press that touched no letter
    // while no word waited (the empty word).
    if (press_.dragged || (press_.first < 0 && press_.before.empty())) {
        SubmitWord();
        return;
    }
    // A tap beside the letters drops the word that waited.
    if (press_.first < 0) {
        CancelWord();
        return;
    }
    // A tap on one letter: a new one joins the word, the last one again
    // submits it, an earlier one takes the word back to it.
    const std::vector<int32_t>& before = press_.before;
    const auto at = std::find(before.begin(), before.end(), press_.first);
    if (at != before.end() && at + 1 == before.end()) {
        SubmitWord();
        return;
    }
    if (at != before.end()) {
        // Touch steps back by one letter only, so a tap further back is cut here from the saved
        // word. With 2, 4, 1 waiting, a tap on 2 leaves just 2, a tap on 4 leaves 2, 4, and a tap
        // on 1 has already been submitted above.
        currentIndexes.assign(before.begin(), at + 1);
        if (TextPreview* preview = Preview()) preview->SetIndexes(currentIndexes);
    }
    waiting_ = true;
    // The tapped letter is in the word by now, so back() has an element to return.
    mousePoint = (*letterPositions)[static_cast<size_t>(currentIndexes.back())];
    BuildPoints();
    ReleaseHands(nullptr);
}

bool LineDrawer::TutorialHandsActive() const {
    return DailyPlay::TutorialInPlay() && HandAnimation::getActiveAnimation() == 1;
}

// Hides the hint of the current tutorial stage while the player is forming a word. Until
// currentFirstText holds the first tutorial word that is the pair of hands and FirstLine,
// afterwards the third hand and SecondLine.
void LineDrawer::HeldHands() {
    if (!TutorialHandsActive()) return;
    if (currentFirstText != kFirstTutorialWord) {
        HandAnimation::StopAnimation(HandPointer1);
        HandAnimation::StopAnimation(HandPointer2);
        // Placed only after the animations are stopped, since a running one moves the hand itself.
        PutAt(HandPointer1, kHandPointer1Rest);
        PutAt(HandPointer2, kHandPointer2Rest);
        HandAnimation::RewindAnimation(HandPointer1);
        engine::SetActive(HandPointer1, false);
        engine::SetActive(HandPointer2, false);
        engine::SetActive(FirstLine, false);
    } else {
        HandAnimation::StopAnimation(Handpointer3);
        HandAnimation::RewindAnimation(Handpointer3);
        PutAt(Handpointer3, kHandPointer3Rest);
        engine::SetActive(Handpointer3, false);
        engine::SetActive(SecondLine, false);
    }
}

// Brings the hint back once the finger is up; a null submitted means the word was left waiting,
// not sent.
void LineDrawer::ReleaseHands(const std::string* submitted) {
    if (!TutorialHandsActive()) return;
    // Once the first tutorial word is stored it is no longer replaced, so the tutorial does not
    // fall back to its first stage.
    if (submitted && currentFirstText != kFirstTutorialWord) currentFirstText = *submitted;
    if (currentFirstText != kFirstTutorialWord) {
        engine::SetActive(FirstLine, true);
        engine::SetActive(HandPointer1, true);
        RestartAnimation(HandPointer1);
    } else if (!submitted || *submitted != kSecondTutorialWord) {
        Timer::Schedule(*this, kWaitForPlaySeconds, [this] { waitForPlay(); });
    }
}

// Runs after a delay in which the tutorial may have ended or the level been completed, so both are
// checked before the second hint appears.
void LineDrawer::waitForPlay() {
    if (!DailyPlay::TutorialInPlay() || engine::Preferences().GetInt(PrefKeys::LEVEL_COMPLETE, 0) == 1) return;
    engine::SetActive(SecondLine, true);
    engine::SetActive(Handpointer3, true);
    RestartAnimation(Handpointer3);
}
