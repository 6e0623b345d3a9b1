#pragma once
// The current theme's colours, transparencies, images and keyboard
// appearance for every screen. Today the theme is always the built-in one,
// whose table ships with the app (defaultThemeTable()); a downloaded theme
// package comes in through the same table (loadConfig) once the shell can
// fetch, check and unpack packages: shouldUseRemoteTheme() is where it will
// say so, and getImageNamed() where package images will be searched.
// Main thread only.

#include <map>
#include <string>

#include "platform/graphics/bitmap.h"

// One theme table: what "default-theme.plist" or a package's "theme.plist"
// holds.
struct ZQThemeTable {
  std::string resourceMd5;                    // "resource-md5-number"
  std::map<std::string, std::string> colors;  // "theme-color": key -> hex text
  std::map<std::string, double> alphas;       // "theme-alpha": key -> alpha
  long long keyboardAppearance = 0;           // "app-keyboard-appearance"
};

class ZQThemeManager {
 public:
  // The built-in theme's record names.
  static const char *const kDefaultThemeName;  // "ZQ_DEFAULT_THEME_NAME"
  static const char *const kDefaultThemeMd5;   // "DefaultMD5"

  static ZQThemeManager &sharedInstance();
  static void initThemeManager() { sharedInstance().initAndUpdateTheme(); }

  // Once per process: picks the theme (the built-in one until packages can be
  // downloaded) and loads its table.
  void initAndUpdateTheme();

  // The built-in table.
  static const ZQThemeTable &defaultThemeTable();
  void loadDefaultConfig() { loadConfig(defaultThemeTable()); }
  void loadConfig(const ZQThemeTable &table);

  // The table's hex text for the key through ZQColor; clear when absent.
  platform::Rgba themeColorWithName(const std::string &key) const;
  // The table's number for the key; 0 when absent.
  double themeAlphaWithName(const std::string &key) const;
  // The file of the image `name` ("cloud_login_is_selected", or with its
  // extension): the bundle's for the built-in theme, else the package's
  // (getImageNamed). A name without an extension is a PNG.
  std::string themeImageWithName(const std::string &name) const;
  std::string getImageNamed(const std::string &name) const;

  // Whether a downloaded theme applies: NO while only the built-in theme
  // exists. Screens also pick between colour keys by it.
  bool shouldUseRemoteTheme() const { return false; }
  bool isDefaultTheme() const { return themeName_ == kDefaultThemeName; }
  const std::string &themeName() const { return themeName_; }

  int keyboardStyle() const { return keyboardStyle_; }
  bool isStatusBarStyleDefault() const { return isStatusBarStyleDefault_; }
  const std::string &md5String() const { return md5String_; }

 private:
  ZQThemeManager();
  bool initialised_ = false;
  std::string themeName_;
  std::string md5String_;
  std::map<std::string, std::string> colorDictionary_;
  std::map<std::string, double> alphaDictionary_;
  int keyboardStyle_ = 0;
  bool isStatusBarStyleDefault_ = false;
};
