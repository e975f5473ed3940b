// CUtils' separated lists ("A|B|C"), apart from its scene and clock helpers:
// plain text work, in the parser library that the fuzz build instruments.
#include <charconv>

#include "game/flow/CUtils.h"

namespace {

// Calls `f` for each non-empty piece, as a view into `values`. For "A||B|" the starts are 0, 2, 3
// and 5: A, an empty piece, B, and an empty end piece; the next start, 6, is past the size and
// ends the loop.
template <class F>
void ForEachPiece(std::string_view values, char split, F&& f) {
    size_t start = 0;
    while (start <= values.size()) {
        size_t end = values.find(split, start);
        if (end == std::string_view::npos) end = values.size();
        if (end > start) f(values.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int32_t> ParseInt32(std::string_view piece) {
    std::string_view digits = piece;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // std::from_chars takes no leading plus, so "+5" is read as "5". In "+-5" the plus stays,
    // which makes the parse fail.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses "12x", which parses only in part; the error code refuses 3000000000 as
    // out of range. A piece of blanks alone is refused too.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

template <>
std::vector<std::string> CUtils::BuildListFromString<std::string>(std::string_view values, char split) {
    std::vector<std::string> list;
    ForEachPiece(values, split, [&](std::string_view piece) { list.emplace_back(piece); });
    return list;
}

std::optional<std::vector<int32_t>> CUtils::BuildIntListFromString(std::string_view values, char split,
                                                                   std::string& error) {
    std::vector<int32_t> list;
    bool ok = true;
    // The walk cannot be stopped early, so pieces after a bad one are skipped and `error` names
    // the first.
    ForEachPiece(values, split, [&](std::string_view piece) {
        if (!ok) return;
        if (const auto value = ParseInt32(piece)) {
            list.push_back(*value);
        } else {
            error = "not an int32: \"" + std::string(piece) + "\"";
            ok = false;
        }
    });
    if (!ok) return std::nullopt;
    return list;
}
