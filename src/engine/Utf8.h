// Text as Unicode code points. Strings stay UTF-8 everywhere they are stored
// or shown; whatever splits, counts, compares or reverses characters goes
// through these helpers, so one character is one code point and never one
// byte. Bytes that do not form UTF-8 read as U+FFFD, one per byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// The code point that starts at text[pos], advancing pos past it. An
// ill-formed sequence (stray continuation byte, truncated, overlong,
// surrogate, above U+10FFFF) yields kReplacement and advances one byte.
// pos must be below text.size().
char32_t Next(std::string_view text, std::size_t& pos);

std::u32string Decode(std::string_view text);
// Code points that are not Unicode scalar values are written as U+FFFD.
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);
void Append(std::string& out, char32_t codePoint);
// The same bytes for every code point up to U+10FFFF, surrogates included
// (each as its own three bytes): for text that must come back unchanged
// from a round trip through a form that holds lone surrogates.
void AppendAny(std::string& out, char32_t codePoint);

// Number of code points, counted as Decode counts them.
std::size_t Length(std::string_view text);
// One UTF-8 string per code point, in order.
std::vector<std::string> Letters(std::string_view text);
// The code points in reverse order.
std::string Reversed(std::string_view text);

// Simple (one to one) case mapping for the cased letters of the Latin,
// Greek, Cyrillic and Armenian blocks; every other code point maps to
// itself (so "ß" stays "ß" in upper case).
char32_t ToUpper(char32_t codePoint);
char32_t ToLower(char32_t codePoint);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// White space: the ASCII blanks, no-break spaces and the Unicode spaces.
bool IsBlank(char32_t codePoint);
// The text without blanks at either end.
std::string_view Trim(std::string_view text);

}  // namespace engine::utf8
