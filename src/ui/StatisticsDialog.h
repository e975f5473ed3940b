// The player's statistics (PlayerStats), one line each: what it counts and
// how many, read when the dialog opens and again when the date turns (the
// streak counts from today).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI.h"
#include "game/rewards/PlayerStats.h"
#include "ui/DayWatch.h"
#include "ui/Dialog.h"

class StatisticsDialog : public Dialog {
public:
    // The value labels, in the order of Rows().
    std::vector<engine::Text*> values;

    // Each line's name and value.
    static std::vector<std::pair<std::string, std::string>> Rows(const PlayerStats::Summary& s);

    void OnCloseClick();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowValues();

    DayWatch dayWatch_;
};
