// The program's maintenance commands: listing the stored progress and
// printing crossword layouts of level records.
#pragma once
#include <filesystem>
#include <iosfwd>

int RunPrefsCommand(const std::filesystem::path& dataDir, bool reset, std::ostream& out);
// One level, or every Level_<n>.json under the data folder's levels/.
int RunLayoutCommand(const std::filesystem::path& dataRoot, int level, bool all, std::ostream& out);
