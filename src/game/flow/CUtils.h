// General-purpose static helpers of the game.
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class GameObject;
class ScrollView;
}  // namespace engine

class CUtils {
public:
    CUtils() = delete;

    // ---- Separated lists ("A|B|C") ----

    // Splits on `split`, dropping empty pieces ("A||B|" gives A and B).
    // T is std::string.
    template <class T>
    static std::vector<T> BuildListFromString(std::string_view values, char split = '|');
    // The same for decimal int32 pieces; nothing, and `error` says which
    // piece, when one is not an int32.
    static std::optional<std::vector<int32_t>> BuildIntListFromString(std::string_view values, char split,
                                                                      std::string& error);

    // Joins the elements' text forms with `split` between neighbours.
    template <class Collection>
    static std::string BuildStringFromCollection(const Collection& values, char split = '|');

    // ---- Action cooldowns ----
    // Times count seconds of the local wall clock since 1970-01-01 00:00:00.
    // The time of an action is stored as a double under action + "_time".

    static double GetCurrentTime();
    static double GetCurrentTimeInDays();
    static void SetActionTime(std::string_view action);
    static void SetActionTime(std::string_view action, double time);
    // 0 when nothing is stored.
    static double GetActionTime(std::string_view action);
    // Seconds since the stored time (negative if the clock went back); 0
    // when nothing is stored.
    static double GetActionDeltaTime(std::string_view action);
    // Whether at least `time` whole seconds passed since the stored time.
    // Without a stored time: `availableFirstTime`, and when that is false the
    // cooldown starts now.
    static bool IsActionAvailable(std::string_view action, int32_t time, bool availableFirstTime);

    // ---- Scenes ----
    // The only way the game changes scenes: with the fader, 0.37 s fade out,
    // the load, 0.37 s fade in; without, the load at the end of the frame.
    static void LoadScene(int sceneIndex, bool useScreenFader);
    static void ReloadScene(bool useScreenFader);
    // Scrolls `content` (nullptr: the view's own) so that its child `index`
    // (clamped) is in view; direction 1 for content laid out towards positive
    // positions, any other value for content laid out towards negative ones.
    static void ShowChildInScrollView(engine::ScrollView& view, int index, engine::GameObject* content,
                                      int direction);

    // ---- Rating and addresses ----
    static void RateGame();
    static void OpenStore();
    static void OpenStore(const std::string& packageId);
    static void SetRateGame();
    static bool IsGameRated();  // "rate_game", false until the store page was opened once
    static void LikeFacebookPage(const std::string& pageId);
    static bool IsLikedFbPage(const std::string& pageId);
    // Hands an http(s) address to the system's opener through the
    // application service; anything else is refused. False (and a log line)
    // when the address is refused.
    static bool OpenAddress(const std::string& address);
    static bool IsOpenableAddress(std::string_view address);
};

template <>
std::vector<std::string> CUtils::BuildListFromString<std::string>(std::string_view values, char split);

template <class Collection>
std::string CUtils::BuildStringFromCollection(const Collection& values, char split) {
    std::string text;
    bool first = true;
    for (const auto& value : values) {
        if (!first) text += split;
        first = false;
        using Element = std::decay_t<decltype(value)>;
        if constexpr (std::is_convertible_v<const Element&, std::string_view>) {
            text += std::string_view(value);
        } else if constexpr (std::is_arithmetic_v<Element> && !std::is_same_v<Element, bool>) {
            char buffer[64];
            text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        } else {
            static_assert(sizeof(Element) == 0, "no text form for this element type");
        }
    }
    return text;
}
