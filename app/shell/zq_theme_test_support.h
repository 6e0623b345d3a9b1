#pragma once
// For tests and screenshots: the test theme package "spring" installed into
// a documents folder as a finished download leaves it (the package's tree
// from tools/theme_package.py under "Themes", its record stored), so that
// the next theme manager start applies it: orange navigation bar
// "#d9480f", white menu text, yellow selection "#ffd43b" at alpha 0.3, the
// PNGs "menu_background" (@2x, @3x), "welcome_background" and, in
// "en.lproj", "menu_icon", and the help page "help".

#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/zq_theme_info_bean.h"
#include "app/kit/zq_theme_manager.h"
#include "testsupport/peer_process.h"

namespace zqthemetest {

inline constexpr const char *kPackageName = "spring";
inline constexpr const char *kPackageMd5 = "md5-spring";

// The record of the package, applying from `now` - 60 to `now` + one day,
// of the China region (shown while the language is simplified Chinese) or
// another one.
inline ZQThemeInfoBean packageRecord(double now, bool china = true) {
  ZQThemeInfoBean info;
  info.appName = "JQ";
  info.themeName = kPackageName;
  info.themeUrl = "https://themes.invalid/spring.zip";
  info.themeVersion = 1;
  info.shouldShow = "true";
  info.resourceMd5 = kPackageMd5;
  info.region = china ? "CN" : "EU";
  info.startStamp = static_cast<uint64_t>(now) - 60;
  info.endStamp = static_cast<uint64_t>(now) + 86400;
  return info;
}

// Writes the package's tree into `manager`'s themes folder and stores its
// record through `manager`. False when the tool failed.
inline bool installPackage(ZQThemeManager &manager, double now, bool china = true) {
  const std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(TALVEX_SOURCE_DIR) + "/tools/theme_package.py",
                                         "tree",
                                         manager.getThemeDirectoryPath(),
                                         kPackageName,
                                         kPackageMd5};
  if (testsupport::runToEnd(argv) != 0) return false;
  manager.saveThemeConfigWithThemeInfo(packageRecord(now, china));
  return true;
}

}  // namespace zqthemetest
