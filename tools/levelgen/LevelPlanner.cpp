#include "LevelPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace levelgen {

namespace {

// splitmix64: small, fast, and the same sequence everywhere.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }
};

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Longest first, ties in selection order: the order the generator sorts into
// anyway, so the shipped list reads like the board.
std::vector<std::string> ShipOrder(std::vector<std::string> answers) {
    std::stable_sort(answers.begin(), answers.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return answers;
}

// Answer preference: common words first, then longer ones, then words that
// do not end in s (plurals and third persons read as filler), then alphabetical.
bool PreferredAnswer(const DictWord& a, const DictWord& b) {
    const auto key = [](const DictWord& w) {
        return std::make_tuple(w.size, -static_cast<int>(w.text.size()), w.text.back() == 's', std::cref(w.text));
    };
    return key(a) < key(b);
}

int TargetAnswers(const Band& band, int level) {
    const double t = static_cast<double>(level - band.firstLevel) / (band.lastLevel - band.firstLevel);
    return band.minAnswers + static_cast<int>(std::lround(t * (band.maxAnswers - band.minAnswers)));
}

}  // namespace

struct LevelPlanner::Candidate {
    LetterCounts letters;
    const DictWord* base = nullptr;
    uint64_t order = 0;
    bool used = false;
    bool evaluated = false;
    // Answers in the order they were accepted, base first. Every prefix of
    // this list is laid out completely by the generator.
    std::vector<std::string> placeable;
};

LevelPlanner::LevelPlanner(const Dictionary& dict, const std::set<std::string>& blocked, uint64_t seed)
    : dict_(dict), blocked_(blocked), seed_(seed) {}

std::vector<CrossedWord> LayoutOf(const std::vector<std::string>& answers) {
    CrosswordGenerator gen;
    gen.SetWords(answers);
    gen.RTL = false;
    return gen.Generate();
}

std::vector<LevelPlanner::Candidate> LevelPlanner::CandidatesFor(int letters) const {
    // One candidate per letter multiset; its base word is the most common
    // answer-list word spelled with all of those letters.
    std::map<LetterCounts, const DictWord*> bases;
    for (const DictWord& w : dict_.Words()) {
        if (static_cast<int>(w.text.size()) != letters || w.size > kMaxAnswerSize) continue;
        auto [it, added] = bases.emplace(w.letters, &w);
        if (!added && PreferredAnswer(w, *it->second)) it->second = &w;
    }
    std::vector<Candidate> out;
    out.reserve(bases.size());
    for (const auto& [counts, base] : bases) {
        Candidate c;
        c.letters = counts;
        c.base = base;
        c.order = Rng{seed_ ^ Fnv1a(base->text)}.Next();
        out.push_back(std::move(c));
    }
    // Common base words first; within one list size a seeded order, so that
    // neighbouring levels do not run through the alphabet.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.base->size, a.order, a.base->text) < std::tie(b.base->size, b.order, b.base->text);
    });
    return out;
}

const std::vector<std::string>& LevelPlanner::PlaceableAnswers(Candidate& c, int limit) const {
    if (c.evaluated) return c.placeable;
    c.evaluated = true;

    std::vector<const DictWord*> pool;
    for (const DictWord& w : dict_.Words()) {
        if (w.size <= kMaxAnswerSize && &w != c.base && w.letters.FitsIn(c.letters)) pool.push_back(&w);
    }
    std::sort(pool.begin(), pool.end(), [](const DictWord* a, const DictWord* b) { return PreferredAnswer(*a, *b); });

    c.placeable = {Upper(c.base->text)};
    for (const DictWord* w : pool) {
        if (static_cast<int>(c.placeable.size()) >= limit) break;
        std::vector<std::string> trial = c.placeable;
        trial.push_back(Upper(w->text));
        trial = ShipOrder(std::move(trial));
        if (LayoutOf(trial).size() == trial.size()) c.placeable.push_back(Upper(w->text));
    }
    return c.placeable;
}

std::string LevelPlanner::MixWheel(const std::string& base, int number, const std::set<std::string>& avoid) const {
    Rng rng{seed_ ^ (0xA5A5A5A5ull * static_cast<uint64_t>(number + 1))};
    std::string fallback;
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string mixed = base;
        for (std::size_t i = mixed.size() - 1; i > 0; --i) {
            std::swap(mixed[i], mixed[rng.Below(static_cast<uint32_t>(i + 1))]);
        }
        if (mixed == base) continue;
        if (!avoid.count(Lower(mixed))) return mixed;  // not a word the player could spot
        if (fallback.empty()) fallback = mixed;
    }
    if (fallback.empty()) throw std::runtime_error("cannot mix the letters of " + base);
    return fallback;
}

PlannedLevel LevelPlanner::MakeLevel(int number, int band, const std::string& base,
                                     std::vector<std::string> answers) const {
    PlannedLevel level;
    level.number = number;
    level.band = band;
    level.baseWord = base;
    level.answers = std::move(answers);
    level.layout = LayoutOf(level.answers);

    const LetterCounts pool = LetterCounts::Of(Lower(base));
    std::set<std::string> answerSet;
    for (const std::string& a : level.answers) answerSet.insert(Lower(a));
    for (const DictWord& w : dict_.Words()) {
        if (w.letters.FitsIn(pool) && !answerSet.count(w.text)) level.validWords.push_back(w.text);
    }

    std::set<std::string> avoid = blocked_;
    avoid.insert(answerSet.begin(), answerSet.end());
    avoid.insert(level.validWords.begin(), level.validWords.end());
    level.wheel = MixWheel(base, number, avoid);
    return level;
}

std::vector<PlannedLevel> LevelPlanner::Plan() {
    std::vector<PlannedLevel> levels;
    levels.reserve(kLevelCount);

    // The tutorial: the wheel reads T, H, E in its fixed order 0, 2, 1.
    PlannedLevel tutorial = MakeLevel(0, -1, "THE", {"THE", "HE"});
    tutorial.wheel = "TEH";
    levels.push_back(std::move(tutorial));

    std::set<LetterCounts> usedLetters = {LetterCounts::Of("the")};
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        const Band& band = kBands[b];
        std::vector<Candidate> candidates = CandidatesFor(band.letters);
        for (int number = band.firstLevel; number <= band.lastLevel; ++number) {
            const int target = TargetAnswers(band, number);
            Candidate* chosen = nullptr;
            // The most common unused base that reaches the target; failing
            // that, the first that reaches the band's minimum.
            for (int need : {target, band.minAnswers}) {
                for (Candidate& c : candidates) {
                    if (c.used || usedLetters.count(c.letters)) continue;
                    if (static_cast<int>(PlaceableAnswers(c, band.maxAnswers).size()) >= need) {
                        chosen = &c;
                        break;
                    }
                }
                if (chosen) break;
            }
            if (!chosen) throw std::runtime_error("no base word left for level " + std::to_string(number));
            chosen->used = true;
            usedLetters.insert(chosen->letters);

            const auto count = std::min<std::size_t>(static_cast<std::size_t>(target), chosen->placeable.size());
            std::vector<std::string> answers(chosen->placeable.begin(),
                                             chosen->placeable.begin() + static_cast<std::ptrdiff_t>(count));
            levels.push_back(MakeLevel(number, static_cast<int>(b), Upper(chosen->base->text),
                                       ShipOrder(std::move(answers))));
        }
    }
    return levels;
}

}  // namespace levelgen
