#include "scenes/WordChipsView.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "game/flow/DialogRequests.h"
#include "scenes/Look.h"
#include "scenes/SceneContext.h"
#include "scenes/SceneParts.h"
#include "ui/KeyboardControls.h"
#include "ui/WordChips.h"

using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr float kGap = 12;        // between two words, and two rows
constexpr float kPad = 16;        // the text's margin inside its button
constexpr float kPagerSize = 56;  // the round page buttons

// The draw order of the nearest graphic at or above the object: words made
// after the scene was built draw with the card they lie on.
int OrderAt(GameObject& o) {
    for (GameObject* at = &o; at; at = at->parent())
        if (const auto* g = at->GetComponent<engine::Graphic>()) return g->order;
    return 0;
}

}  // namespace

WordChips& BuildWordChips(GameObject& parent, const std::string& name, Vec2 size, Vec2 position,
                          const WordChipsLook& look) {
    GameObject& root = MakeUi(parent, name, size, position);
    auto& chips = root.AddComponent<WordChips>();
    chips.area = &MakeUi(root, name + "Words", size);
    chips.area->AddComponent<FocusGroup>();  // one stop of Tab; the arrows go from word to word
    if (!look.emptyText.empty()) {
        chips.emptyText = &Label(root, name + "Empty",
                                 WrapText(look.emptyText, Look::Current().TextSize(look.fontSize * 0.9f), size.x),
                                 look.fontSize * 0.9f, size, {}, look.emptyColor);
        chips.emptyText->SetActive(false);
    }
    const float pagerX = size.x / 2 + kGap + kPagerSize / 2;
    chips.previous = &MakeButton(root, name + "Previous", "<", {kPagerSize, kPagerSize}, {-pagerX, 0},
                                 look.pagerFace, [&chips] { chips.PreviousPage(); }, 34);
    chips.next = &MakeButton(root, name + "Next", ">", {kPagerSize, kPagerSize}, {pagerX, 0}, look.pagerFace,
                             [&chips] { chips.NextPage(); }, 34);
    chips.previous->SetActive(false);
    chips.next->SetActive(false);
    // At the first or last page the keys go on from the other page button.
    chips.previous->AddComponent<FocusFallback>().to = chips.next;
    chips.next->AddComponent<FocusFallback>().to = chips.previous;

    const float fontSize = look.fontSize;
    const engine::Color face = look.face;
    chips.layout = [size, fontSize, face](GameObject& area, const std::vector<std::string>& words, size_t first) {
        engine::FontMetrics& metrics = engine::Engine::Current().fontMetrics();
        // Made for the look of the moment: larger text makes larger buttons.
        const float textSize = Look::Current().TextSize(fontSize);
        const float height = textSize * 1.8f;
        const int maxRows = std::max(1, static_cast<int>((size.y + kGap) / (height + kGap)));
        // Rows of word indexes and their widths, filled left to right.
        std::vector<std::vector<size_t>> rows;
        std::vector<float> rowWidths;
        size_t k = first;
        for (; k < words.size(); ++k) {
            const float w = std::min(size.x, metrics.TextWidth(words[k], textSize, true) + 2 * kPad);
            if (!rows.empty() && rowWidths.back() + kGap + w <= size.x) {
                rows.back().push_back(k);
                rowWidths.back() += kGap + w;
            } else if (static_cast<int>(rows.size()) < maxRows) {
                rows.push_back({k});
                rowWidths.push_back(w);
            } else {
                break;
            }
        }
        // Centred, rows from the top of the area down.
        const float top = (static_cast<float>(rows.size()) * (height + kGap) - kGap) / 2;
        for (size_t r = 0; r < rows.size(); ++r) {
            float x = -rowWidths[r] / 2;
            const float y = top - height / 2 - static_cast<float>(r) * (height + kGap);
            for (size_t index : rows[r]) {
                const std::string& word = words[index];
                const float w = std::min(size.x, metrics.TextWidth(word, textSize, true) + 2 * kPad);
                GameObject& chip = MakeButton(area, "Word_" + word, word, {w, height}, {x + w / 2, y}, face,
                                              [word] { DialogRequests::ShowMeaning({word}); }, textSize);
                SetOrder(chip, OrderAt(area));
                x += w + kGap;
            }
        }
        return k - first;
    };
    return chips;
}

}  // namespace scenes
