#include "app/foundation/zq_theme_info_bean.h"

#include <cstdio>
#include <vector>

ZQThemeInfoBean ZQThemeInfoBean::defaultTheme() {
  ZQThemeInfoBean info;
  info.appName = "Default";
  info.themeVersion = -1;
  info.themeName = "ZQ_DEFAULT_THEME_NAME";
  info.shouldShow = "true";
  info.resourceMd5 = "DefaultMD5";
  return info;
}

bool zqThemeNeedsDownload(const ZQThemeInfoBean &fresh, const ZQThemeInfoBean *stored,
                          bool packageOnPhone) {
  return !packageOnPhone || !stored || fresh.themeVersion > stored->themeVersion ||
         fresh.region != stored->region;
}

std::string ZQThemeInfoBean::description() const {
  const char *format =
      "{address:%p\nappName:%s\nthemeVersion:%li\nthemeName:%s\nthemeUrl:%s\nshouldShow:%s\n"
      "resourceMd5:%s\nregion:%s\nstartStamp:%li\nendStamp:%li\n}\n";
  auto print = [&](char *out, size_t size) {
    return std::snprintf(out, size, format, static_cast<const void *>(this), appName.c_str(),
                         static_cast<long>(themeVersion), themeName.c_str(), themeUrl.c_str(),
                         shouldShow.c_str(), resourceMd5.c_str(), region.c_str(),
                         static_cast<long>(startStamp), static_cast<long>(endStamp));
  };
  const int length = print(nullptr, 0);
  if (length < 0) return std::string();
  std::vector<char> text(static_cast<size_t>(length) + 1);
  print(text.data(), text.size());
  return std::string(text.data(), static_cast<size_t>(length));
}
