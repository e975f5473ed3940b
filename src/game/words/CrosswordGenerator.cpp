#include "game/words/CrosswordGenerator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "engine/Utf8.h"

// ---- BoardLetters -----------------------------------------------------------

bool BoardLetters::Insert(Position p, char32_t letter) {
    if (Contains(p)) return false;
    const uint32_t cx = static_cast<uint32_t>(p.x) - static_cast<uint32_t>(originX_);
    const uint32_t cy = static_cast<uint32_t>(p.y) - static_cast<uint32_t>(originY_);
    if (cx >= width_ || cy >= height_) {
        GrowToInclude(p);
        return Insert(p, letter);
    }
    cells_[static_cast<std::size_t>(cy) * width_ + cx] = letter;
    ++size_;
    return true;
}

void BoardLetters::Clear() {
    std::fill(cells_.begin(), cells_.end(), U'\0');
    size_ = 0;
}

void BoardLetters::GrowToInclude(Position p) {
    // Extend the window towards p by at least its current size on that side,
    // so a board that keeps growing is copied only a few times.
    int64_t left = originX_, bottom = originY_;
    int64_t right = left + width_, top = bottom + height_;  // exclusive
    if (p.x < left) left = std::min<int64_t>(p.x, left - width_);
    if (p.x >= right) right = std::max<int64_t>(int64_t{p.x} + 1, right + width_);
    if (p.y < bottom) bottom = std::min<int64_t>(p.y, bottom - height_);
    if (p.y >= top) top = std::max<int64_t>(int64_t{p.y} + 1, top + height_);
    left = std::max<int64_t>(left, INT32_MIN);
    bottom = std::max<int64_t>(bottom, INT32_MIN);
    right = std::min<int64_t>(right, int64_t{INT32_MAX} + 1);
    top = std::min<int64_t>(top, int64_t{INT32_MAX} + 1);

    const auto newWidth = static_cast<uint32_t>(right - left);
    const auto newHeight = static_cast<uint32_t>(top - bottom);
    std::vector<char32_t> grown(static_cast<std::size_t>(newWidth) * newHeight, U'\0');
    const auto shiftX = static_cast<std::size_t>(originX_ - left);
    const auto shiftY = static_cast<std::size_t>(originY_ - bottom);
    for (uint32_t cy = 0; cy < height_; ++cy) {
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(cy) * width_), width_,
                    grown.begin() + static_cast<std::ptrdiff_t>((cy + shiftY) * newWidth + shiftX));
    }
    cells_.swap(grown);
    originX_ = static_cast<int32_t>(left);
    originY_ = static_cast<int32_t>(bottom);
    width_ = newWidth;
    height_ = newHeight;
}

// ---- CrosswordGenerator -----------------------------------------------------

const std::vector<CrossedWord>& CrosswordGenerator::Generate() {
    boardWords.clear();
    crossedWords.clear();
    placedLetters_.clear();
    boardLetters.Clear();
    extents_ = {};
    getIndex = 0;
    boardWords.reserve(words.size());
    crossedWords.reserve(words.size());

    // Longest first (in letters); equal lengths keep their order from the answer list.
    std::vector<std::pair<std::u32string, std::string>> sorted;
    sorted.reserve(words.size());
    for (std::string& w : words) sorted.emplace_back(engine::utf8::Decode(w), std::move(w));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (std::size_t i = 0; i < sorted.size(); ++i) words[i] = std::move(sorted[i].second);

    // After a success the search restarts from the longest unplaced word, so a
    // word that failed is retried once the board has grown. The search goes on
    // after the index where the failed word was found: with a duplicated answer
    // that cannot be placed, restarting behind its first copy would revisit the
    // same failures forever. In every other case that index is the word's first
    // copy anyway.
    for (int32_t index = GetNewWord(); index >= 0; index = GetNewWord()) {
        const auto i = static_cast<std::size_t>(index);
        getIndex = Insert(words[i], sorted[i].first) ? 0 : index + 1;
    }
    return crossedWords;
}

int32_t CrosswordGenerator::GetNewWord() const {
    for (std::size_t i = static_cast<std::size_t>(std::max(getIndex, 0)); i < words.size(); ++i) {
        if (std::find(boardWords.begin(), boardWords.end(), words[i]) == boardWords.end()) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void CrosswordGenerator::GetIntersections(std::u32string_view newWord, std::u32string_view boardWord,
                                          std::vector<PairInt>& out) {
    // Branch-free fill: every pair is written, and the write position only
    // advances past pairs whose letters match.
    out.resize(newWord.size() * boardWord.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < newWord.size(); ++i) {
        for (std::size_t j = 0; j < boardWord.size(); ++j) {
            out[count] = PairInt{static_cast<int32_t>(j), static_cast<int32_t>(i)};
            count += newWord[i] == boardWord[j] ? 1 : 0;
        }
    }
    out.resize(count);
}

void CrosswordGenerator::GetIntersections(std::string_view newWord, std::string_view boardWord,
                                          std::vector<PairInt>& out) {
    GetIntersections(engine::utf8::Decode(newWord), engine::utf8::Decode(boardWord), out);
}

bool CrosswordGenerator::InsertWordToBoard(const std::string& w) { return Insert(w, engine::utf8::Decode(w)); }

bool CrosswordGenerator::Insert(const std::string& w, std::u32string_view letters) {
    if (crossedWords.empty()) {
        Place(w, letters, true, Position{0, 0});
        return true;
    }

    const int32_t d = Direction();
    const auto length = static_cast<int32_t>(letters.size());
    int32_t bestScore = std::numeric_limits<int32_t>::max();
    bool found = false;
    bool bestHorizontal = false;
    Position bestFirst;

    for (std::size_t k = 0; k < crossedWords.size(); ++k) {
        const CrossedWord& c = crossedWords[k];
        GetIntersections(letters, placedLetters_[k], intersections_);
        const bool horizontal = !c.horizontal;
        for (const PairInt& pair : intersections_) {
            Position first;
            if (c.horizontal) {
                // Cross at (c.x + j, c.y); the new word is vertical.
                first = Position{c.position.x + pair.Value1, c.position.y - d * pair.Value2};
            } else {
                // Cross at (c.x, c.y + d*j); the new word is horizontal.
                first = Position{c.position.x - pair.Value2, c.position.y + d * pair.Value1};
            }
            if (!CheckValidPosition(letters, horizontal, first)) continue;
            const int32_t score = GetScore(length, horizontal, first);
            if (score < bestScore) {
                bestScore = score;
                bestHorizontal = horizontal;
                bestFirst = first;
                found = true;
            }
        }
    }
    if (!found) return false;
    Place(w, letters, bestHorizontal, bestFirst);
    return true;
}

bool CrosswordGenerator::CheckValidPosition(std::string_view w, bool horizontal, Position first) const {
    return CheckValidPosition(engine::utf8::Decode(w), horizontal, first);
}

bool CrosswordGenerator::CheckValidPosition(std::u32string_view w, bool horizontal, Position first) const {
    const int32_t d = Direction();
    // Step from one letter to the next, and the offset to the side neighbours.
    const int32_t stepX = horizontal ? 1 : 0;
    const int32_t stepY = horizontal ? 0 : d;
    const int32_t sideX = horizontal ? 0 : 1;
    const int32_t sideY = horizontal ? 1 : 0;
    const auto length = static_cast<int32_t>(w.size());

    // The cells just before the first letter and just after the last must be free.
    if (boardLetters.Contains(Position{first.x - stepX, first.y - stepY}) ||
        boardLetters.Contains(Position{first.x + stepX * length, first.y + stepY * length})) {
        return false;
    }
    Position p = first;
    for (std::size_t i = 0; i < w.size(); ++i, p.x += stepX, p.y += stepY) {
        const char32_t here = boardLetters.Get(p);
        if (here != U'\0') {
            // A crossing needs the same letter; its neighbours belong to the crossed word.
            if (here != w[i]) return false;
            continue;
        }
        if (boardLetters.Contains(Position{p.x + sideX, p.y + sideY}) ||
            boardLetters.Contains(Position{p.x - sideX, p.y - sideY})) {
            return false;
        }
    }
    return true;
}

int32_t CrosswordGenerator::GetScore(std::string_view w, bool horizontal, Position first) const {
    return GetScore(static_cast<int32_t>(engine::utf8::Length(w)), horizontal, first);
}

void CrosswordGenerator::Extents::Add(bool horizontal, Position first, int32_t length, bool rtl) {
    if (horizontal) {
        const int32_t lo = first.x, hi = first.x + length;
        minX = hasHorizontal ? std::min(minX, lo) : lo;
        maxX = hasHorizontal ? std::max(maxX, hi) : hi;
        hasHorizontal = true;
    } else {
        const int32_t lo = rtl ? first.y : first.y - length;
        const int32_t hi = rtl ? first.y + length : first.y;
        minY = hasVertical ? std::min(minY, lo) : lo;
        maxY = hasVertical ? std::max(maxY, hi) : hi;
        hasVertical = true;
    }
}

int32_t CrosswordGenerator::GetScore(int32_t length, bool horizontal, Position first) const {
    Extents e = extents_;
    e.Add(horizontal, first, length, RTL);
    const int32_t width = e.hasHorizontal ? e.maxX - e.minX : 0;
    const int32_t height = e.hasVertical ? e.maxY - e.minY : 0;
    const int32_t base = width < height ? 2 * height + 5 : width + height;
    const int32_t excess = width - height > 4 ? width - height + 1 : 0;
    return base + excess;
}

void CrosswordGenerator::Place(const std::string& w, std::u32string_view letters, bool horizontal, Position first) {
    boardWords.push_back(w);
    crossedWords.push_back(CrossedWord{first, w, horizontal});
    placedLetters_.emplace_back(letters);

    const auto length = static_cast<int32_t>(letters.size());
    extents_.Add(horizontal, first, length, RTL);

    const int32_t stepX = horizontal ? 1 : 0;
    const int32_t stepY = horizontal ? 0 : Direction();
    Position p = first;
    for (char32_t letter : letters) {
        boardLetters.Insert(p, letter);  // a crossing keeps the letter already there
        p.x += stepX;
        p.y += stepY;
    }
}
