// Plain-line log with two levels (log and error). Lines go to stderr by
// default; tests install a sink to read them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Replaces the sink; an empty sink restores the default (stderr).
    static void SetSink(Sink sink);
    // When false, the default sink prints errors only (the game's --quiet).
    static void SetEcho(bool echo);
};

// Collects every line while alive, restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    void Clear() { lines_.clear(); errors_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    Log::Sink previous_;
};

}  // namespace engine
