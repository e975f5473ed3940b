/*
 * Takes a word, checks it against the list loaded at start, stores it with the progress counters,
 * then plays either the letter flight or a message. The counters are written before an effect
 * starts, so the glow and the light only show what is already recorded. Both messages share one
 * showing flag, so a message asked for while another is up is dropped, though its word is still
 * handled.
 */
#include "game/rewards/ExtraWord.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "kit/Timer.h"

namespace {

}  // namespace

// The middle point is the midpoint pushed along the left-hand normal (-dy, dx): from (0, 0) to (2,
// 0) with a bend of 0.4 it is (1, 0.4).
std::vector<engine::Vec3> ExtraWord::FlightPath(engine::Vec3 from, engine::Vec3 to, float bend) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    engine::Vec3 middle = (from + to) * 0.5f;
    // Equal ends have no direction, so the middle stays on them and nothing is divided by zero.
    if (length > 0) middle = middle + engine::Vec3(-dy / length, dx / length, 0) * bend;
    return {from, middle, to};
}

void ExtraWord::Start() {
    level = Prefs::CurrentLevel();
    if (const auto& daily = GameState::Current().daily) dailyDay = daily->DayNumber();
    // The daily level keeps its words by day and other levels by level number, so dailyDay has to
    // be set before this line.
    extraWords = dailyDay ? Prefs::GetDailyExtraWords(*dailyDay) : Prefs::GetExtraWords(level);
    if (existMessage) {
        existMessage->SetActive(false);
        existMessageCG = existMessage->GetComponent<engine::CanvasGroup>();
    }
    if (newWordMessage) newWordMessage->SetActive(false);
    UpdateUI();
}

void ExtraWord::UpdateUI() {
    engine::SetActive(lightOpenEffect, Prefs::ExtraProgress() >= ConfigController::Config().extraWordTarget);
}

void ExtraWord::ProcessWorld(const std::string& word) {
    if (std::find(extraWords.begin(), extraWords.end(), word) != extraWords.end()) {
        engine::Announce(word + " is already an extra word.");
        if (!isMessageShowing) {
            // Raised before the call, because ShowMessage lowers it again when there is no message
            // object; the other order would block later messages for good.
            isMessageShowing = true;
            ShowMessage(existMessage);
        }
        return;
    }
    engine::Announce(word + " is an extra word.");
    AddNewExtraWord(word);
    if (!flights) {
        UpdateUI();
        if (!isMessageShowing) {
            isMessageShowing = true;
            ShowMessage(newWordMessage);
        }
        return;
    }
    StartRoutine(DoFlyText(word));
    const float letters = static_cast<float>(engine::utf8::Length(word));
    // Four letters wait 0.4 + 4 * 0.05 = 0.6 s. The last sets off after three intervals, at 0.15
    // s, and lands at 0.55 s, so the light turns just after it.
    Timer::Schedule(*this, kFlySeconds + kLetterInterval * letters, [this] { OnTextMoveToComplete(); });
}

void ExtraWord::AddNewExtraWord(const std::string& word) {
    extraWords.push_back(word);
    if (dailyDay) {
        // A later day's words are stored: the clock was set back to a day
        // whose words were let go, so they may have filled the bar before.
        // They show on this day's list but fill it no second time.
        const std::optional<int64_t> stored = Prefs::DailyExtraWordsDay();
        // With day 12 stored and day 10 in play, this returns before the list or either counter is
        // written. The word stays in extraWords, so submitting it again still counts as a repeat.
        if (stored && *stored > *dailyDay) return;
        Prefs::SetDailyExtraWords(*dailyDay, extraWords);
    } else {
        Prefs::SetExtraWords(level, extraWords);
    }
    Prefs::SetExtraProgress(Prefs::ExtraProgress() + 1);
    Prefs::SetTotalExtraAdded(Prefs::TotalExtraAdded() + 1);
}

// Fades in, holds, then fades out. The showing flag drops only when the last fade ends, and the
// object stays active at alpha 0.
void ExtraWord::ShowMessage(engine::GameObject* message) {
    if (!message) {
        isMessageShowing = false;
        return;
    }
    message->SetActive(true);
    engine::CanvasGroup* group = message->GetComponent<engine::CanvasGroup>();
    auto fade = [group](float alpha) {
        if (group) group->alpha = alpha;
    };
    fade(0);
    engine::Tween::Value(*message, 0, 1, messageFadeSeconds)
        .OnUpdate(fade)
        .OnComplete([this, message, fade] {
            Timer::Schedule(*this, kMessageHoldSeconds, [this, message, fade] {
                engine::Tween::Value(*message, 1, 0, messageFadeSeconds).OnUpdate(fade).OnComplete([this] {
                    isMessageShowing = false;
                });
            });
        });
}

// The word is taken by value because the routine runs on after the call that started it, when a
// reference could dangle.
engine::Routine ExtraWord::DoFlyText(std::string word) {
    ObjectTemplates* templates = ObjectTemplates::instance;
    if (!templates || !templates->letter || !beginPoint || !endPoint) co_return;
    const std::vector<std::string> letters = engine::utf8::Letters(word);
    // The last letter leaves first: "CAT" sends T, A, C. The test comes before the decrement, so
    // the unsigned index stops at 0 without wrapping into the body.
    for (size_t i = letters.size(); i-- > 0;) {
        const std::vector<engine::Vec3> path =
            FlightPath(beginPoint->transform.position(), endPoint->transform.position(), kPathBend);
        engine::GameObject& letter =
            engine::Engine::Current().Instantiate(templates->letter, templates->textFlyTransform, "FlyLetter");
        if (auto* label = letter.GetComponentInChildren<engine::Text>(true)) label->text = letters[i];
        letter.transform.SetPosition(path.front());
        letter.transform.SetLocalScale(kFlyStartScale);
        // Each letter goes when its own flight ends, so none is left behind.
        engine::Tween::MovePath(letter, path, kFlySeconds).SetEase(engine::Ease::SineOut).OnComplete([this, &letter] {
            // A later letter may have taken over flyText by now, so it is cleared only while it
            // still points at this one.
            if (flyText == &letter) flyText = nullptr;
            engine::Engine::Current().Destroy(letter);
        });
        engine::Tween::Scale(letter, engine::Vec3(kFlyEndScale, kFlyEndScale, kFlyEndScale), kFlySeconds);
        flyText = &letter;
        co_await engine::WaitForSeconds{kLetterInterval};
    }
}

void ExtraWord::OnTextMoveToComplete() {
    UpdateUI();
    // UpdateUI runs first, so the word that fills the bar turns the glow on and the light does not
    // turn as well.
    if (lightEffect && !(lightOpenEffect && lightOpenEffect->activeSelf())) {
        lightEffect->SetActive(true);
        engine::Tween::Rotate(*lightEffect, lightEffect->transform.localRotation() + kLightTurnDegrees, kLightTurnSeconds)
            .OnComplete([this] { engine::SetActive(lightEffect, false); });
    }
}
