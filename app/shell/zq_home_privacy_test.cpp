// A home an earlier build left under the usual umask: its folders and files
// become the owner's alone, links are not followed out of it, and what the
// process makes afterwards is private from the start.
#include "app/shell/zq_home_privacy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/foundation_test_support.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path &path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The process's umask, put back as it was when the test ends.
struct KeptUmask {
  mode_t was = umask(022);
  ~KeptUmask() { umask(was); }
};

}  // namespace

TEST(HomePrivacy, AnOlderHomeBecomesItsOwnersAndLinksAreNotFollowed) {
  KeptUmask umaskAtEnd;
  foundation_test::ScratchFolder scratch;
  const fs::path home = fs::path(scratch.path()) / "home",
                 outside = fs::path(scratch.path()) / "outside";
  const struct {
    const char *path;
    bool folder;
    mode_t before, after;
  } entries[] = {
      {"", true, 0755, 0700},
      {"Library", true, 0755, 0700},
      {"Library/Caches", true, 0775, 0700},
      {"Library/Caches/ThumbH265", true, 0755, 0700},
      {"Library/Caches/ThumbH265/2026-12-01-10-00-00-000.jpg", false, 0644, 0600},
      {"Library/Caches/JQViewLog", true, 0755, 0700},
      {"Library/Caches/JQViewLog/app.log", false, 0666, 0600},
      {"Documents", true, 0755, 0700},
      {"Documents/Save", true, 0777, 0700},
      {"Documents/Save/2026-12-01-10-00-00-000.mp4", false, 0604, 0600},
      {"Documents/tool", false, 0755, 0700},
      // A folder its owner had closed to itself as well is opened to it, and walked.
      {"Documents/closed", true, 0, 0700},
      {"Documents/closed/inner.jpg", false, 0640, 0600},
      {"Documents/private.db", false, 0600, 0600},
  };
  for (const auto &e : entries) {
    const fs::path path = home / e.path;
    if (e.folder)
      fs::create_directories(path);
    else
      std::ofstream(path) << "bytes";
  }
  // Deepest first, so that a closed folder does not stop the setting up.
  for (auto e = std::rbegin(entries); e != std::rend(entries); ++e)
    ASSERT_EQ(chmod((home / e->path).c_str(), e->before), 0) << e->path;
  fs::create_directories(outside);
  std::ofstream(outside / "elsewhere.jpg") << "not the home's";
  chmod((outside / "elsewhere.jpg").c_str(), 0644);
  chmod(outside.c_str(), 0755);
  fs::create_symlink(outside / "elsewhere.jpg", home / "Documents/Save/link.jpg");
  fs::create_directory_symlink(outside, home / "Documents/linked-folder");

  EXPECT_EQ(zqKeepHomePrivate(home.string()), 13);
  for (const auto &e : entries) EXPECT_EQ(modeOf(home / e.path), e.after) << e.path;
  EXPECT_EQ(modeOf(outside / "elsewhere.jpg"), 0644u) << "a link is not followed";
  EXPECT_EQ(modeOf(outside), 0755u) << "a linked folder is not walked";
  EXPECT_EQ(zqKeepHomePrivate(home.string()), 0) << "a private home is left as it is";

  // Made afterwards under the umask alone: private from the start.
  fs::create_directories(home / "Library/Caches/Thumb/sub");
  std::ofstream(home / "Library/Caches/Thumb/sub/new.jpg") << "bytes";
  EXPECT_EQ(modeOf(home / "Library/Caches/Thumb"), 0700u);
  EXPECT_EQ(modeOf(home / "Library/Caches/Thumb/sub/new.jpg"), 0600u);
}
