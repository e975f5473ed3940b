// The engine's UTF-8 helpers: code points in and out, ill-formed bytes, case
// mapping and blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf8.h"

using namespace engine;

// Checks the UTF-8 helpers on small tables of byte strings, mostly written as hex escapes so that
// the exact bytes are visible. Well-formed text must survive decoding and encoding unchanged,
// while ill-formed bytes must turn into replacement characters. Case mapping and trimming then
// have to work on whole characters, never on single bytes. The tests share no state and can run in
// any order.
TEST(Utf8, DecodesOneCodePointPerCharacterAndEncodesBack) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    };
    // É is C3 89: the low five bits of C3 (3) shifted left by six, plus the low six bits of 89
    // (9), give 0xC9.
    const Case cases[] = {
        {"ascii", "CAT", U"CAT"},
        {"two bytes", "\xC3\x89T\xC3\x89", U"\u00C9T\u00C9"},  // ÉTÉ
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Decode(c.text), c.codePoints) << c.name;
        EXPECT_EQ(utf8::Encode(c.codePoints), c.text) << c.name;
        // Length counts characters, not bytes: ÉTÉ is five bytes long but has length 3.
        EXPECT_EQ(utf8::Length(c.text), c.codePoints.size()) << c.name;
    }
    EXPECT_EQ(utf8::Letters("\xC3\x89T\xC3\x89"), (std::vector<std::string>{"\xC3\x89", "T", "\xC3\x89"}));
    EXPECT_EQ(utf8::Reversed("\xC3\x89T\xC3\x8A"), "\xC3\x8AT\xC3\x89");  // ÉTÊ -> ÊTÉ, not byte soup
}

TEST(Utf8, IllFormedBytesReadAsOneReplacementEach) {
    constexpr char32_t R = utf8::kReplacement;
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    };
    // Literals are split, as in "A\x80" "B", because a hex escape swallows every hex digit after
    // it. E0 needs a second byte of at least A0, so E0 80 AF fails at once and its two leftovers
    // are strays: three replacements.
    const Case cases[] = {
        {"stray continuation byte", "A\x80" "B", {U'A', R, U'B'}},
        {"truncated at the end", "A\xC3", {U'A', R}},
        {"lead byte without continuation", "\xC3" "A", {R, U'A'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF", {R}},
    };
    for (const Case& c : cases) {
        // There is no check of encoding back here, since a replacement no longer knows which byte
        // it stood for.
        EXPECT_EQ(utf8::Decode(c.text), c.codePoints) << c.name;
        EXPECT_EQ(utf8::Length(c.text), c.codePoints.size()) << c.name;
    }
    // A surrogate and a value above 0x10FFFF have no UTF-8 form, so each is written as U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(utf8::Encode(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, CaseMappingCoversTheCasedScriptsAndLeavesTheRest) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    // Pairs here must map both ways. ÿ needs more than the usual Latin-1 step of 0x20: 0xFF - 0x20
    // is 0xDF, which is ß, while Ÿ is 0x178.
    const Case pairs[] = {
        {"cat", "CAT"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},              // été / ÉTÉ
        {"\xC3\xBF", "\xC5\xB8"},                                // ÿ / Ÿ
        {"\xC5\x93uf", "\xC5\x92UF"},                            // œuf / ŒUF
        {"\xC5\xBC\xC3\xB3\xC5\x82w", "\xC5\xBB\xC3\x93\xC5\x81W"},  // żółw / ŻÓŁW
        {"\xCE\xB1\xCE\xAC", "\xCE\x91\xCE\x86"},                // αά / ΑΆ
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0"},  // мир / МИР
        {"\xD1\x91", "\xD0\x81"},                                // ё / Ё
        {"\xE1\xBA\xA1", "\xE1\xBA\xA0"},                        // ạ / Ạ
    };
    for (const Case& c : pairs) {
        EXPECT_EQ(utf8::ToUpper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(utf8::ToLower(c.upper), c.lower) << c.upper;
    }
    // One-way and uncased letters.
    EXPECT_EQ(utf8::ToUpper("\xCF\x82"), "\xCE\xA3");   // final sigma -> Σ
    EXPECT_EQ(utf8::ToUpper("\xC3\x9F"), "\xC3\x9F");   // ß has no single upper-case letter
    // ÷ (0xF7) and × (0xD7) lie 0x20 apart like a letter pair, so a plain offset would turn one
    // into the other.
    EXPECT_EQ(utf8::ToUpper("\xC3\xB7"), "\xC3\xB7");   // ÷ is no letter
    EXPECT_EQ(utf8::ToLower("\xC3\x97"), "\xC3\x97");   // × neither
    EXPECT_EQ(utf8::ToUpper("\xE6\x97\xA5"), "\xE6\x97\xA5");  // 日
    EXPECT_EQ(utf8::ToUpper("\xC4\xB1"), "I");           // dotless i
}

TEST(Utf8, TrimRemovesUnicodeBlanksAtBothEnds) {
    EXPECT_EQ(utf8::Trim("  CAT\t"), "CAT");
    EXPECT_EQ(utf8::Trim("\xC2\xA0\xC3\xA9t\xC3\xA9\xE2\x80\x83"), "\xC3\xA9t\xC3\xA9");  // no-break, em space
    EXPECT_EQ(utf8::Trim("A B"), "A B");
    EXPECT_EQ(utf8::Trim(" \xC2\xA0 "), "");
    // C2 is also the first byte of a no-break space, but alone it must stay, and as the raw byte
    // rather than a replacement.
    EXPECT_EQ(utf8::Trim("\xC3\xA9\xC2"), "\xC3\xA9\xC2");  // an ill-formed byte is no blank
}
