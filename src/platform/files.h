#pragma once
// Plain file access for the data directory, with crash-safe whole-file writes.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace ov::files {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool exists(const std::string& path);
// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readAll(const std::string& path);
// Writes a sibling temporary file, flushes it to disk and renames it over the
// target, so a crash at any moment leaves either the old or the new content.
// Throws FileError naming the path when any step fails.
void writeAtomically(const std::string& path, const std::string& bytes);
// Moves a damaged file out of the way under a new, unused name and returns it.
std::string keepAside(const std::string& path, const std::string& reason);
void ensureDirectory(const std::string& path);

// The path of a shipped data table ("fleet.json") in the game's data folder.
std::string dataFile(const std::string& name);

// Test hook: called after the temporary file is complete and before the
// rename. A hook that throws simulates a crash at that moment.
extern std::function<void(const std::string& tempPath)> beforeRenameHook;

}  // namespace ov::files
