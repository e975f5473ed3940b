#include "ui/SaveNotice.h"

#include <cctype>

#include "engine/PreferenceStore.h"

std::string SaveNotice::ReasonText(const std::string& problem) {
    std::string text = problem;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ". Play goes on; saving is retried.";
}

std::string SaveNotice::PlaceText(const std::string& path, size_t length) {
    if (path.size() <= length || length < 4) return path;
    // Whole UTF-8 characters only: the cut moves past continuation bytes.
    size_t cut = path.size() - (length - 3);
    while (cut < path.size() && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) ++cut;
    return "..." + path.substr(cut);
}

void SaveNotice::Start() { Refresh(); }

void SaveNotice::Update() { Refresh(); }

void SaveNotice::Refresh() {
    const engine::PreferenceStore& store = engine::Preferences();
    const std::string& problem = store.saveProblem();
    const bool show = !problem.empty();
    if (show == visible_ && (!show || problem + store.problemPath() == shown_)) return;
    visible_ = show;
    shown_ = problem + store.problemPath();
    if (headline) headline->text = kHeadline;
    if (reason) reason->text = !show ? "" : fitReason ? fitReason(ReasonText(problem)) : ReasonText(problem);
    if (place) place->text = show ? PlaceText(store.problemPath()) : "";
    if (panel) panel->SetActive(show);
}
