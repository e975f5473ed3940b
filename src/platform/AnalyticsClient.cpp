/*
 * Turns analytics events into JSON lines and appends them to a local file by way of one in-memory
 * queue. LogEvent formats its line at once, so the time in it is that of the event and not of the
 * write. Flush empties the queue only while collection is enabled and a path is set. Open and
 * SetAnalyticsCollectionEnabled both call it, so they may come in either order, and the second
 * writes out what has waited.
 */
#include "platform/AnalyticsClient.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"

namespace platform {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(n), text, static_cast<int>(millis));
    return out;
}

}  // namespace

// The fields in this order, each text quoted and escaped by the JSON
// library (bytes that are not UTF-8 become U+FFFD). Written out by hand, as
// an ordered JSON object would have brought a second instantiation of the
// library into the page's WebAssembly.
std::string JsonlAnalytics::FormatLine(std::string_view event, std::string_view parameter, int32_t value) {
    auto quoted = [](std::string_view text) {
        // The replace handler matters: the default one throws on bytes that are not UTF-8.
        return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    return "{\"time\":" + quoted(UtcNow()) + ",\"event\":" + quoted(event) + ",\"parameter\":" + quoted(parameter) +
           ",\"value\":" + std::to_string(value) + "}\n";
}

void JsonlAnalytics::Open(std::filesystem::path file, uintmax_t rotateBytes) {
    file_ = std::move(file);
    rotateBytes_ = rotateBytes;
    reportedFailure_ = false;
    Flush();
}

void JsonlAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled ? Collection::Enabled : Collection::Disabled;
    if (!enabled) pending_.clear();
    Flush();
}

void JsonlAnalytics::LogEvent(std::string_view event, std::string_view parameter, int32_t value) {
    if (collection_ == Collection::Disabled) return;
    pending_.push_back(FormatLine(event, parameter, value));
    if (pending_.size() > kMaxPending) pending_.pop_front();
    Flush();
}

void JsonlAnalytics::Flush() {
    if (collection_ != Collection::Enabled || file_.empty()) return;
    while (!pending_.empty()) {
        Write(pending_.front());
        pending_.pop_front();
    }
}

void JsonlAnalytics::Write(const std::string& line) {
    std::error_code ec;
    // A missing file sets ec, which skips the move. The size > 0 test keeps an empty file from
    // being moved when one line alone exceeds the limit. With a limit of 100, a 20-byte line still
    // fits a file of 80 but moves one of 90.
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    if (!ec && size > 0 && size + line.size() > rotateBytes_) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
    }
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::FILE* out = std::fopen(file_.c_str(), "ab");
    bool written = out && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    if (out && std::fclose(out) != 0) written = false;
    if (!written && !reportedFailure_) {
        reportedFailure_ = true;
        engine::Log::Error("Analytics events cannot be written to " + file_.string());
    }
}

}  // namespace platform
