#include "app/foundation/zq_theme_info_bean.h"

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
