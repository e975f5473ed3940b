// Start-up shared by every scene controller: the persistent root object, the
// scene-entry counter and saving the preference store.
#pragma once
#include <string>

#include "engine/Engine.h"

class BaseController : public engine::Component {
public:
    engine::Engine::Template gameMaster;  // the persistent root; may be empty
    std::string sceneName;
    int32_t numofEnterScene = 0;

    static std::string EnterSceneKey(const std::string& sceneName) { return "numof_enter_scene_" + sceneName; }

protected:
    void Awake() override;
    void Start() override;
};
