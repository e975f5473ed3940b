// A flying coin: when its flight ends it shrinks away and credits one coin.
#pragma once
#include "engine/Object.h"

class RubyFly : public engine::Component {
public:
    // The completion callback of the coin's flight.
    void OnMoveComplete();
};
