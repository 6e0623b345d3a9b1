#pragma once
// Unpacking a downloaded theme package (a ZIP archive, through minizip).
// The archive comes from the network: every entry's name is checked before
// anything is written, links and special files are refused, and the counts
// of entries and of unpacked bytes are capped, so that nothing lands outside
// the folder it is unpacked into and a small archive cannot fill the disk.

#include <cstddef>
#include <cstdint>
#include <string>

struct ZQThemeArchiveLimits {
  std::size_t maxEntries = 4096;
  std::uint64_t maxBytes = 64u << 20;  // unpacked, all entries together
};

// Whether an entry's name stays inside the folder it is unpacked into: not
// empty, relative, no ".." part, no backslash, no drive letter or other
// colon.
bool zqThemeEntryNameIsSafe(const std::string &name);

// Unpacks `archive` into the folder `destination` (made when missing). The
// whole archive is refused (false, with the reason in `why`) when an entry
// is unsafe, a link or special file, encrypted, or the limits are passed;
// whatever was written of a refused archive is the caller's to remove with
// the folder.
bool zqUnpackThemeArchive(const std::string &archive, const std::string &destination,
                          const ZQThemeArchiveLimits &limits, std::string *why);
