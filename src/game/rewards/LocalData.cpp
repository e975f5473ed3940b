/*
 * Loads both token counts at start, after a one-time grant, and from then on writes each spend
 * from memory to the store. The labels are redrawn on every fixed update outside the home scene,
 * so a changed count shows without a further call. The store is read only at start: a count
 * written there by other code is not seen here, and the next spend overwrites it.
 */
#include "game/rewards/LocalData.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/SceneIndex.h"

namespace {
bool InHomeScene() { return engine::Engine::Current().activeSceneIndex() == SceneIndex::Home; }

void SetLabel(engine::Text* label, int32_t value) {
    if (label) label->text = std::to_string(value);
}

// Sets the flag off and on again so that an effect that ran before starts again.
void Retrigger(engine::Animator* animator, const std::string& flag) {
    if (!animator) return;
    animator->SetBool(flag, false);
    animator->SetBool(flag, true);
}
}  // namespace

void LocalData::Start() {
    auto& store = engine::Preferences();
    // The key records that the grant was made, so a player who has spent down to 0 is not given 2
    // again.
    if (store.GetInt(kOneTimeKey, 0) == 0) {
        store.SetInt(kOneTimeKey, 1);
        store.SetInt(localBulb, kStartingTokens);
        store.SetInt(localHand, kStartingTokens);
    }
    // Read after the grant, so a new player has 2 of each in memory too; the fallback of 0 applies
    // only when a count is missing though the grant was made.
    totalLocalBulbs = store.GetInt(localBulb, 0);
    totalLocalHands = store.GetInt(localHand, 0);
}

void LocalData::UpdateLocalBulb() {
    --totalLocalBulbs;
    engine::Preferences().SetInt(localBulb, totalLocalBulbs);
    RefreshLabelsOutsideHome();
}

void LocalData::UpdateLocalHand() {
    --totalLocalHands;
    engine::Preferences().SetInt(localHand, totalLocalHands);
    RefreshLabelsOutsideHome();
}

void LocalData::RefreshLabelsOutsideHome() {
    if (!InHomeScene()) RefreshLabels();
}

// The tutorial level shows its own token texts.
void LocalData::RefreshLabels() {
    if (DailyPlay::TutorialInPlay()) return;
    SetLabel(txtbulbs, totalLocalBulbs);
    SetLabel(txthands, totalLocalHands);
}

void LocalData::FixedUpdate() { RefreshLabelsOutsideHome(); }

void LocalData::PlayDeductionAnim(const std::string& name, const std::string& deductionprice) {
    if (name == "bulb") {
        if (txtDeduction) txtDeduction->text = deductionprice;
        Retrigger(deductionAnim, "deductBulb");
    } else if (name == "hand") {
        Retrigger(deductionHands, "deductHand");
        if (txtDeductionBulb) txtDeductionBulb->text = deductionprice;
    }
}
