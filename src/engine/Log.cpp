/*
 * Sends a line to the installed sink if there is one, otherwise to stderr with errors prefixed.
 * LogCapture swaps in a sink that stores lines and puts the old one back on destruction, so nested
 * captures must end in reverse order.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
void Emit(LogLevel level, std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    if (!Echo() && level == LogLevel::Info) return;
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Emit(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Emit(LogLevel::Error, line); }
void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetEcho(bool echo) { Echo() = echo; }

// Copies the old sink before SetSink overwrites it.
LogCapture::LogCapture() : previous_(CurrentSink()) {
    Log::SetSink([this](LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        if (level == LogLevel::Error) errors_.emplace_back(line);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
