// Says its labels to a player who uses a screen reader each time its
// object comes on screen (a notice, the level-complete card, a guide):
// engine::Announce with the texts joined, the given ones or else every
// label shown under the object.
#pragma once
#include <string>
#include <vector>

#include "engine/UI.h"

class Announcer : public engine::Component {
public:
    std::vector<engine::Text*> texts;  // empty: every active label under the object, in tree order

    // What it says now.
    std::string Message() const;

protected:
    void OnEnable() override;
};
