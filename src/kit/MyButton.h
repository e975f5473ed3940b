// The base of the game's buttons: hooks the click control on its object
// and plays the default button sound on every click. Derived buttons
// override OnButtonClick and run this one first.
#pragma once
#include "engine/UI.h"

class MyButton : public engine::Component {
public:
    engine::Button* button = nullptr;  // the click control on the same object

    virtual void OnButtonClick();

protected:
    void Start() override;

private:
    engine::Connection click_;
};
