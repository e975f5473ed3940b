#include "ui/WordChips.h"

#include "engine/Engine.h"

void WordChips::Show(std::vector<std::string> words) {
    words_ = std::move(words);
    starts_ = {0};
    ShowFrom(0);
}

void WordChips::NextPage() {
    if (end_ >= words_.size()) return;
    starts_.push_back(end_);
    ShowFrom(end_);
}

void WordChips::PreviousPage() {
    if (starts_.size() < 2) return;
    starts_.pop_back();
    ShowFrom(starts_.back());
}

void WordChips::ShowFrom(size_t first) {
    engine::GameObject& holder = area ? *area : gameObject();
    // Destroyed objects turn inactive at once; they go at the end of the frame.
    std::vector<engine::GameObject*> old;
    for (const auto& child : holder.children()) old.push_back(child.get());
    for (engine::GameObject* child : old) engine::Engine::Current().Destroy(*child);
    size_t placed = 0;
    if (layout && first < words_.size()) placed = layout(holder, words_, first);
    // A word too wide for the area still takes a page of its own.
    if (placed == 0 && first < words_.size()) placed = 1;
    end_ = first + placed;
    if (emptyText) emptyText->SetActive(words_.empty());
    if (previous) previous->SetActive(starts_.size() > 1);
    if (next) next->SetActive(end_ < words_.size());
}
