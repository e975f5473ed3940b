#include "game/rewards/ScheduledActions.h"

#include <cmath>

#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"

void RepeatingAction::Start() {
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
    const double days = std::trunc(CUtils::GetCurrentTimeInDays());
    const int32_t today = days >= 2147483647.0 ? INT32_MAX : days <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(days);
    const int32_t last = CPrefStore::GetInt(DayKey(actionName), -1);
    if (static_cast<int64_t>(today) - last >= dayInterval) {
        CPrefStore::SetInt(DayKey(actionName), today);
        onActionReached.Emit();
    }
}
