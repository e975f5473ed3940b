// Floating-point std::to_chars and std::from_chars for the browser build:
// Emscripten 3.1.6's libc++ 13 has only the integer ones. Included into
// every file of that build only (-include); the native build uses its
// library's own. Same results as the standard's: to_chars writes the
// shortest text that reads back to the same value (fixed or scientific,
// whichever is shorter, fixed on a tie); from_chars takes no leading
// space, '+' or hexadecimal prefix, and leaves the value alone on failure.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wordgame_shim {

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    char out[64];
    int n = 0;
    if (std::isnan(value)) {
        n = std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        n = std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        // The fewest significant digits that read back to the value.
        constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
        char sci[64];
        int digits = 1;
        for (; digits <= kMaxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<T>(std::strtod(sci, nullptr)) == value) break;
        }
        // The same digits written out plainly, when that is not longer.
        const char* e = std::strchr(sci, 'e');
        const int exponent = std::atoi(e + 1);
        std::string mantissa;  // the digits without sign or point
        for (const char* p = sci; p < e; ++p)
            if (*p >= '0' && *p <= '9') mantissa += *p;
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        // Scientific: trailing zeros of the mantissa dropped as well.
        std::string scientific = value < 0 ? "-" : "";
        scientific += mantissa[0];
        if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += exp;
        std::string fixed = value < 0 ? "-" : "";
        const int count = static_cast<int>(mantissa.size());
        if (exponent < 0) {
            fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        } else if (exponent + 1 >= count) {
            fixed += mantissa + std::string(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     mantissa.substr(static_cast<size_t>(exponent + 1));
        }
        const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
        n = std::snprintf(out, sizeof out, "%s", best.c_str());
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const bool number = p < last && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' ||
                                     *p == 'n' || *p == 'N');
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (!number || hex) return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (sizeof(T) == 4 && std::isfinite(parsed) && std::fabs(parsed) > 3.4028234663852886e38))
        return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, std::errc()};
}

}  // namespace wordgame_shim

namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return wordgame_shim::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return wordgame_shim::ToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return wordgame_shim::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return wordgame_shim::FromChars(first, last, value);
}
}  // namespace std
#endif
