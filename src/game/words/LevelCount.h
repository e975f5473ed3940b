// How many levels the game ships, 0 to 720: the level planner's last band
// ends at the last of them, and the game's Const::TOTAL_LEVEL is this count.
#pragma once

namespace words {
inline constexpr int kLevelCount = 721;
}  // namespace words
