#include "app/settings/zq_app_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/foundation_test_support.h"

namespace fs = std::filesystem;

namespace {

void touchResetFile(const fs::path &path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

}  // namespace

TEST(AppReset, ClearsOnlyTheAppsFoldersAndOnlyWhenAsked) {
  foundation_test::ScratchFolder scratch;
  const fs::path home = scratch.path();
  for (const char *file :
       {"Documents/db/talvex.db", "Library/Preferences/settings.json",
        "Library/Caches/Html/08-faq.html", "tmp/part", "Resources/icon.png", "notes.txt"})
    touchResetFile(home / file);

  // Not asked: a start leaves everything.
  EXPECT_FALSE(ZQAppReset::requested(home.string()));
  EXPECT_FALSE(ZQAppReset::applyPending(home.string()));
  EXPECT_TRUE(fs::exists(home / "Documents/db/talvex.db"));

  ASSERT_TRUE(ZQAppReset::request(home.string()));
  EXPECT_TRUE(ZQAppReset::requested(home.string()));
  EXPECT_TRUE(ZQAppReset::applyPending(home.string()));
  for (const char *gone : {"Documents", "Library", "tmp", ZQAppReset::kMarker})
    EXPECT_FALSE(fs::exists(home / gone)) << gone;
  // The bundled resources and what is not the app's stay.
  EXPECT_TRUE(fs::exists(home / "Resources/icon.png"));
  EXPECT_TRUE(fs::exists(home / "notes.txt"));
  // Once done, the next start clears nothing.
  touchResetFile(home / "Documents/new");
  EXPECT_FALSE(ZQAppReset::applyPending(home.string()));
  EXPECT_TRUE(fs::exists(home / "Documents/new"));
  EXPECT_FALSE(ZQAppReset::request(""));
}
