// The program's maintenance commands: listing the stored progress and
// printing crossword layouts of level records.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

// Lists the stored entries and a readable summary (levels as the player
// sees them, the decrypted coin balance; the data folder gives the
// configuration's keys), changing nothing; or, with `reset`, deletes them.
int RunPrefsCommand(const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& dataRoot,
                    bool reset, std::ostream& out, std::ostream& err);
// One level, or every Level_<n>.json under the data folder's levels/.
int RunLayoutCommand(const std::filesystem::path& dataRoot, int level, bool all, std::ostream& out);
// The record of the daily level of `date` (YYYY-MM-DD, already checked;
// today's local date when empty) as the shipped records are written.
int RunDailyCommand(const std::filesystem::path& dataRoot, const std::string& date, std::ostream& out,
                    std::ostream& err);
