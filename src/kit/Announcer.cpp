/*
 * Gathers the label texts into a single line and passes it to engine::Announce on every enable.
 */
#include "kit/Announcer.h"

#include "engine/Engine.h"

std::string Announcer::Message() const {
    std::vector<engine::Text*> labels = texts;
    if (labels.empty()) gameObject().GetComponentsInChildren(labels);
    std::string message;
    for (const engine::Text* label : labels) {
        // Skipping empty labels before the join keeps separators single: "Level\nup", "" and
        // "Next" become "Level up Next".
        if (!label || label->text.empty()) continue;
        std::string line = label->text;
        for (char& c : line)
            if (c == '\n') c = ' ';
        if (!message.empty()) message += ' ';
        message += line;
    }
    return message;
}

void Announcer::OnEnable() { engine::Announce(Message()); }
