// The scene-wide holder of object templates (letter, cell, word line, flying
// letter holder, flying coin, level button), filled by the scene builder.
#pragma once
#include "engine/Engine.h"

class ObjectTemplates : public engine::Component, public engine::SceneInstance<ObjectTemplates> {
public:
    engine::Engine::Template letter;
    engine::Engine::Template cell;
    engine::Engine::Template lineWord;
    engine::Engine::Template flyLetterHolder;
    engine::Engine::Template rubyFly;
    engine::Engine::Template levelButton;
    engine::GameObject* textFlyTransform = nullptr;  // parent of the flying letters
};
