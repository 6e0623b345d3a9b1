/*
 * Unpacks a theme's ZIP archive into a folder in two passes. The first walks the central directory
 * and checks each entry's name, kind and declared size before anything is written; the second
 * walks it again in the same order and extracts, counting the real bytes. Both passes move the one
 * cursor inside the ZIP handle, so reading and extracting an entry always concern the current one.
 * Each failure puts a short reason into `why` and returns false; files extracted before a failure
 * in the second pass stay where they are.
 */
#include "app/shell/zq_theme_archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/foundation/atomic_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kThemeEntryNameMax = 1024;
constexpr unsigned kThemeZipHostUnix = 3;

struct ThemeUnzipCloser {
  void operator()(void *zip) const { unzClose(zip); }
};
using ThemeUnzip = std::unique_ptr<void, ThemeUnzipCloser>;

// Returns false in every case, so a caller can set the reason and fail in one statement or behind
// `||`. A null `why` is allowed.
bool themeArchiveFail(std::string *why, const std::string &text) {
  if (why) *why = text;
  return false;
}

// One entry's name and kind from the central directory.
struct ThemeEntry {
  std::string name;
  bool folder = false;
  std::uint64_t size = 0;
};

bool themeReadEntry(unzFile zip, ThemeEntry &entry, std::string *why) {
  unz_file_info64 info{};
  // One byte more than the longest accepted name, leaving room for the closing zero.
  char name[kThemeEntryNameMax + 1] = {};
  if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
    return themeArchiveFail(why, "unreadable entry");
  // size_filename is the full length even if the copy was cut to fit, so a name of 1025 bytes is
  // refused and not used in part.
  if (info.size_filename > kThemeEntryNameMax) return themeArchiveFail(why, "entry name too long");
  // Assigned by length, so that a NUL inside the name is kept and found by the next check; c_str()
  // would later end the path there.
  entry.name.assign(name, info.size_filename);
  if (entry.name.find('\0') != std::string::npos)
    return themeArchiveFail(why, "entry name with a NUL");
  if (!zqThemeEntryNameIsSafe(entry.name))
    return themeArchiveFail(why, "unsafe entry " + entry.name);
  if (info.flag & 1u) return themeArchiveFail(why, "encrypted entry " + entry.name);
  // back() needs a non-empty name, which the name check above has ensured.
  entry.folder = entry.name.back() == '/';
  if ((info.version >> 8) == kThemeZipHostUnix) {
    // Archives made on Unix keep the file mode in the upper 16 bits of the external attributes.
    // Type 0 means that none was recorded and passes; a folder type passes only with a name ending
    // in "/".
    const unsigned mode = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
    const bool plain = mode == 0 || mode == S_IFREG || (mode == S_IFDIR && entry.folder);
    if (!plain) return themeArchiveFail(why, "link or special entry " + entry.name);
  }
  entry.size = info.uncompressed_size;
  return true;
}

bool themeExtractEntry(unzFile zip, const ThemeEntry &entry, const fs::path &destination,
                       std::uint64_t &written, const ZQThemeArchiveLimits &limits,
                       std::string *why) {
  const fs::path target = destination / entry.name;
  std::error_code ec;
  if (entry.folder) {
    fs::create_directories(target, ec);
    return !ec || themeArchiveFail(why, "cannot make " + entry.name);
  }
  fs::create_directories(target.parent_path(), ec);
  if (ec) return themeArchiveFail(why, "cannot make the folder of " + entry.name);
  // A fresh file only: a second entry of the same name, or a link met on
  // the way, refuses the archive.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return themeArchiveFail(why, "cannot write " + entry.name);
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    ::close(fd);
    return themeArchiveFail(why, "cannot open " + entry.name);
  }
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  // Failures leave the loop with break and not return, so that both closes below still run.
  for (;;) {
    const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n == 0) break;
    if (n < 0) {
      ok = themeArchiveFail(why, "damaged entry " + entry.name);
      break;
    }
    written += static_cast<std::uint64_t>(n);
    // Counted as unpacked, whatever the directory claims.
    if (written > limits.maxBytes) {
      ok = themeArchiveFail(why, "too many bytes");
      break;
    }
    if (!platform::writeAllBytes(fd,
                                 std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
      ok = themeArchiveFail(why, "write failed for " + entry.name);
      break;
    }
  }
  // A damaged entry shows as a CRC error at close.
  if (unzCloseCurrentFile(zip) != UNZ_OK && ok) ok = themeArchiveFail(why, "bad CRC " + entry.name);
  if (::close(fd) != 0 && ok) ok = themeArchiveFail(why, "write failed for " + entry.name);
  return ok;
}

}  // namespace

bool zqThemeEntryNameIsSafe(const std::string &name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find_first_of("\\:") != std::string::npos) return false;
  std::size_t start = 0;
  // Compares whole parts between slashes: "a/../b" is refused, "a..b" passes. `<=` lets a name
  // ending in "/" give one last empty part, for which compare at the end of the string is still
  // valid.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool zqUnpackThemeArchive(const std::string &archive, const std::string &destination,
                          const ZQThemeArchiveLimits &limits, std::string *why) {
  ThemeUnzip zip(unzOpen64(archive.c_str()));
  if (!zip) return themeArchiveFail(why, "not a ZIP archive");
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
    return themeArchiveFail(why, "not a ZIP archive");
  if (global.number_entry > limits.maxEntries) return themeArchiveFail(why, "too many entries");

  // First every entry's name and kind, so that a refused archive writes
  // nothing at all.
  std::vector<ThemeEntry> entries;
  std::uint64_t declared = 0;
  for (int rc = unzGoToFirstFile(zip.get()); rc != UNZ_END_OF_LIST_OF_FILE;
       rc = unzGoToNextFile(zip.get())) {
    if (rc != UNZ_OK) return themeArchiveFail(why, "damaged directory");
    // Counted again during the walk, because the number checked above is only what the archive
    // states about itself.
    if (entries.size() >= limits.maxEntries) return themeArchiveFail(why, "too many entries");
    ThemeEntry entry;
    if (!themeReadEntry(zip.get(), entry, why)) return false;
    declared += entry.size;
    if (declared > limits.maxBytes) return themeArchiveFail(why, "too many bytes");
    entries.push_back(std::move(entry));
  }

  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return themeArchiveFail(why, "cannot make " + destination);
  std::uint64_t written = 0;
  std::size_t index = 0;
  // The index moves with the cursor, so entries[index] is the checked record of the current entry.
  for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK && index < entries.size();
       rc = unzGoToNextFile(zip.get()), ++index) {
    if (!themeExtractEntry(zip.get(), entries[index], destination, written, limits, why))
      return false;
  }
  // A second walk that stops early leaves the index short of the list, and the archive then counts
  // as damaged.
  return index == entries.size() || themeArchiveFail(why, "damaged directory");
}
