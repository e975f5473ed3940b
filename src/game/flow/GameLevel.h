// One level record: the wheel letters, the answers of the board and the
// further words accepted as extra words.
#pragma once
#include <string>

struct GameLevel {
    std::string word;        // wheel letters in their starting order
    std::string answers;     // '|'-separated answer words
    std::string validWords;  // '|'-separated lower-case extra words
};
