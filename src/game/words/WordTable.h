// The word table: the dictionary as it ships in data/words.txt, written by
// levelgen and read by the game, which plans the daily level and the levels
// past the shipped ones from it.
//
// A text file. After the first line ("#wordgame-words 1") and further '#'
// comment lines, one line per word in text order, front-coded: a digit
// telling how many leading letters it shares with the word of the line
// before, then its other letters. Then, separated by single spaces:
//   COUNT:SIZE  a word that may be an answer at some level: its count in the
//               frequency table and its smallest SCOWL list size (any other
//               word is an extra word only);
//   x           not a valid word, only one no wheel may read as;
//   L           the base word of a shipped level;
//   D           a base word the daily level may take.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/words/Dictionary.h"

namespace words {

inline constexpr std::string_view kWordTableName = "words.txt";

std::string WriteWordTable(const Dictionary& dict);
// The dictionary of a table as WriteWordTable writes it, or nothing with
// `error` naming the line and what is wrong.
std::optional<Dictionary> ReadWordTable(std::string_view text, std::string& error);

}  // namespace words
