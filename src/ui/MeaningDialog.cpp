#include "ui/MeaningDialog.h"

#include "game/flow/Meanings.h"

void MeaningDialog::SetWords(std::vector<std::string> words) {
    words_ = std::move(words);
    filled_ = true;
    if (fill) fill(*this, words_);
    waiting_ = !words_.empty() && Meanings::StillLoading();
}

std::string MeaningDialog::MeaningOf(const std::string& word) {
    const std::optional<std::string> meaning = Meanings::Lookup(word);
    if (!meaning && Meanings::StillLoading()) return kStillLoading;
    return meaning && !meaning->empty() ? *meaning : kNoMeaning;
}

void MeaningDialog::OnCloseClick() {
    PlayButton();
    Close();
}

void MeaningDialog::Update() {
    Dialog::Update();
    // The page wakes the frames when the table comes.
    if (waiting_ && !Meanings::StillLoading()) SetWords(words_);
}

void MeaningDialog::Start() {
    Dialog::Start();
    // Opened by name without words: it says how to choose one.
    if (!filled_) SetWords({});
}
