#include "ui/SaveNotice.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/PreferenceStore.h"

std::string SaveNotice::ReasonText(const std::string& problem, bool unread) {
    std::string text = problem;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (unread) return "The saved progress cannot be read: " + problem + ". It is kept and read as soon as it can be.";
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

void SaveNotice::Place() {
    // The notice lives on the persistent root, at the world origin, so it
    // follows the camera's top edge or the scene's spot itself.
    engine::Transform& t = transform();
    if (const SaveNoticeSpot* spot = SaveNoticeSpot::instance; spot && spot->isActiveAndEnabled()) {
        const engine::Vec3 at = spot->transform().position();
        t.SetLocalPosition({at.x, at.y, 0});
        t.SetLocalScale(0.01f * spot->scale);
        return;
    }
    const engine::Camera* cam = engine::Camera::main();
    const float top = cam ? cam->transform().position().y + cam->orthographicSize : designTop;
    // A taller window keeps the design's place; a shorter one (landscape)
    // brings the notice down with its top edge, so it stays on screen.
    t.SetLocalPosition({0, designY + std::min(0.f, top - designTop), 0});
    t.SetLocalScale(0.01f);
}

void SaveNotice::Refresh() {
    engine::PreferenceStore& store = engine::Preferences();
    const std::string& problem = store.saveProblem();
    // A store that cannot be saved says so first; the damaged-store notice
    // waits for its turn and then counts its time on screen.
    const bool setAside = problem.empty() && store.setAside();
    if (setAside && visible_ && shown_ == store.setAside()->string()) {
        setAsideShownFor_ += engine::Time::deltaTime();
        if (setAsideShownFor_ >= kSetAsideSeconds) store.ForgetSetAside();
        else engine::Engine::Current().RequestFrameAt(engine::Time::time() + kSetAsideSeconds - setAsideShownFor_);
    }
    const bool show = !problem.empty() || store.setAside();
    if (show) Place();
    const bool unread = store.unread();
    const std::string key = !problem.empty() ? problem + store.problemPath() + (unread ? "?" : "")
                            : show           ? store.setAside()->string()
                                             : "";
    if (show == visible_ && key == shown_) return;
    visible_ = show;
    shown_ = key;
    if (!problem.empty() || !show) {
        if (headline) headline->text = unread ? kUnreadHeadline : kHeadline;
        const std::string why = store.tooNew() ? kNewerReason : ReasonText(problem, unread);
        if (reason) reason->text = !show ? "" : fitReason ? fitReason(why) : why;
        if (place) place->text = show ? PlaceText(store.problemPath()) : "";
    } else {
        if (headline) headline->text = kSetAsideHeadline;
        if (reason) reason->text = fitReason ? fitReason(kSetAsideReason) : kSetAsideReason;
        if (place) place->text = PlaceText(store.setAside()->string());
    }
    if (panel) panel->SetActive(show);
}
