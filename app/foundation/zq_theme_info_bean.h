#pragma once
// The record of one theme package as the cloud service offers it
// ("theme_jq_cn.json") and as the theme manager stores the installed one.

#include <cstdint>
#include <string>

#include "app/foundation/yy_json_helper.h"

struct ZQThemeInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQThemeInfoBean)
  std::string appName, themeName, themeUrl, shouldShow, resourceMd5, region;
  int64_t themeVersion = 0;
  uint64_t startStamp = 0, endStamp = 0;
  static void yyDeclareFields(YYFields<ZQThemeInfoBean> &f) {
    using B = ZQThemeInfoBean;
    f.field("appName", &B::appName)
        .field("themeVersion", &B::themeVersion)
        .field("themeName", &B::themeName)
        .field("themeUrl", &B::themeUrl)
        .field("shouldShow", &B::shouldShow)
        .field("resourceMd5", &B::resourceMd5)
        .field("region", &B::region)
        .field("startStamp", &B::startStamp)
        .field("endStamp", &B::endStamp);
  }
  // The built-in theme's record: "Default", version -1,
  // "ZQ_DEFAULT_THEME_NAME", shown, "DefaultMD5".
  static ZQThemeInfoBean defaultTheme();
  // The record for logs: its address, then every field in declaration
  // order, one per line, in braces.
  std::string description() const;
};

// Whether the theme package is to be downloaded: it is not on the phone, no
// theme is stored, the new one is newer, or its region differs.
bool zqThemeNeedsDownload(const ZQThemeInfoBean &fresh, const ZQThemeInfoBean *stored,
                          bool packageOnPhone);
