// Chooses the base word, wheel order, answers and extra words of every level.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "game/board/CrosswordGenerator.h"

namespace levelgen {

// A run of levels with one wheel size; the number of answers grows linearly
// from minAnswers at the first level to maxAnswers at the last.
struct Band {
    int firstLevel;
    int lastLevel;
    int letters;
    int minAnswers;
    int maxAnswers;
};

inline constexpr int kLevelCount = 721;

// Level 0 is the tutorial and is fixed; the bands cover levels 1 to 720.
inline const std::vector<Band> kBands = {
    {1, 20, 3, 2, 3},
    {21, 100, 4, 3, 5},
    {101, 250, 5, 4, 7},
    {251, 450, 6, 5, 9},
    {451, 720, 7, 7, 12},
};

struct PlannedLevel {
    int number = 0;
    int band = -1;                        // index into kBands; -1 for the tutorial
    std::string baseWord;                 // upper case
    std::string wheel;                    // the base word's letters, mixed up, upper case
    std::vector<std::string> answers;     // upper case, in the order they are shipped
    std::vector<std::string> validWords;  // lower case, sorted
    std::vector<CrossedWord> layout;      // the board the game will build from `answers`
};

class LevelPlanner {
public:
    // `blocked` keeps offensive words off the wheel as well.
    LevelPlanner(const Dictionary& dict, const std::set<std::string>& blocked, uint64_t seed);

    // All levels 0..kLevelCount-1. Throws std::runtime_error if a band runs
    // out of base words.
    std::vector<PlannedLevel> Plan();

private:
    struct Candidate;  // one letter multiset that could carry a level

    std::vector<Candidate> CandidatesFor(int letters) const;
    const std::vector<std::string>& PlaceableAnswers(Candidate& c, int limit) const;
    PlannedLevel MakeLevel(int number, int band, const std::string& base, std::vector<std::string> answers) const;
    std::string MixWheel(const std::string& base, int number, const std::set<std::string>& avoid) const;

    const Dictionary& dict_;
    const std::set<std::string>& blocked_;
    uint64_t seed_;
};

// The layout the game computes for these answers (left-to-right mode).
std::vector<CrossedWord> LayoutOf(const std::vector<std::string>& answers);

}  // namespace levelgen
