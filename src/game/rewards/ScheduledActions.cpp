/*
 * Both actions keep the time or day of their last firing in a store under a key built from
 * actionName, so the wait carries over between scenes.
 */
#include "game/rewards/ScheduledActions.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"

void RepeatingAction::Start() {
    // With a rate of 100 and inTimeSeconds of 10, a first start stores a time 90 seconds ago,
    // which leaves 10 to wait.
    if (!engine::Preferences().HasKey(actionName + "_time"))
        CUtils::SetActionTime(actionName, CUtils::GetCurrentTime() - repeatRateSeconds + inTimeSeconds);
    UpdateAction();
}

void RepeatingAction::UpdateAction() {
    if (!CUtils::IsActionAvailable(actionName, repeatRateSeconds, true)) return;
    CUtils::SetActionTime(actionName);
    onActionReached.Emit();
}

void DayAction::Start() {
    const int32_t today = engine::TruncateToInt32(CUtils::GetCurrentTimeInDays());
    const int32_t last = CPrefStore::GetInt(DayKey(actionName), -1);
    // Widened to 64 bits so the subtraction cannot overflow.
    if (static_cast<int64_t>(today) - last >= dayInterval) {
        CPrefStore::SetInt(DayKey(actionName), today);
        onActionReached.Emit();
    }
}
