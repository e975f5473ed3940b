// A list of found words as buttons, a page at a time: a tap on a word shows
// its meaning. The scene lays the words out (`layout` places as many of
// them, from `first`, as fit the area, and says how many); the previous
// and next buttons step through the pages and show only when there is a
// page that way. An empty list shows `emptyText`.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

class WordChips : public engine::Component {
public:
    using Layout = std::function<size_t(engine::GameObject& area, const std::vector<std::string>& words, size_t first)>;

    Layout layout;
    engine::GameObject* area = nullptr;       // holds the word buttons
    engine::GameObject* previous = nullptr;   // page buttons (either may be null)
    engine::GameObject* next = nullptr;
    engine::GameObject* emptyText = nullptr;  // shown while there is no word

    // Shows the words from the first page.
    void Show(std::vector<std::string> words);
    void NextPage();
    void PreviousPage();

    const std::vector<std::string>& words() const { return words_; }
    size_t page() const { return starts_.size() - 1; }

private:
    void ShowFrom(size_t first);

    std::vector<std::string> words_;
    std::vector<size_t> starts_{0};  // the first word of each page shown so far
    size_t end_ = 0;                 // after the last word on the page shown
};
