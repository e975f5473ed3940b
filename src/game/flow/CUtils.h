// General-purpose static helpers of the game.
#pragma once
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CUtils {
public:
    CUtils() = delete;

    // ---- Separated lists ("A|B|C") ----

    // Splits on `split`, dropping empty pieces ("A||B|" gives A and B).
    // T is std::string or int32_t; for int32_t a piece that is not a decimal
    // int32 throws std::invalid_argument.
    template <class T>
    static std::vector<T> BuildListFromString(std::string_view values, char split = '|');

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
};

template <>
std::vector<std::string> CUtils::BuildListFromString<std::string>(std::string_view values, char split);
template <>
std::vector<int32_t> CUtils::BuildListFromString<int32_t>(std::string_view values, char split);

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
