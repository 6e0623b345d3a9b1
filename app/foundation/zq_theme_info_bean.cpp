#include "app/foundation/zq_theme_info_bean.h"

#include <cstdio>
#include <string>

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
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void *>(this));
  return std::string("{address:") + address + "\nappName:" + appName +
         "\nthemeVersion:" + std::to_string(static_cast<long>(themeVersion)) +
         "\nthemeName:" + themeName + "\nthemeUrl:" + themeUrl + "\nshouldShow:" + shouldShow +
         "\nresourceMd5:" + resourceMd5 + "\nregion:" + region +
         "\nstartStamp:" + std::to_string(static_cast<long>(startStamp)) +
         "\nendStamp:" + std::to_string(static_cast<long>(endStamp)) + "\n}\n";
}
