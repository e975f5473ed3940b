#include "ui/MeaningDialog.h"

#include "game/flow/Meanings.h"

void MeaningDialog::SetWords(std::vector<std::string> words) {
    words_ = std::move(words);
    filled_ = true;
    if (fill) fill(*this, words_);
}

std::string MeaningDialog::MeaningOf(const std::string& word) {
    const std::optional<std::string> meaning = Meanings::Lookup(word);
    return meaning && !meaning->empty() ? *meaning : kNoMeaning;
}

void MeaningDialog::OnCloseClick() {
    PlayButton();
    Close();
}

void MeaningDialog::Start() {
    Dialog::Start();
    // Opened by name without words: it says how to choose one.
    if (!filled_) SetWords({});
}
