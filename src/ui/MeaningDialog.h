// The short meaning of a word the player found (from the shipped meaning
// table), or of the two words that cross at a tapped cell. A word without
// an entry says so. Opened over whatever is open (the extra-words list, the
// level-complete card), which comes back when it closes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"

class MeaningDialog : public Dialog {
public:
    static constexpr const char* kNoMeaning = "The game has no meaning for this word.";
    static constexpr const char* kStillLoading = "The meanings are still loading\u2026";
    static constexpr const char* kNoWord = "Tap a word you found, on the board or in a list, to see what it means.";

    // Lays the words and their meanings out on the card; set with the template.
    std::function<void(MeaningDialog&, const std::vector<std::string>& words)> fill;

    void SetWords(std::vector<std::string> words);
    const std::vector<std::string>& words() const { return words_; }

    // What the dialog says of a word: its meaning, kNoMeaning, or
    // kStillLoading while the page downloads the table (the card fills in
    // the meanings when it comes).
    static std::string MeaningOf(const std::string& word);

    void OnCloseClick();

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<std::string> words_;
    bool filled_ = false;
    bool waiting_ = false;  // a meaning said kStillLoading
};
