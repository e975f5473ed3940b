// Shared by the fuzz targets: a silent log and a reader that takes typed
// pieces from the front of the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// Log lines go nowhere: a target runs millions of inputs.
inline void SilenceLog() {
    static const bool silenced = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)silenced;
}

// A broken promise of the code under test: reported and turned into a crash
// that libFuzzer (or the corpus replay) stops on.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
    std::abort();
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }
    uint8_t Byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    template <class T>
    T Number() {
        T value{};
        const size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    // A piece of at most 255 bytes, its length in the first byte.
    std::string Text() {
        const size_t length = Byte();
        return Take(length);
    }
    std::string Rest() { return Take(size_); }

private:
    std::string Take(size_t length) {
        if (length > size_) length = size_;
        std::string out(reinterpret_cast<const char*>(data_), length);
        data_ += length;
        size_ -= length;
        return out;
    }

    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzz
