#include "app/foundation/zq_theme_info_bean.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQThemeInfoBean, TheBuiltInRecord) {
  const ZQThemeInfoBean info = ZQThemeInfoBean::defaultTheme();
  EXPECT_EQ(info.appName, "Default");
  EXPECT_EQ(info.themeVersion, -1);
  EXPECT_EQ(info.themeName, "ZQ_DEFAULT_THEME_NAME");
  EXPECT_EQ(info.shouldShow, "true");
  EXPECT_EQ(info.resourceMd5, "DefaultMD5");
}

TEST(ZQThemeInfoBean, TheRecordMapsFromTheOfferedDocument) {
  auto info = YYJSONHelper::toModel<ZQThemeInfoBean>(
      R"({"appName":"JQ","themeVersion":3,"themeName":"spring","themeUrl":"https://h/t.zip",)"
      R"("shouldShow":"true","resourceMd5":"m5","region":"CN","startStamp":10,"endStamp":20})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->appName, "JQ");
  EXPECT_EQ(info->themeVersion, 3);
  EXPECT_EQ(info->themeName, "spring");
  EXPECT_EQ(info->themeUrl, "https://h/t.zip");
  EXPECT_EQ(info->shouldShow, "true");
  EXPECT_EQ(info->resourceMd5, "m5");
  EXPECT_EQ(info->region, "CN");
  EXPECT_EQ(info->startStamp, 10u);
  EXPECT_EQ(info->endStamp, 20u);
}

TEST(ZQThemeInfoBean, WhetherAPackageIsDownloaded) {
  ZQThemeInfoBean stored;
  stored.themeVersion = 3;
  stored.region = "cn";
  struct Case {
    const char *name;
    int64_t version;
    const char *region;
    bool withStored, onPhone, download;
  };
  const Case cases[] = {
      {"same version and region, present", 3, "cn", true, true, false},
      {"package missing", 3, "cn", true, false, true},
      {"nothing stored", 3, "cn", false, true, true},
      {"newer", 4, "cn", true, true, true},
      {"older, other region", 2, "en", true, true, true},
      {"older, same region", 2, "cn", true, true, false},
  };
  for (const Case &c : cases) {
    ZQThemeInfoBean fresh;
    fresh.themeVersion = c.version;
    fresh.region = c.region;
    EXPECT_EQ(zqThemeNeedsDownload(fresh, c.withStored ? &stored : nullptr, c.onPhone), c.download)
        << c.name;
  }
}

}  // namespace
