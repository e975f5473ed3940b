/*
 * Decodes, encodes and case-maps UTF-8 text one code point at a time. Next is the only decoder,
 * and the string functions that read UTF-8 loop over it, so they agree on where a character starts
 * and on how many replacements a malformed run gives. Text is written back through Append, which
 * filters out non-scalar values before AppendAny lays down the bytes. The case mappers try ASCII,
 * then the single exceptions, then the fixed-offset ranges, then the alternating pairs, and return
 * the input when nothing matches.
 */
#include "engine/Utf8.h"

#include <cstdint>

namespace engine::utf8 {

namespace {

bool IsScalar(char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

// Case pairs that alternate upper, lower, upper, lower over [lo, hi]; the
// upper-case member has the parity `upperParity`.
struct PairRange {
    char32_t lo, hi;
    char32_t upperParity;
};
// Each range opens on an upper-case letter and closes on a lower-case one, so a step of one never
// leaves it. In the range from 0x0139 the upper-case letters are odd, so 0x0139 lowers to 0x013A.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, 0}, {0x0132, 0x0137, 0}, {0x0139, 0x0148, 1}, {0x014A, 0x0177, 0}, {0x0179, 0x017E, 1},
    {0x01CD, 0x01DC, 1}, {0x01DE, 0x01EF, 0}, {0x01F8, 0x021F, 0}, {0x0222, 0x0233, 0}, {0x0460, 0x0481, 0},
    {0x048A, 0x04BF, 0}, {0x04C1, 0x04CE, 1}, {0x04D0, 0x052F, 0}, {0x1E00, 0x1E95, 0}, {0x1EA0, 0x1EFF, 0},
};

// Upper-case letters [lo, hi] whose lower-case forms lie `delta` above.
struct OffsetRange {
    char32_t lo, hi, delta;
};
// The gaps are deliberate: 0x00D7 (the multiplication sign) splits the Latin range, and its
// counterpart 0x00F7 stays unchanged in upper-casing too.
constexpr OffsetRange kOffsets[] = {
    {'A', 'Z', 32},          {0x00C0, 0x00D6, 32},    {0x00D8, 0x00DE, 32}, {0x0388, 0x038A, 37},
    {0x038E, 0x038F, 63},    {0x0391, 0x03A1, 32},    {0x03A3, 0x03AB, 32}, {0x0400, 0x040F, 80},
    {0x0410, 0x042F, 32},    {0x0531, 0x0556, 48},
};

struct Single {
    char32_t from, to;
};
// These two tables are separate because some mappings go one way: 0x0130 lowers to 'i', but 'i'
// uppers to 'I', and 0x03C2 uppers to 0x03A3, which lowers to 0x03C3.
constexpr Single kSingleLower[] = {{0x0130, 'i'},    {0x0178, 0x00FF}, {0x0386, 0x03AC},
                                   {0x038C, 0x03CC}, {0x04C0, 0x04CF}, {0x1E9E, 0x00DF}};
constexpr Single kSingleUpper[] = {{0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x0131, 'I'},    {0x017F, 'S'},
                                   {0x03AC, 0x0386}, {0x03CC, 0x038C}, {0x03C2, 0x03A3}, {0x04CF, 0x04C0}};

}  // namespace

char32_t Next(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<uint8_t>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0, min = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
    // 0x10FFFF, so both fall to the last branch with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Checked before the loop, which then reads text[pos + i] without a bounds test.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 is overlong (0 is below 0x800), ED A0 80
    // is the surrogate 0xD800, and F4 90 80 80 is 0x110000.
    if (cp < min || !IsScalar(cp)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is always enough.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

void Append(std::string& out, char32_t cp) { AppendAny(out, IsScalar(cp) ? cp : kReplacement); }

// Surrogates pass through the three-byte branch, 0xD800 becoming ED A0 80, which Next would
// reject. For an ordinary letter, 0xE9 becomes C3 A9.
void AppendAny(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

std::string Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) Next(text, pos);
    return count;
}

// A malformed byte becomes a three-byte U+FFFD string, so the pieces joined together need not
// equal the input.
std::vector<std::string> Letters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(Encode(Next(text, pos)));
    return out;
}

// Works on code points, so a combining mark ends up before its base letter.
std::string Reversed(std::string_view text) {
    std::u32string codePoints = Decode(text);
    return Encode(std::u32string(codePoints.rbegin(), codePoints.rend()));
}

char32_t ToLower(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    for (const Single& s : kSingleLower)
        if (cp == s.from) return s.to;
    for (const OffsetRange& r : kOffsets)
        if (cp >= r.lo && cp <= r.hi) return cp + r.delta;
    for (const PairRange& r : kPairs)
        if (cp >= r.lo && cp < r.hi && (cp & 1) == r.upperParity) return cp + 1;
    return cp;
}

char32_t ToUpper(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    for (const Single& s : kSingleUpper)
        if (cp == s.from) return s.to;
    // Tests the lower-case image of each range, the reverse of the lookup in ToLower.
    for (const OffsetRange& r : kOffsets)
        if (cp >= r.lo + r.delta && cp <= r.hi + r.delta) return cp - r.delta;
    for (const PairRange& r : kPairs)
        if (cp > r.lo && cp <= r.hi && (cp & 1) != r.upperParity) return cp - 1;
    return cp;
}

// The result may differ in byte length from the input: 0x0131 takes two bytes, its upper case 'I'
// one.
std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) Append(out, ToUpper(Next(text, pos)));
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) Append(out, ToLower(Next(text, pos)));
    return out;
}

bool IsBlank(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// The result is a view into the caller's buffer and must not outlive it. All-blank text gives an
// empty view, and malformed bytes count as non-blank, so they are kept.
std::string_view Trim(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size()) {
        std::size_t pos = first;
        if (!IsBlank(Next(text, pos))) break;
        first = pos;
    }
    // Scan forward, remembering where the last non-blank code point ended.
    std::size_t last = first;
    for (std::size_t pos = first; pos < text.size();)
        if (!IsBlank(Next(text, pos))) last = pos;
    return text.substr(first, last - first);
}

}  // namespace engine::utf8
