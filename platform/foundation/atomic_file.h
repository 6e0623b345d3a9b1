#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary
// file beside the target, are flushed, and the temporary file is renamed over
// the target, so a reader sees the old file or the new one, never a mix.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Creates the folder and its missing parents with `mode` (parents too).
bool makeFolders(const std::string &path, unsigned mode);
bool writeFileAtomically(const std::string &path, std::string_view data, unsigned mode);
// Several files (path, bytes), each replaced as writeFileAtomically does,
// with one flush of the file system for all of them instead of one per file.
// False when any could not be written: each target then holds its old bytes
// or its new ones, never a mix. With `newInPlace`, a target that does not
// exist yet is written under its own name, saving the temporary file and
// the rename: a crash may then leave it torn, so only for callers that read
// a torn file as no file (sealed items, say).
bool writeFilesAtomically(const std::vector<std::pair<std::string, std::string>> &files,
                          unsigned mode, bool newInPlace = false);
// Tests only: told after each chunk written to the temporary file, with the
// bytes written so far and the total (a test kills its writer there).
void setAtomicWriteProgressHook(std::function<void(size_t done, size_t total)> hook);
// Writes all of `data` to `fd`, going on after interrupted and partial
// writes; false on the first failed write.
bool writeAllBytes(int fd, std::string_view data);
// Nothing when the file is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> readWholeFile(const std::string &path, size_t maxBytes);

}  // namespace platform
