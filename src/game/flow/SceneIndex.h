// The game's scenes by build index, in one table.
#pragma once

struct SceneIndex {
    static constexpr int Home = 0;  // home screen
    static constexpr int Map = 1;   // level map
    static constexpr int Game = 2;  // the game scene, where levels are played
    // Shown instead of the game when another running copy owns the data folder.
    static constexpr int InUse = 9;
};
