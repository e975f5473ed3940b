// The analytics client: events with one named integer parameter. On this
// platform they are written locally, one JSON line per event, to a file in
// the data directory; a test can install a fake in the service's place.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view event, std::string_view parameter, int32_t value) = 0;
};

// Appends {"time":"<UTC, ISO 8601>","event":...,"parameter":...,"value":...}
// lines to a file. A line that would take the file past its limit
// (kRotateBytes unless Open is given another) first moves it to "<file>.1"
// (replacing the older one), so at most two files of about the limit each
// are kept.
//
// Collection starts off: events logged before it is switched on wait in
// memory (the newest kMaxPending) and are written when it is; switching it
// off drops them and every later event. A file that cannot be written is
// reported once in the log and the events are lost; the game never sees it.
class JsonlAnalytics : public AnalyticsClient {
public:
    static constexpr uintmax_t kRotateBytes = 1024 * 1024;
    static constexpr size_t kMaxPending = 256;

    // Where events go; an empty path keeps them in memory until one is set.
    void Open(std::filesystem::path file, uintmax_t rotateBytes = kRotateBytes);
    const std::filesystem::path& file() const { return file_; }

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view event, std::string_view parameter, int32_t value) override;

    // The line written for one event at the current time.
    static std::string FormatLine(std::string_view event, std::string_view parameter, int32_t value);

private:
    enum class Collection { NotYetEnabled, Enabled, Disabled };
    void Flush();
    void Write(const std::string& line);

    std::filesystem::path file_;
    uintmax_t rotateBytes_ = kRotateBytes;
    Collection collection_ = Collection::NotYetEnabled;
    std::deque<std::string> pending_;
    bool reportedFailure_ = false;
};

}  // namespace platform
