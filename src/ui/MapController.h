// The level map's controller: brings the newest unlocked level into view,
// fills in only the entries that are in view (the list holds the 721 shipped
// levels and every level reached past them), and
// shows what the game scene left to say (a level that could not load, or
// that every level is solved).
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "game/scene/BaseController.h"

class MapController : public BaseController, public engine::SceneInstance<MapController> {
public:
    engine::ScrollView* scrollRect = nullptr;
    engine::GameObject* levelContent = nullptr;  // one child per level, in order
    // Fills an entry (a child of levelContent) with a level button; set with the scene.
    engine::Engine::Template entryTemplate;
    float rowHeight = 150;   // layout units between rows of entries
    int columns = 5;
    engine::GameObject* allSolvedBanner = nullptr;  // shown once every level is solved
    engine::GameObject* playButton = nullptr;       // hidden once every level is solved
    engine::Text* progressText = nullptr;

    // The range of entries currently filled in and active.
    int firstVisible() const { return first_; }
    int lastVisible() const { return last_; }
    // Fills in and shows exactly the entries in view.
    void RefreshVisible();
    // The level to keep in view while the entries are laid out again (in
    // rows of another length, or a view of another height): the newest one
    // while it is in view, else the one in the middle of the view.
    int LevelToKeepInView() const;
    // After such a change: brings that level into view and fills in what
    // is in view now.
    void ShowAfterRelayout(int level);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetEntryActive(int index, bool active);
    int first_ = 0, last_ = -1;
    float lastOffset_ = -1e9f;
};
