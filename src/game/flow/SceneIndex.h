// The game's scenes, in one table: the build index each is registered and
// loaded by, and the name the command line, the page's address, the scene
// entry counters and the engine's log use.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct SceneIndex {
    static constexpr int Home = 0;  // home screen
    static constexpr int Map = 1;   // level map
    static constexpr int Game = 2;  // the game scene, where levels are played
    static constexpr int Icon = 8;  // the program's icon, drawn by the game (scripts/make_icons.sh)
    // Shown instead of the game when another running copy owns the data folder.
    static constexpr int InUse = 9;
    // The icon inside the circle a phone's home screen may cut it to (the web page's).
    static constexpr int MaskableIcon = 10;

    struct Entry {
        int index;
        const char* name;
        bool startable;  // a run may be asked to start in it (--scene, ?scene=)
    };
    static constexpr Entry kScenes[] = {
        {Home, "home", true}, {Map, "map", true}, {Game, "game", true}, {Icon, "icon", true}, {InUse, "in use", false},
        {MaskableIcon, "icon-maskable", true},
    };

    // The name of a scene of the table ("" for another index).
    static constexpr const char* NameOf(int index) {
        for (const Entry& e : kScenes)
            if (e.index == index) return e.name;
        return "";
    }
    // The scene a run may start in by that name.
    static constexpr std::optional<int> Startable(std::string_view name) {
        for (const Entry& e : kScenes)
            if (e.startable && name == e.name) return e.index;
        return std::nullopt;
    }
    // Those names, for a message: "home, map, game or icon".
    static std::string StartableNames() {
        std::string out;
        int left = 0;
        for (const Entry& e : kScenes) left += e.startable ? 1 : 0;
        for (const Entry& e : kScenes) {
            if (!e.startable) continue;
            out += e.name;
            --left;
            out += left > 1 ? ", " : left == 1 ? " or " : "";
        }
        return out;
    }
};
