// One level's entry on the map, or (level < 0) the button that continues
// play on the newest level reached. Solved and newest levels play, locked ones say so.
#pragma once
#include <string>

#include "engine/UI.h"
#include "kit/MyButton.h"

class LevelButton : public MyButton {
public:
    enum class State { Locked, Solved, Newest };

    engine::Text* LevelNo = nullptr;
    int level = -1;  // 0-based; < 0: the newest level reached
    // Looks set with the template; the one of the state is active.
    engine::GameObject* lockedLook = nullptr;
    engine::GameObject* solvedLook = nullptr;
    engine::GameObject* newestLook = nullptr;

    // The state of a level for the stored unlocked level.
    static State StateOf(int level, int unlockedLevel);
    // Shows the entry for that level.
    void SetLevel(int level);
    State state() const { return state_; }

    void OnButtonClick() override;

protected:
    void Start() override;

private:
    State state_ = State::Newest;
};
