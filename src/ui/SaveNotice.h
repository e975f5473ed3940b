// A lasting notice while progress cannot be saved: that it cannot, why, and
// that play goes on (or, while the saved progress could not be read, that
// it is kept and read when it can be). It follows the preference store every frame and goes
// away once a save works again. It lives on the persistent root, so it
// stays on screen through every scene. The same panel says for a while,
// after a start that found the stored progress damaged, that the game
// started afresh and where the damaged file is kept.
#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"

class SaveNotice : public engine::Component {
public:
    engine::GameObject* panel = nullptr;
    engine::Text* headline = nullptr;
    engine::Text* reason = nullptr;
    engine::Text* place = nullptr;
    // Breaks the reason into lines that fit its label; the scene that lays
    // the notice out sets it (without it the reason stays on one line).
    std::function<std::string(const std::string&)> fitReason;

    // Where its centre sits without a spot in the scene, in world units:
    // at `designY` when the visible top edge is at `designTop` or higher,
    // and as far under the top edge in a shorter window (under the game's
    // top bar).
    float designY = 4.86f;
    float designTop = 6.4f;

    static constexpr const char* kHeadline = "PROGRESS CANNOT BE SAVED";
    // While the saved progress could not be read: it is kept as it is, and
    // nothing of this play is saved over it.
    static constexpr const char* kUnreadHeadline = "PROGRESS IS NOT BEING SAVED";
    static constexpr const char* kNewerReason =
        "The saved progress is from a newer version of the game. It is kept as it is: play on in that version.";
    static constexpr const char* kSetAsideHeadline = "SAVED PROGRESS COULD NOT BE READ";
    static constexpr const char* kSetAsideReason = "The game starts afresh at level 1. The damaged file is kept:";
    // How long the notice of a damaged store stays, in seconds of play.
    static constexpr float kSetAsideSeconds = 12;
    // The reason line for a problem such as "the disk is full", with saving
    // retried or, while the saved progress is unread, with reading retried.
    static std::string ReasonText(const std::string& problem, bool unread = false);
    // The file or folder, shortened from the left to at most `length` characters.
    static std::string PlaceText(const std::string& path, size_t length = 52);

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void Place();
    std::string shown_;
    bool visible_ = false;
    float setAsideShownFor_ = 0;
};

// A scene that has something of its own where the notice would sit puts
// this on an object of its layout: the notice shows centred on it, at its
// scale, while the scene lasts.
class SaveNoticeSpot : public engine::Component, public engine::SceneInstance<SaveNoticeSpot> {
public:
    float scale = 1;
};
