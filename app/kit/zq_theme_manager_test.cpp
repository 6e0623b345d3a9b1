#include "app/kit/zq_theme_manager.h"

#include <gtest/gtest.h>

#include "platform/foundation/paths.h"

namespace {

TEST(ZQThemeManager, TheBuiltInThemeAnswersFromItsTable) {
  ZQThemeManager::initThemeManager();
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  EXPECT_FALSE(theme.shouldUseRemoteTheme());
  EXPECT_TRUE(theme.isDefaultTheme());
  EXPECT_EQ(theme.themeName(), "ZQ_DEFAULT_THEME_NAME");
  EXPECT_EQ(theme.md5String(), "DefaultMD5");
  EXPECT_EQ(theme.keyboardStyle(), 0);
  EXPECT_FALSE(theme.isStatusBarStyleDefault());

  // Every key the screens read is in the table and parses to an opaque colour.
  for (const char *key :
       {"navigation.backgroundcolor.portrait", "navigation.backgroundcolor.landscape",
        "navigation.button.highlighted.color", "navigation.search.textcolor",
        "navigation.search.backgroundcolor", "menu.normal.text.color", "menu.selected.option.color",
        "menu.selected.backgroundcolor", "welcome.separate.line.color"}) {
    EXPECT_EQ(theme.themeColorWithName(key).a, 255) << key;
  }
  EXPECT_TRUE((theme.themeColorWithName("navigation.backgroundcolor.portrait") ==
               platform::Rgba{27, 134, 252, 255}));
  for (const char *key : {"navigation.search.background.alpha", "separate.line.alpha",
                          "menu.selected.background.alpha"}) {
    EXPECT_GT(theme.themeAlphaWithName(key), 0.0) << key;
  }
  // Missing keys: clear colour and no transparency.
  EXPECT_TRUE((theme.themeColorWithName("no.such.key") == platform::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(theme.themeAlphaWithName("no.such.key"), 0.0);
}

TEST(ZQThemeManager, ImagesOfTheBuiltInThemeComeFromTheBundle) {
  platform::Paths::setResourcePath("/tmp/kit-theme-resources");
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  EXPECT_EQ(theme.themeImageWithName("cloud_login_is_selected"),
            "/tmp/kit-theme-resources/cloud_login_is_selected.png");
  EXPECT_EQ(theme.themeImageWithName("back.jpg"), "/tmp/kit-theme-resources/back.jpg");
  EXPECT_EQ(theme.themeImageWithName(""), "");
  platform::Paths::setResourcePath("");
}

TEST(ZQThemeManager, ALoadedTableReplacesTheColoursAndKeyboard) {
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  theme.loadConfig(ZQThemeTable{"abc", {{"menu.normal.text.color", "0x80ff0000"}}, {}, 1});
  EXPECT_TRUE(
      (theme.themeColorWithName("menu.normal.text.color") == platform::Rgba{255, 0, 0, 128}));
  EXPECT_TRUE((theme.themeColorWithName("navigation.backgroundcolor.portrait") ==
               platform::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(theme.keyboardStyle(), 1);
  EXPECT_TRUE(theme.isStatusBarStyleDefault());
  EXPECT_EQ(theme.md5String(), "abc");
  theme.loadDefaultConfig();
  EXPECT_EQ(theme.keyboardStyle(), 0);
}

}  // namespace
