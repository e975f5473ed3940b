#include "game/words/LevelPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

namespace words {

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

// Longest first, ties in selection order: the order the generator sorts into
// anyway, so the shipped list reads like the board.
std::vector<std::string> ShipOrder(std::vector<std::string> answers) {
    std::stable_sort(answers.begin(), answers.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return answers;
}

// Answer preference: everyday words, and longer ones over shorter ones, with
// one letter more worth about three times fewer occurrences; a plural or
// third person counts one letter less (they read as filler). Integer
// arithmetic keeps the order the same on every machine.
int64_t AnswerScore(const DictWord& w) {
    int64_t weight = 1;
    const int letters = static_cast<int>(w.text.size()) - (w.sForm ? 1 : 0);
    for (int k = 0; k < letters; ++k) weight *= 3;
    return w.count * weight;
}

bool PreferredAnswer(const DictWord& a, const DictWord& b) {
    const int64_t sa = AnswerScore(a), sb = AnswerScore(b);
    if (sa != sb) return sa > sb;
    return a.text < b.text;
}

// The base word of a letter set: its most frequent word that is not a plural
// or third person.
bool PreferredBase(const DictWord& a, const DictWord& b) {
    if (a.count != b.count) return a.count > b.count;
    return a.text < b.text;
}

// Quarter steps of the count's order of magnitude: bases of one step are
// about equally common and are taken in a seeded order.
int CommonnessStep(int64_t count) {
    int step = 0;
    for (double c = static_cast<double>(count); c >= 1.7782794100389228; c /= 1.7782794100389228) ++step;
    return step;
}

// Frequent and well-known enough for `vocab`; the never-answers are left out
// apart from this.
bool InVocabulary(const DictWord& w, const Vocabulary& vocab) {
    return w.count >= vocab.minCount && w.size <= vocab.maxSize;
}

bool IsBonus(int level) {
    return std::find(kBonusLevels.begin(), kBonusLevels.end(), level) != kBonusLevels.end();
}

}  // namespace

int FirstLevel(std::size_t band) { return band == 0 ? 1 : kBands[band - 1].lastLevel + 1; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string LevelRecordJson(const PlannedLevel& level) {
    const auto join = [](const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& s : items) {
            if (!out.empty()) out += '|';
            out += s;
        }
        return out;
    };
    nlohmann::ordered_json record;
    record["word"] = level.wheel;
    record["answers"] = join(level.answers);
    record["validWords"] = join(level.validWords);
    return record.dump(2) + '\n';
}

// Looser with each band of longer wheels, which need more words to fill.
Vocabulary VocabularyFor(int level) {
    if (level <= kChildLevels) return {510, 20};  // 10 per million
    for (const Band& band : kBands)
        if (level <= band.lastLevel) return band.vocabulary;
    return kBands.back().vocabulary;
}

int TargetAnswers(std::size_t b, int level) {
    const Band& band = kBands[b];
    const int first = FirstLevel(b);
    const double t = static_cast<double>(level - first) / (band.lastLevel - first);
    const double rise = band.linear ? t : std::sqrt(t);
    return band.minAnswers + static_cast<int>(std::lround(rise * (band.maxAnswers - band.minAnswers)));
}

int DailyTargetAnswers(int letters) {
    for (const Band& band : kBands) {
        if (band.letters == letters) return band.minAnswers + kDailyExtraAnswers;
    }
    return kDailyMinAnswers;
}

Vocabulary DailyVocabulary() {
    for (const Band& band : kBands) {
        if (band.letters == kDailyLetters.front()) return band.vocabulary;
    }
    return VocabularyFor(kLevelCount - 1);
}

BoardSize BoundingBox(const std::vector<CrossedWord>& layout) {
    if (layout.empty()) return {};
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const CrossedWord& c : layout) {
        const int last = static_cast<int>(c.word.size()) - 1;
        const int endX = c.horizontal ? c.position.x + last : c.position.x;
        const int endY = c.horizontal ? c.position.y : c.position.y - last;  // vertical words run down
        minX = std::min({minX, c.position.x, endX});
        maxX = std::max({maxX, c.position.x, endX});
        minY = std::min({minY, c.position.y, endY});
        maxY = std::max({maxY, c.position.y, endY});
    }
    return {maxX - minX + 1, maxY - minY + 1};
}

struct LevelPlanner::Candidate {
    LetterCounts letters;
    const DictWord* base = nullptr;
    int step = 0;
    uint64_t order = 0;
    bool used = false;
    // Per vocabulary: the other words that could be answers, in order of
    // preference.
    std::map<Vocabulary, std::vector<const DictWord*>> pools;
};

AnswerHistory::AnswerHistory(const Dictionary& dict)
    : first_(dict.Words().data()), lastLevel_(dict.Words().size(), kNever), uses_(dict.Words().size()) {}

std::size_t AnswerHistory::IndexOf(const DictWord& w) const { return static_cast<std::size_t>(&w - first_); }

bool AnswerHistory::Allows(const DictWord& w, int level, Reuse reuse) const {
    const std::size_t k = IndexOf(w);
    const std::vector<int>& uses = uses_[k];
    if (static_cast<int>(uses.size()) >= kMaxAnswerLevels) {
        // Uses are in order: count those within the last kLevelCount levels.
        const auto inWindow = uses.end() - std::upper_bound(uses.begin(), uses.end(), level - kLevelCount);
        if (inWindow >= kMaxAnswerLevels) return false;
    }
    const int since = level - lastLevel_[k];
    switch (reuse) {
        case Reuse::Spaced: return since > kAnswerSpacing;
        case Reuse::NotRecent: return since > kRecentLevels;
        case Reuse::Any: return true;
    }
    return false;
}

void AnswerHistory::Use(const DictWord& w, int level) {
    const std::size_t k = IndexOf(w);
    lastLevel_[k] = level;
    uses_[k].push_back(level);
}

LevelPlanner::LevelPlanner(const Dictionary& dict, uint64_t seed) : dict_(dict), seed_(seed) {
    const Vocabulary loosest = VocabularyFor(kLevelCount - 1);
    for (const DictWord& w : dict_.Words()) {
        if (Eligible(w, loosest)) answerable_.push_back(&w);
        if (w.dailyBase) dailyOrder_.push_back(&w);
    }
    std::sort(answerable_.begin(), answerable_.end(),
              [](const DictWord* a, const DictWord* b) { return PreferredAnswer(*a, *b); });
    // A seeded shuffle of the daily bases (in text order before it).
    Rng rng{seed_ ^ 0xDA11DA11DA11DA11ull};
    for (std::size_t i = dailyOrder_.size(); i > 1; --i) {
        std::swap(dailyOrder_[i - 1], dailyOrder_[rng.Below(static_cast<uint32_t>(i))]);
    }
}

bool LevelPlanner::Eligible(const DictWord& w, const Vocabulary& vocab) const {
    return InVocabulary(w, vocab) && !w.neverAnswer;
}

std::vector<CrossedWord> LayoutOf(const std::vector<std::string>& answers) {
    CrosswordGenerator gen;
    gen.SetWords(answers);
    gen.RTL = false;
    return gen.Generate();
}

std::vector<LevelPlanner::Candidate> LevelPlanner::CandidatesFor(int letters) const {
    // One candidate per letter multiset; its base word is the most frequent
    // word spelled with all of those letters that could be an answer at all.
    const Vocabulary loosest = VocabularyFor(kLevelCount - 1);
    std::map<LetterCounts, const DictWord*> bases;
    for (const DictWord& w : dict_.Words()) {
        if (static_cast<int>(w.text.size()) != letters || w.sForm || !Eligible(w, loosest)) continue;
        auto [it, added] = bases.emplace(w.letters, &w);
        if (!added && PreferredBase(w, *it->second)) it->second = &w;
    }
    std::vector<Candidate> out;
    out.reserve(bases.size());
    for (const auto& [counts, base] : bases) out.push_back(CandidateOf(*base));
    // Common base words first; within one step of commonness a seeded
    // order, so that neighbouring levels do not run through the alphabet.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.step != b.step) return a.step > b.step;
        return std::tie(a.order, a.base->text) < std::tie(b.order, b.base->text);
    });
    return out;
}

LevelPlanner::Candidate LevelPlanner::CandidateOf(const DictWord& base) const {
    Candidate c;
    c.letters = base.letters;
    c.base = &base;
    c.step = CommonnessStep(base.count);
    c.order = Rng{seed_ ^ Fnv1a(base.text)}.Next();
    return c;
}

const std::vector<const DictWord*>& LevelPlanner::AnswerPool(Candidate& c, const Vocabulary& vocab) const {
    if (const auto it = c.pools.find(vocab); it != c.pools.end()) return it->second;
    std::vector<const DictWord*>& pool = c.pools[vocab];
    for (const DictWord* w : answerable_) {  // already in order of preference
        if (w != c.base && w->letters.FitsIn(c.letters) && InVocabulary(*w, vocab)) pool.push_back(w);
    }
    return pool;
}

std::vector<const DictWord*> LevelPlanner::PlaceableAnswers(Candidate& c, const Vocabulary& vocab, int target,
                                                            int need, int level, Reuse reuse,
                                                            const AnswerHistory& history) const {
    if (!Eligible(*c.base, vocab) || !history.Allows(*c.base, level, reuse)) return {};
    const std::vector<const DictWord*>& pool = AnswerPool(c, vocab);
    std::vector<const DictWord*> allowed;
    for (const DictWord* w : pool) {
        if (history.Allows(*w, level, reuse)) allowed.push_back(w);
    }
    if (static_cast<int>(allowed.size()) + 1 < need) return {};  // too few words to try laying out

    // The answers in the order they are accepted, base first; every prefix
    // is laid out completely by the generator. Plurals and third persons
    // never take more than a third of a board.
    const int maxSForms = target / 3;
    int sForms = 0;
    std::vector<const DictWord*> placeable = {c.base};
    std::vector<std::string> texts = {Upper(c.base->text)};
    for (const DictWord* w : allowed) {
        if (static_cast<int>(placeable.size()) >= target) break;
        if (w->sForm && sForms >= maxSForms) continue;
        std::vector<std::string> trial = texts;
        trial.push_back(Upper(w->text));
        trial = ShipOrder(std::move(trial));
        const std::vector<CrossedWord> layout = LayoutOf(trial);
        if (layout.size() != trial.size()) continue;
        const BoardSize box = BoundingBox(layout);
        if (box.width > kMaxBoardWidth || box.height > kMaxBoardHeight) continue;
        placeable.push_back(w);
        texts.push_back(Upper(w->text));
        if (w->sForm) ++sForms;
    }
    return placeable;
}

PlannedLevel LevelPlanner::PlanLevel(int number, int band, bool bonus, std::vector<Candidate>& candidates,
                                     AnswerHistory& history) const {
    const Band& b = kBands[static_cast<std::size_t>(band)];
    const int target = TargetAnswers(static_cast<std::size_t>(band), CurveLevel(number));
    const Vocabulary vocab = bonus ? VocabularyFor(0) : VocabularyFor(number);
    Candidate* chosen = nullptr;
    std::vector<const DictWord*> words;
    // The most common unused base that reaches the target with answers not
    // used lately, then with answers not used in the last few levels, then
    // with any; failing all that, the first that reaches the band's minimum.
    for (int need : {target, b.minAnswers}) {
        for (Reuse reuse : {Reuse::Spaced, Reuse::NotRecent, Reuse::Any}) {
            for (Candidate& c : candidates) {
                if (c.used) continue;
                words = PlaceableAnswers(c, vocab, target, need, number, reuse, history);
                if (static_cast<int>(words.size()) >= need) {
                    chosen = &c;
                    break;
                }
            }
            if (chosen) break;
        }
        if (chosen) break;
    }
    if (!chosen) throw std::runtime_error("no base word left for level " + std::to_string(number));
    chosen->used = true;

    std::vector<std::string> answers;
    for (const DictWord* w : words) {
        answers.push_back(Upper(w->text));
        history.Use(*w, number);
    }
    PlannedLevel level =
        MakeLevel(number, band, Upper(chosen->base->text), ShipOrder(std::move(answers)), MixSeed(number));
    level.bonus = bonus;
    level.target = target;
    return level;
}

uint64_t LevelPlanner::MixSeed(int number) const { return seed_ ^ (0xA5A5A5A5ull * static_cast<uint64_t>(number + 1)); }

std::string LevelPlanner::MixWheel(const std::string& base, uint64_t mixSeed, const std::set<std::string>& avoid) const {
    Rng rng{mixSeed};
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
                                     std::vector<std::string> answers, uint64_t mixSeed) const {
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

    for (const std::string& a : level.answers) level.answerWords.push_back(dict_.Find(Lower(a)));

    std::set<std::string> avoid = dict_.WheelAvoid();
    avoid.insert(answerSet.begin(), answerSet.end());
    avoid.insert(level.validWords.begin(), level.validWords.end());
    level.wheel = MixWheel(base, mixSeed, avoid);
    return level;
}

std::vector<PlannedLevel> LevelPlanner::Plan() {
    std::vector<PlannedLevel> levels;
    levels.reserve(kLevelCount);

    // The tutorial: the wheel reads T, H, E in its fixed order 0, 2, 1.
    PlannedLevel tutorial = MakeLevel(0, -1, "THE", {"THE", "HE"}, MixSeed(0));
    tutorial.wheel = "TEH";
    levels.push_back(std::move(tutorial));

    // Every letter set carries one level at most; the tutorial has taken T, H, E.
    std::map<int, std::vector<Candidate>> candidates;  // by letter count
    const LetterCounts tutorialLetters = LetterCounts::Of("the");
    const auto candidatesFor = [&](int letters) -> std::vector<Candidate>& {
        auto it = candidates.find(letters);
        if (it == candidates.end()) {
            it = candidates.emplace(letters, CandidatesFor(letters)).first;
            for (Candidate& c : it->second) c.used = c.letters == tutorialLetters;
        }
        return it->second;
    };
    AnswerHistory history(dict_);
    for (const DictWord* w : levels.front().answerWords) {
        if (w) history.Use(*w, 0);
    }
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        const Band& band = kBands[b];
        for (int number = FirstLevel(b); number <= band.lastLevel; ++number) {
            const bool bonus = IsBonus(number) && band.letters < kBonusLetters;
            levels.push_back(PlanLevel(number, static_cast<int>(b), bonus,
                                       candidatesFor(bonus ? kBonusLetters : band.letters), history));
        }
    }
    return levels;
}

int CurveLevel(int level) {
    if (level < kLevelCount) return level;
    const int first = FirstLevel(kBands.size() - 1);
    const int length = kBands.back().lastLevel - first + 1;
    return first + (level - kLevelCount) % length;
}

std::vector<PlannedLevel> LevelPlanner::PlanLater(int first, int last, const std::vector<PastLevel>& before) const {
    if (first < kLevelCount || last < first) throw std::runtime_error("no levels past the shipped ones asked for");
    const std::size_t band = kBands.size() - 1;
    // The levels before, the nearest last: their answers and letter sets.
    AnswerHistory history(dict_);
    std::vector<LetterCounts> wheels;
    int number = first - static_cast<int>(before.size());
    for (const PastLevel& level : before) {
        for (const std::string& a : level.answers) {
            if (const DictWord* w = dict_.Find(Lower(a))) history.Use(*w, number);
        }
        wheels.push_back(LetterCounts::Of(Lower(level.wheel)));
        ++number;
    }
    std::vector<Candidate> candidates = CandidatesFor(kBands[band].letters);
    std::vector<PlannedLevel> levels;
    for (number = first; number <= last; ++number) {
        // No two levels of any kLevelCount in a row share their letters.
        const std::size_t window = static_cast<std::size_t>(kLevelCount - 1);
        const std::set<LetterCounts> taken(wheels.size() > window ? wheels.end() - window : wheels.begin(),
                                           wheels.end());
        for (Candidate& c : candidates) c.used = taken.count(c.letters) != 0;
        PlannedLevel level = PlanLevel(number, static_cast<int>(band), false, candidates, history);
        wheels.push_back(LetterCounts::Of(Lower(level.baseWord)));
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<const DictWord*> LevelPlanner::FindDailyBases(const std::vector<PlannedLevel>& levels) const {
    std::set<LetterCounts> taken;
    for (const PlannedLevel& level : levels) taken.insert(LetterCounts::Of(Lower(level.baseWord)));
    const Vocabulary vocab = DailyVocabulary();
    const AnswerHistory none(dict_);
    std::vector<const DictWord*> bases;
    for (int letters : kDailyLetters) {
        for (Candidate& c : CandidatesFor(letters)) {
            if (taken.count(c.letters)) continue;
            const int target = DailyTargetAnswers(letters);
            if (static_cast<int>(PlaceableAnswers(c, vocab, target, target, 0, Reuse::Any, none).size()) >= target) {
                bases.push_back(c.base);
            }
        }
    }
    std::sort(bases.begin(), bases.end(), [](const DictWord* a, const DictWord* b) { return a->text < b->text; });
    return bases;
}

// A day's answers under the rules of a level, as the days of its week so
// far in `history` leave them.
std::vector<const DictWord*> LevelPlanner::DailyAnswers(const DictWord& base, int64_t day,
                                                        AnswerHistory& history) const {
    Candidate c = CandidateOf(base);
    const Vocabulary vocab = DailyVocabulary();
    const int target = DailyTargetAnswers(static_cast<int>(base.text.size()));
    const int level = static_cast<int>(day);
    std::vector<const DictWord*> words;
    for (int need : {target, kDailyMinAnswers}) {
        for (Reuse reuse : {Reuse::Spaced, Reuse::NotRecent, Reuse::Any}) {
            words = PlaceableAnswers(c, vocab, target, need, level, reuse, history);
            if (static_cast<int>(words.size()) >= need) {
                for (const DictWord* w : words) history.Use(*w, level);
                return words;
            }
        }
    }
    return {};
}

PlannedLevel LevelPlanner::PlanDaily(const CalendarDate& date) const {
    if (dailyOrder_.empty()) throw std::runtime_error("the word table has no daily base words");
    const int64_t n = static_cast<int64_t>(dailyOrder_.size());
    const auto baseOf = [&](int64_t day) { return dailyOrder_[static_cast<std::size_t>(((day % n) + n) % n)]; };
    const int64_t today = date.DayNumber();
    const int64_t monday = today - date.Weekday();
    AnswerHistory history(dict_);
    std::vector<const DictWord*> answers;
    for (int64_t day = monday; day <= today; ++day) answers = DailyAnswers(*baseOf(day), day, history);
    if (answers.empty()) {
        throw std::runtime_error("the daily base " + baseOf(today)->text + " gives no board");
    }
    std::vector<std::string> texts;
    for (const DictWord* w : answers) texts.push_back(Upper(w->text));
    const std::string base = Upper(baseOf(today)->text);
    PlannedLevel level = MakeLevel(static_cast<int>(today), -1, base, ShipOrder(std::move(texts)),
                                   seed_ ^ 0xDA11DA11ull ^ (0xA5A5A5A5ull * static_cast<uint64_t>(today + 1)));
    level.target = DailyTargetAnswers(static_cast<int>(base.size()));
    return level;
}

}  // namespace words
