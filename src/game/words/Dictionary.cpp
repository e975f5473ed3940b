/*
 * Builds the sorted word table and answers look-ups in it. The constructor filters, sorts and
 * deduplicates the entries, then derives each word's letter counts and sForm flag. Find depends on
 * that order, and the Mark methods reach their entry through Find, changing only flags so the
 * order holds.
 */
#include "game/words/Dictionary.h"

#include <algorithm>

namespace words {

// Letters must be a-z, because c - 'a' is used directly as an index.
LetterCounts LetterCounts::Of(std::string_view lowerWord) {
    LetterCounts out;
    for (char c : lowerWord) {
        const int k = c - 'a';
        ++out.count[static_cast<std::size_t>(k)];
        out.mask |= 1u << k;
    }
    return out;
}

bool LetterCounts::FitsIn(const LetterCounts& pool) const {
    // The mask rejects a missing letter at once, but repeats need the counts: "tee" passes the
    // mask of "the" and fails on its second e.
    if ((mask & ~pool.mask) != 0) return false;
    for (std::size_t k = 0; k < count.size(); ++k) {
        if (count[k] > pool.count[k]) return false;
    }
    return true;
}

bool IsTableWord(std::string_view w) {
    return static_cast<int>(w.size()) >= kMinWordLetters && static_cast<int>(w.size()) <= kMaxWordLetters &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

Dictionary::Dictionary(std::vector<WordEntry> entries, std::set<std::string> wheelAvoid)
    : wheelAvoid_(std::move(wheelAvoid)) {
    // Must come before LetterCounts::Of, which does not check its input.
    std::erase_if(entries, [](const WordEntry& e) { return !IsTableWord(e.text); });
    // Stable, so that among equal texts the first entry given survives std::unique with its own
    // size, count and flags.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const WordEntry& a, const WordEntry& b) { return a.text < b.text; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const WordEntry& a, const WordEntry& b) { return a.text == b.text; }),
                  entries.end());
    words_.reserve(entries.size());
    for (WordEntry& e : entries) {
        DictWord w;
        w.letters = LetterCounts::Of(e.text);
        w.text = std::move(e.text);
        w.size = e.size;
        w.count = e.count;
        w.neverAnswer = e.neverAnswer;
        w.levelBase = e.levelBase;
        w.dailyBase = e.dailyBase;
        words_.push_back(std::move(w));
    }
    // A second pass, since Find needs the complete table.
    const auto isWord = [&](std::string_view t) { return t.size() >= 3 && Find(t) != nullptr; };
    for (DictWord& w : words_) {
        const std::string_view t = w.text;
        if (t.ends_with('s') && !t.ends_with("ss")) {
            // "boxes" matches through "box", "flies" through "fly"; the shorter word must itself
            // be in the table.
            w.sForm = isWord(t.substr(0, t.size() - 1)) ||
                      (t.ends_with("es") && isWord(t.substr(0, t.size() - 2))) ||
                      (t.ends_with("ies") && isWord(std::string(t.substr(0, t.size() - 3)) + "y"));
        }
    }
}

// The pointer refers into words_, whose contiguous storage lets callers turn it back into an
// index.
const DictWord* Dictionary::Find(std::string_view lowerWord) const {
    const auto it = std::lower_bound(words_.begin(), words_.end(), lowerWord,
                                     [](const DictWord& w, std::string_view t) { return w.text < t; });
    return it != words_.end() && it->text == lowerWord ? &*it : nullptr;
}

void Dictionary::MarkLevelBase(std::string_view lowerWord) {
    // Find returns a const entry, so its index is recovered to write to it; unknown words are
    // ignored.
    if (const DictWord* w = Find(lowerWord)) words_[static_cast<std::size_t>(w - words_.data())].levelBase = true;
}

void Dictionary::MarkDailyBase(std::string_view lowerWord) {
    if (const DictWord* w = Find(lowerWord)) words_[static_cast<std::size_t>(w - words_.data())].dailyBase = true;
}

}  // namespace words
