#pragma once
// The current theme's colours, transparencies, images, keyboard appearance
// and help pages for every screen. The theme is either the built-in one,
// whose table ships with the app (defaultThemeTable()), or a package the
// shell downloaded into "Themes" in the documents folder: a "theme.plist"
// table, PNG images and HTML help pages. It is chosen once per process, by
// initAndUpdateTheme(); a newer package installed meanwhile takes effect at
// the next start. Images are answered as files: drawing them is the
// screens' business. Look-ups on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/foundation/zq_theme_info_bean.h"
#include "platform/graphics/bitmap.h"

namespace platform {
class Defaults;
}

// One theme table: what "default-theme.plist" or a package's "theme.plist"
// holds.
struct ZQThemeTable {
  std::string resourceMd5;                    // "resource-md5-number"
  std::map<std::string, std::string> colors;  // "theme-color": key -> hex text
  std::map<std::string, double> alphas;       // "theme-alpha": key -> alpha
  long long keyboardAppearance = 0;           // "app-keyboard-appearance"
};

// An image file and whether it is drawn as a template (tinted by its user).
struct ZQThemeImage {
  std::string file;
  bool asTemplate = false;
};

// What the manager reads of its surroundings; tests hand their own.
struct ZQThemeEnvironment {
  platform::Defaults *defaults = nullptr;  // nullptr: the app's user defaults
  std::string documentsPath;               // empty: the app's documents folder
  // The first preferred language ("zh-Hans-CN"); empty function: the
  // settings store's.
  std::function<std::string()> language;
  // The screen's scale (1, 2 or 3): the first image variant looked for.
  int screenScale = 2;
};

class ZQThemeManager {
 public:
  // The built-in theme's record names.
  static const char *const kDefaultThemeName;  // "ZQ_DEFAULT_THEME_NAME"
  static const char *const kDefaultThemeMd5;   // "DefaultMD5"
  // The user-defaults key of the installed package's record.
  static const char *const kThemeConfigKey;  // "ZQ_THEME_CONFIG_KEY"
  // A table file larger than this is not read.
  static constexpr std::size_t kMaxTableBytes = 1u << 20;

  static ZQThemeManager &sharedInstance();
  static void initThemeManager() { sharedInstance().initAndUpdateTheme(); }

  // The shared manager's surroundings; set before initThemeManager (the
  // screens set the scale from the display, tests the rest).
  static void setSharedEnvironment(ZQThemeEnvironment environment);
  // What initAndUpdateTheme starts on a global queue after choosing the
  // theme: the shell's update check and download. Empty: nothing.
  static void setUpdateHook(std::function<void()> hook);
  static bool hasUpdateHook();

  explicit ZQThemeManager(ZQThemeEnvironment environment = {});

  // Once per process: the stored record when it applies (its package's
  // table loaded), else the built-in theme; then the update hook.
  void initAndUpdateTheme();

  // The built-in table.
  static const ZQThemeTable &defaultThemeTable();
  void loadDefaultConfig() { loadConfig(defaultThemeTable()); }
  void loadConfig(const ZQThemeTable &table);
  // Loads the "theme.plist" of the named package (resolveConfigWithPlistPath).
  void loadConfigWithThemeName(const std::string &themeName);
  // A table file: unreadable, the built-in theme; a package table whose
  // "resource-md5-number" is not the record's `resourceMd5`, the package is
  // deleted, the built-in theme used and the stored record's version set
  // to -1 so that the next offer downloads it again.
  void resolveConfigWithPlistPath(const std::string &path);
  // A table file read as a theme table; nothing when it is not one.
  static std::optional<ZQThemeTable> readThemeTable(const std::string &path);

  // The stored record of the last installed package, or nothing.
  std::optional<ZQThemeInfoBean> getRemoteThemeConfig() const;
  // Stores the record and writes the user defaults out.
  void saveThemeConfigWithThemeInfo(const ZQThemeInfoBean &info);

  // Whether a record's package name names one folder inside "Themes".
  static bool isPlainThemeName(const std::string &name);
  // "<documents>/Themes" and a package's folder in it.
  std::string getThemeDirectoryPath() const;
  std::string getThemePackagePathWithThemeName(const std::string &themeName) const;

  // The table's hex text for the key through ZQColor; clear when absent.
  platform::Rgba themeColorWithName(const std::string &key) const;
  // The table's number for the key; 0 when absent.
  double themeAlphaWithName(const std::string &key) const;
  // The file of the image `name` ("cloud_login_is_selected", or with its
  // extension): the bundle's for the built-in theme, else the package's
  // (getImageNamed). A name without an extension is a PNG.
  std::string themeImageWithName(const std::string &name) const;
  ZQThemeImage themeImageWithName(const std::string &name, bool useTintColor) const;
  // The bundle's image, a template while a downloaded theme is in use.
  ZQThemeImage themeImageTintWithName(const std::string &name) const;
  // The package's file of the image, by scale at the package root, then in
  // the language folder; else the bundle's.
  std::string getImageNamed(const std::string &name) const;
  // The first "<pureName>[@<scale>x].png" in `themePath` that is a file, in
  // the screen's order of scales; empty when none is.
  std::string searchImageWithPureName(const std::string &pureName,
                                      const std::string &themePath) const;
  // The help page `name` for the current language: the package's when a
  // downloaded theme is in use and has it, else the bundle's.
  std::string themeHtmlPathWithName(const std::string &name) const;

  // Whether the current record may be applied: shown, inside its time
  // window, of the language's region, and its package is on disk.
  bool shouldUseRemoteTheme() const;
  bool isDefaultTheme() const { return currentThemeInfo_.themeName == kDefaultThemeName; }
  const std::string &themeName() const { return currentThemeInfo_.themeName; }
  const ZQThemeInfoBean &currentThemeInfo() const { return currentThemeInfo_; }

  int keyboardStyle() const { return keyboardStyle_; }
  bool isStatusBarStyleDefault() const { return isStatusBarStyleDefault_; }
  const std::string &md5String() const { return md5String_; }

 private:
  platform::Defaults &defaults() const;
  std::string language() const;
  void useDefaultTheme();

  ZQThemeEnvironment environment_;
  bool initialised_ = false;
  bool hasRecord_ = false;  // a stored record became the current one
  ZQThemeInfoBean currentThemeInfo_;
  std::string md5String_;
  std::map<std::string, std::string> colorDictionary_;
  std::map<std::string, double> alphaDictionary_;
  int keyboardStyle_ = 0;
  bool isStatusBarStyleDefault_ = false;
};
