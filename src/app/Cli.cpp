/*
 * Turns the argument list into a CliOptions value, or into an error text with nothing returned.
 * ParseCli looks for help and version first, then for a subcommand in the first place, then walks
 * the rest with one index that its lambdas also advance when a flag takes a value. Flags may come
 * in any order, so the rules about combinations run after that walk. Nothing is carried out here:
 * the caller gets plain values and decides what to run.
 */
#include "app/Cli.h"

#include <charconv>

#include "game/flow/Const.h"
#include "game/flow/SceneIndex.h"
#include "game/words/CalendarDate.h"

namespace {
// Succeeds when the whole text is one number: from_chars takes no leading space or plus sign, and
// the test against end refuses trailing text. "12x" fails, yet out already holds 12 by then, so
// callers must not use it after false. Empty and overflowing text fail through ec.
bool ToInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// The literals join into one string that lives as long as the program, so the pointer needs no
// freeing. The fallback size is written out by hand and has to follow the width and height
// defaults in CliOptions.
const char* UsageText() {
    return "usage:\n"
           "  wordgame [options]              play in a window\n"
           "  wordgame --headless [options]   play without a window (tests, automation)\n"
           "  wordgame prefs [--data-dir DIR] [--reset]\n"
           "                                  list (or delete) the stored progress\n"
           "  wordgame layout LEVEL | --all   print the crossword layout of level records\n"
           "  wordgame daily [YYYY-MM-DD]     print the daily level's record of that date\n"
           "                                  (today, the local date, without one)\n"
           "  wordgame --help | --version\n"
           "options:\n"
           "  --frames N          stop after N frames of 1/60 s\n"
           "  --level N           play level N (0-based; also unlocks it): 0 to 720 are the\n"
           "                      shipped levels, later ones are made as they are reached\n"
           "  --daily             play today's daily level\n"
           "  --scene NAME        start in the home, map or game scene, or show the icon\n"
           "                      (icon; icon-maskable: inside a phone's icon mask)\n"
           "                      (default: home, or game with --level or --daily)\n"
           "  --data-dir DIR      where progress is stored\n"
           "  --resource-dir DIR  the game data folder (levels/, config.json); by default\n"
           "                      $WORDGAME_RESOURCE_DIR, else <prefix>/share/wordgame/data,\n"
           "                      else data/ beside the program\n"
           "  --script FILE       run an input script (one command per line)\n"
           "  --size WxH          window size in points (default: as it was left, else 450x800)\n"
           "  --video-driver NAME SDL video driver (offscreen, dummy, x11, wayland...)\n"
           "  --screenshot FILE   write a PNG of the last frame at exit\n"
           "  --seed N            make the run's random choices (card order, compliments)\n"
           "                      the same as another run with that seed\n"
           "  --wall-clock S      hold the wall clock at S seconds (local time since 1970)\n"
           "                      for the whole run: cooldowns, the daily gift and the\n"
           "                      daily level (also of daily and prefs) read it\n"
           "  --quiet             print errors only\n"
           "keys: type a word and press Enter (Backspace takes a letter back, Escape drops\n"
           "  the word), Space shuffles, F2 hint, F3 pick box, Escape pauses. On every\n"
           "  screen Tab, Shift+Tab and the arrows move the focus ring between controls\n"
           "  and Enter or Space presses the one in focus; with the pick box armed the\n"
           "  arrows pick a cell and Enter opens it.\n";
}

std::optional<CliOptions> ParseCli(const std::vector<std::string>& args, std::string& error) {
    CliOptions o;
    size_t i = 0;
    // Asked for anywhere, help and the version win over everything else.
    for (const std::string& a : args) {
        // This scan does not know which words are values, so `--script --help` prints help too.
        if (a == "--help" || a == "-h") { o.command = CliOptions::Command::Help; return o; }
        if (a == "--version") { o.command = CliOptions::Command::Version; return o; }
    }
    if (!args.empty()) {
        // A subcommand counts in first place alone; i = 1 keeps the walk below from meeting its
        // name again. In `--quiet prefs` the command stays Play and "prefs" ends as an unknown
        // option.
        if (args[0] == "prefs") { o.command = CliOptions::Command::Prefs; i = 1; }
        else if (args[0] == "layout") { o.command = CliOptions::Command::Layout; i = 1; }
        else if (args[0] == "daily") { o.command = CliOptions::Command::Daily; i = 1; }
        else if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") { o.command = CliOptions::Command::Help; return o; }
    }
    // Expects i to stand on the flag and leaves it on the value, so the loop's own ++i then steps
    // past both. The pointer refers into args, with null meaning that error is set. The next word
    // is taken whatever it looks like: `--script --quiet` names a script called "--quiet".
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // An empty folder name would quietly mean the default one.
    auto folder = [&](const std::string& flag) -> const std::string* {
        const std::string* v = value(flag);
        // A null v passes through with the error that value() wrote.
        if (v && v->empty()) {
            error = flag + " needs a folder, not an empty name";
            return nullptr;
        }
        return v;
    };
    // min is inclusive, and a number too large for long long gets the same message as one below
    // min. On false the error is already set, so callers just return.
    auto number = [&](const std::string& flag, long long min, long long& out) {
        const std::string* v = value(flag);
        if (!v) return false;
        if (!ToInt(*v, out) || out < min) {
            error = flag + " needs a whole number of at least " + std::to_string(min) + ", not \"" + *v + "\"";
            return false;
        }
        return true;
    };
    // Level numbers are 0-based; only levels that exist (the shipped records
    // for layout, any level the game can make for play) are accepted.
    auto levelNumber = [&](const std::string& text, const std::string& what, long long& out) {
        // `what` both begins the message and picks the limit: the exact word "layout" selects the
        // shipped records, anything else the playable range. With a limit of 721, last is 720 and
        // the message offers the player's 1 to 721.
        const long long last = (what == "layout" ? Const::TOTAL_LEVEL : Const::MAX_LEVELS) - 1;
        if (!ToInt(text, out) || out < 0 || out > last) {
            error = what + " needs a level number from 0 to " + std::to_string(last) +
                    " (0-based: the player sees 1 to " + std::to_string(last + 1) + "), not \"" + text + "\"";
            return false;
        }
        return true;
    };
    // `a` stays bound to the flag even after a lambda has moved i. A repeated option overwrites
    // the earlier one, so `--level 3 --level 5` plays 5. --reset and --all match under their own
    // subcommand and otherwise fall through to the unknown-option branch.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--daily") o.daily = true;
        else if (a == "--reset" && o.command == CliOptions::Command::Prefs) o.reset = true;
        else if (a == "--all" && o.command == CliOptions::Command::Layout) o.all = true;
        else if (a == "--frames") { if (!number(a, 0, n)) return std::nullopt; o.frames = n; }
        else if (a == "--seed") { if (!number(a, 0, n)) return std::nullopt; o.seed = static_cast<unsigned long long>(n); }
        else if (a == "--wall-clock") { if (!number(a, 0, n)) return std::nullopt; o.wallClock = n; }
        else if (a == "--level") {
            const std::string* v = value(a);
            // The null test comes first because value() has already explained a missing number;
            // levelNumber would otherwise be handed a null reference.
            if (!v || !levelNumber(*v, a, n)) return std::nullopt;
            o.level = static_cast<int>(n);
        }
        else if (a == "--scene") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // The name is resolved to its scene index here, so a misspelt scene stops the program
            // before it starts.
            o.scene = SceneIndex::Startable(*v);
            if (!o.scene) {
                error = "--scene needs " + SceneIndex::StartableNames() + ", not \"" + *v + "\"";
                return std::nullopt;
            }
        }
        else if (a == "--data-dir") { auto v = folder(a); if (!v) return std::nullopt; o.dataDir = *v; }
        else if (a == "--resource-dir") { auto v = folder(a); if (!v) return std::nullopt; o.resourceDir = *v; }
        else if (a == "--script") { auto v = value(a); if (!v) return std::nullopt; o.script = *v; }
        else if (a == "--screenshot") { auto v = value(a); if (!v) return std::nullopt; o.screenshot = *v; }
        else if (a == "--video-driver") { auto v = value(a); if (!v) return std::nullopt; o.videoDriver = *v; }
        else if (a == "--size") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // For "450x800" x is 3, giving "450" and "800". A second x, as in "1x2x3", leaves
            // "2x3", which ToInt refuses. The bounds of 16 and 8192 also make the casts to int
            // below lossless.
            const auto x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToInt(v->substr(0, x), w) || !ToInt(v->substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, e.g. 450x800";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Width and height have defaults, so this flag is what tells an explicit `--size
            // 450x800` from no --size at all.
            o.sizeGiven = true;
        } else if (o.command == CliOptions::Command::Daily && !o.dailyDate && !a.starts_with("-")) {
            // The date is checked now but kept as text. Since dailyDate must still be empty to get
            // here, a second date is reported as an unknown option.
            if (!words::CalendarDate::Parse(a)) {
                error = "daily needs a date as YYYY-MM-DD (a day that exists, year 0001 to 9999), not \"" + a + "\"";
                return std::nullopt;
            }
            o.dailyDate = a;
        } else if (o.command == CliOptions::Command::Layout && !o.layoutLevel && !a.starts_with("-")) {
            // Passing "layout" rather than a flag name selects the limit of shipped records in
            // levelNumber.
            if (!levelNumber(a, "layout", n)) return std::nullopt;
            o.layoutLevel = static_cast<int>(n);
        } else {
            // Also reached by stray words, by a second date or level, and by options that belong
            // to another subcommand.
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // level is an optional, so `--level 0` counts as given and conflicts with --daily as well.
    if (o.daily && o.level) {
        error = "--daily and --level each choose what to play; give one of them";
        return std::nullopt;
    }
    // Giving both --all and a level passes this test; having neither is what fails.
    if (o.command == CliOptions::Command::Layout && !o.all && !o.layoutLevel) {
        error = "layout needs a level number or --all";
        return std::nullopt;
    }
    return o;
}
