// The dialogs a scene can show, each registered once under its name: the
// template that makes it (an object carrying its Dialog class) and what
// showing it by name also does (a counter, say). The dialog controller
// makes dialogs from it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "game/flow/DialogType.h"

class DialogRegistry {
public:
    struct Entry {
        DialogType type;
        engine::Engine::Template make;
        // Runs each time the dialog is shown by name, before the option may
        // discard it.
        std::function<void()> onShow;
    };

    // Registers the dialog, or replaces the one of that name.
    void Add(DialogType type, engine::Engine::Template make, std::function<void()> onShow = {}) {
        entries_[std::string(type.id())] = Entry{type, std::move(make), std::move(onShow)};
    }
    // The entry of that name, or nullptr.
    const Entry* Find(std::string_view name) const {
        const auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Entry* Find(DialogType type) const { return Find(type.id()); }
    bool empty() const { return entries_.empty(); }
    // The name of every dialog registered, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries_) names.push_back(entry.first);
        return names;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};
