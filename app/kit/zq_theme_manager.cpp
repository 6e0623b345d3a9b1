#include "app/kit/zq_theme_manager.h"

#include "app/kit/zq_color.h"
#include "platform/foundation/paths.h"

const char *const ZQThemeManager::kDefaultThemeName = "ZQ_DEFAULT_THEME_NAME";
const char *const ZQThemeManager::kDefaultThemeMd5 = "DefaultMD5";

ZQThemeManager &ZQThemeManager::sharedInstance() {
  static ZQThemeManager manager;
  return manager;
}

ZQThemeManager::ZQThemeManager() : themeName_(kDefaultThemeName) { loadDefaultConfig(); }

void ZQThemeManager::initAndUpdateTheme() {
  if (initialised_) return;
  initialised_ = true;
  // A stored package record would be checked here; until packages exist the
  // built-in theme is the one in use.
  themeName_ = kDefaultThemeName;
  loadDefaultConfig();
}

const ZQThemeTable &ZQThemeManager::defaultThemeTable() {
  static const ZQThemeTable table{
      kDefaultThemeMd5,
      {
          {"navigation.backgroundcolor.portrait", "#1b86fc"},
          {"navigation.backgroundcolor.landscape", "#1b1b1b"},
          {"navigation.button.highlighted.color", "#1471dc"},
          {"navigation.search.textcolor", "#ffffff"},
          {"navigation.search.backgroundcolor", "#ffffff"},
          {"menu.normal.text.color", "#333333"},
          {"menu.selected.option.color", "#1b86fc"},
          {"menu.selected.backgroundcolor", "#1b86fc"},
          {"welcome.separate.line.color", "#e5e5e5"},
      },
      {
          {"navigation.search.background.alpha", 0.3},
          {"separate.line.alpha", 0.5},
          {"menu.selected.background.alpha", 0.1},
      },
      0,
  };
  return table;
}

void ZQThemeManager::loadConfig(const ZQThemeTable &table) {
  md5String_ = table.resourceMd5;
  colorDictionary_ = table.colors;
  alphaDictionary_ = table.alphas;
  keyboardStyle_ = static_cast<int>(table.keyboardAppearance);
  isStatusBarStyleDefault_ = table.keyboardAppearance != 0;
}

platform::Rgba ZQThemeManager::themeColorWithName(const std::string &key) const {
  auto it = colorDictionary_.find(key);
  return ZQColor::colorWithHexString(it == colorDictionary_.end() ? std::string() : it->second);
}

double ZQThemeManager::themeAlphaWithName(const std::string &key) const {
  auto it = alphaDictionary_.find(key);
  return it == alphaDictionary_.end() ? 0.0 : it->second;
}

namespace {

std::string bundleImage(const std::string &name) {
  if (name.empty()) return {};
  const bool hasExtension = name.find('.') != std::string::npos;
  return platform::Paths::resource(hasExtension ? name : name + ".png");
}

}  // namespace

std::string ZQThemeManager::themeImageWithName(const std::string &name) const {
  if (isDefaultTheme()) return bundleImage(name);
  return getImageNamed(name);
}

std::string ZQThemeManager::getImageNamed(const std::string &name) const {
  // Package images (root, then the language folder, by scale) come with
  // downloaded themes; the bundle's picture stands in until then.
  return bundleImage(name);
}
