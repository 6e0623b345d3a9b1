#include "app/shell/zq_home_privacy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr mode_t kPrivateMask = 077;

// The mode an entry keeps: its owner's bits, and only the owner's. One that
// is neither a folder nor a file (a link, a socket) is not touched.
bool privateModeOf(const struct stat &st, mode_t *mode) {
  if (S_ISDIR(st.st_mode)) {
    *mode = 0700;
    return true;
  }
  if (S_ISREG(st.st_mode)) {
    *mode = (st.st_mode & S_IXUSR) != 0 ? 0700 : 0600;
    return true;
  }
  return false;
}

// One entry, looked at where it stands (never through a link).
bool tighten(const std::filesystem::path &path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
  mode_t mode = 0;
  if (!privateModeOf(st, &mode) || (st.st_mode & 07777) == mode) return false;
  // AT_SYMLINK_NOFOLLOW: an entry swapped for a link since the look is not
  // followed out of the home.
  return fchmodat(AT_FDCWD, path.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

int zqKeepHomePrivate(const std::string &home) {
  umask(kPrivateMask);
  if (home.empty()) return 0;
  namespace fs = std::filesystem;
  int changed = tighten(home) ? 1 : 0;
  std::error_code ec;
  // The iterator does not enter linked folders; a folder it may not read is
  // skipped rather than ending the walk, and one gone under it ends it.
  for (fs::recursive_directory_iterator it(home, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec))
    if (tighten(it->path())) ++changed;
  return changed;
}
