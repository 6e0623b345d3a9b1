#include "app/foundation/zq_theme_info_bean.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(ZQThemeInfoBean, TheBuiltInRecord) {
  const ZQThemeInfoBean info = ZQThemeInfoBean::defaultTheme();
  EXPECT_EQ(info.appName, "Default");
  EXPECT_EQ(info.themeVersion, -1);
  EXPECT_EQ(info.themeName, "ZQ_DEFAULT_THEME_NAME");
  EXPECT_EQ(info.shouldShow, "true");
  EXPECT_EQ(info.resourceMd5, "DefaultMD5");
}

TEST(ZQThemeInfoBean, EachCallGivesAFreshRecord) {
  ZQThemeInfoBean first = ZQThemeInfoBean::defaultTheme();
  first.themeName = "spring";
  first.themeVersion = 7;
  const ZQThemeInfoBean second = ZQThemeInfoBean::defaultTheme();
  EXPECT_EQ(second.themeName, "ZQ_DEFAULT_THEME_NAME");
  EXPECT_EQ(second.themeVersion, -1);
  EXPECT_EQ(second.themeUrl, "");
  EXPECT_EQ(second.region, "");
  EXPECT_EQ(second.startStamp, 0u);
  EXPECT_EQ(second.endStamp, 0u);
}

TEST(ZQThemeInfoBean, TheLogTextNamesTheAddressAndEveryField) {
  ZQThemeInfoBean info = ZQThemeInfoBean::defaultTheme();
  info.themeUrl = "https://h/spring.zip";
  info.region = "CN";
  info.startStamp = 1700000000;
  info.endStamp = 1800000000;
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void *>(&info));
  EXPECT_EQ(info.description(),
            std::string("{address:") + address +
                "\nappName:Default\nthemeVersion:-1\n"
                "themeName:ZQ_DEFAULT_THEME_NAME\nthemeUrl:https://h/spring.zip\n"
                "shouldShow:true\nresourceMd5:DefaultMD5\nregion:CN\n"
                "startStamp:1700000000\nendStamp:1800000000\n}\n");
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
