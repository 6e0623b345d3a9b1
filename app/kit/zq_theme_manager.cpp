/*
 * Chooses between the built-in theme and an installed package, then answers look-ups from the
 * choice. initAndUpdateTheme() reads the stored record, tests whether it applies, loads the
 * package's table and finally schedules the update hook; failures on the way lead back to
 * useDefaultTheme(). Two pieces of state must agree: the current record, which decides where
 * images and pages are searched, and the loaded table, which supplies colours and alphas. The
 * environment has to be set before the choice, because the record's store, the documents folder
 * and the language come from it.
 */
#include "app/kit/zq_theme_manager.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/zq_color.h"
#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

const char *const ZQThemeManager::kDefaultThemeName = "ZQ_DEFAULT_THEME_NAME";
const char *const ZQThemeManager::kDefaultThemeMd5 = "DefaultMD5";
const char *const ZQThemeManager::kThemeConfigKey = "ZQ_THEME_CONFIG_KEY";

namespace {

namespace fs = std::filesystem;

// Guards g_themeUpdateHook. The manager's own members are not under it.
std::mutex g_themeSharedMutex;
ZQThemeEnvironment g_themeSharedEnvironment;
std::function<void()> g_themeUpdateHook;

// The error_code form keeps a missing or unreadable path from throwing; it just counts as no file.
bool themeIsFile(const std::string &path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool themeIsFolder(const std::string &path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Adds ".png" when the name has no dot: "logo" becomes "logo.png" and "logo.jpg" stays. Any dot
// counts as an extension, so "icon1.5" is passed on as it is.
std::string themeBundleImage(const std::string &name) {
  if (name.empty()) return {};
  const bool hasExtension = name.find('.') != std::string::npos;
  return platform::Paths::resource(hasExtension ? name : name + ".png");
}

// Gives nothing when the file cannot be opened or holds more than maxBytes; a file of exactly
// maxBytes is accepted. An empty file gives an empty string, which the caller must tell apart.
std::optional<std::string> themeReadBounded(const std::string &path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and ends the loop, so gcount() and not the buffer's
    // size says how much arrived. Appending before the next test of the stream keeps that tail.
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked per block, so an oversized file is given up at most one buffer past the limit
    // instead of being read whole.
    if (bytes.size() > maxBytes) return std::nullopt;
  }
  return bytes;
}

// A node of another type gives nothing, not a converted text. libplist allocates the text for the
// caller, hence the copy followed by free().
std::optional<std::string> themePlistText(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  char *text = nullptr;
  plist_get_string_val(node, &text);
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

// Accepts reals, integers and booleans, as a table may write an alpha of 1 as any of them; a
// number written as a string gives nothing.
std::optional<double> themePlistNumber(plist_t node) {
  if (!node) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return v;
    }
    case PLIST_UINT: {
      // libplist keeps negative integers here too, as their two's complement.
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // Going through int64_t restores the sign: a stored -1 is read as 18446744073709551615 and
      // becomes -1.0.
      return static_cast<double>(static_cast<int64_t>(v));
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return v ? 1.0 : 0.0;
    }
    default: return std::nullopt;
  }
}

// Calls f with each key and value of a dictionary; a null node or another type is treated as
// empty. The value still belongs to the dictionary, so f must copy what it keeps, whereas the key
// and the iterator are freed here.
template <class F>
void themeEachEntry(plist_t dict, F &&f) {
  if (!dict || plist_get_node_type(dict) != PLIST_DICT) return;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(dict, &it);
  if (!it) return;
  for (;;) {
    char *key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dict, it, &key, &value);
    // A null key is how libplist marks the end of the entries.
    if (!key) break;
    f(std::string(key), value);
    std::free(key);
  }
  std::free(it);
}

}  // namespace

// One plain path component, never a way out of "Themes" (the name comes
// from the service).
bool ZQThemeManager::isPlainThemeName(const std::string &name) {
  // The name becomes part of a path whose folder resolveConfigWithPlistPath may delete, so ".."
  // must not pass. Refusing every leading dot also guarantees that no accepted name equals the
  // ".invalid-theme-name" placeholder.
  return !name.empty() && name != "." && name != ".." && name[0] != '.' &&
         name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

ZQThemeManager &ZQThemeManager::sharedInstance() {
  static ZQThemeManager manager;
  return manager;
}

// Does not choose the theme again; later look-ups simply use the new scale, language and paths.
void ZQThemeManager::setSharedEnvironment(ZQThemeEnvironment environment) {
  sharedInstance().environment_ = std::move(environment);
}

void ZQThemeManager::setUpdateHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(g_themeSharedMutex);
  g_themeUpdateHook = std::move(hook);
}

bool ZQThemeManager::hasUpdateHook() {
  std::lock_guard<std::mutex> lock(g_themeSharedMutex);
  return static_cast<bool>(g_themeUpdateHook);
}

// Loads the built-in table at once, so look-ups have colours even before initAndUpdateTheme().
ZQThemeManager::ZQThemeManager(ZQThemeEnvironment environment)
    : environment_(std::move(environment)), currentThemeInfo_(ZQThemeInfoBean::defaultTheme()) {
  loadDefaultConfig();
}

// The environment's store is borrowed, so it must outlive the manager.
platform::Defaults &ZQThemeManager::defaults() const {
  return environment_.defaults ? *environment_.defaults : platform::Defaults::standard();
}

std::string ZQThemeManager::language() const {
  if (environment_.language) return environment_.language();
  return ZQPublicUtil::storage().currentLanguage();
}

// Replaces the record and the table together; changing one alone would mix the built-in colours
// with a package's images or the reverse. The stored record is left as it is.
void ZQThemeManager::useDefaultTheme() {
  currentThemeInfo_ = ZQThemeInfoBean::defaultTheme();
  loadDefaultConfig();
}

void ZQThemeManager::initAndUpdateTheme() {
  if (initialised_) return;
  // Set before any work, so a repeated call neither reloads the theme nor starts the hook again.
  initialised_ = true;
  std::optional<ZQThemeInfoBean> stored = getRemoteThemeConfig();
  APP_LOG_INFO("theme: stored record %s",
               stored ? YYJSONHelper::YYJSONString(*stored).c_str() : "(none)");
  if (stored) {
    // Must come before shouldUseRemoteTheme(), which judges the current record and refuses while
    // hasRecord_ is false.
    currentThemeInfo_ = *stored;
    hasRecord_ = true;
  }
  if (shouldUseRemoteTheme()) {
    loadConfigWithThemeName(currentThemeInfo_.themeName);
  } else {
    useDefaultTheme();
  }
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(g_themeSharedMutex);
    // Copied so that the lock is released before the consent wait, which may outlast this call;
    // the closure then owns its own hook.
    hook = g_themeUpdateHook;
  }
  if (!hook) return;
  // The check asks the cloud service: on a first start not before the user
  // agreed to the privacy policy.
  ZQPublicUtil::storage().whenConsented(
      [hook = std::move(hook)] { platform::DispatchQueue::global()->async(hook); });
}

const ZQThemeTable &ZQThemeManager::defaultThemeTable() {
  using namespace ZQKitPalette;
  // The built-in theme's colours are the palette's, as the texts a
  // downloaded package writes.
  const auto text = [](std::uint32_t rgb) { return std::string(ZQColor::hexText(rgb).data()); };
  static const ZQThemeTable table{
      kDefaultThemeMd5,
      {
          {"navigation.backgroundcolor.portrait", text(kThemeBlue)},
          {"navigation.backgroundcolor.landscape", text(kThemeBarDark)},
          {"navigation.button.highlighted.color", text(kThemeBlueHeld)},
          {"navigation.search.textcolor", text(kWhite)},
          {"navigation.search.backgroundcolor", text(kWhite)},
          {"menu.normal.text.color", text(kText)},
          {"menu.selected.option.color", text(kThemeBlue)},
          {"menu.selected.backgroundcolor", text(kThemeBlue)},
          {"welcome.separate.line.color", text(kLineLight)},
      },
      {
          {"navigation.search.background.alpha", 0.3},
          {"separate.line.alpha", 0.5},
          {"menu.selected.background.alpha", 0.9},
      },
      0,
  };
  return table;
}

// Replaces the whole table, so keys of the earlier theme do not linger. The record is not touched.
// Any non-zero keyboard number also turns on the default status bar style.
void ZQThemeManager::loadConfig(const ZQThemeTable &table) {
  md5String_ = table.resourceMd5;
  colorDictionary_ = table.colors;
  alphaDictionary_ = table.alphas;
  keyboardStyle_ = static_cast<int>(table.keyboardAppearance);
  isStatusBarStyleDefault_ = table.keyboardAppearance != 0;
}

std::optional<ZQThemeTable> ZQThemeManager::readThemeTable(const std::string &path) {
  std::optional<std::string> bytes = themeReadBounded(path, kMaxTableBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &root);
  // Frees the tree on every return below. Nodes fetched from it are borrowed, so the table takes
  // copies.
  std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
  if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  ZQThemeTable table;
  table.resourceMd5 =
      themePlistText(plist_dict_get_item(root, "resource-md5-number")).value_or(std::string());
  themeEachEntry(plist_dict_get_item(root, "theme-color"), [&](std::string key, plist_t v) {
    // An entry that is not text is skipped and the rest of the table still loads.
    if (auto text = themePlistText(v)) table.colors[std::move(key)] = *text;
  });
  themeEachEntry(plist_dict_get_item(root, "theme-alpha"), [&](std::string key, plist_t v) {
    if (auto number = themePlistNumber(v)) table.alphas[std::move(key)] = *number;
  });
  const double keyboard =
      themePlistNumber(plist_dict_get_item(root, "app-keyboard-appearance")).value_or(0.0);
  // Converting NaN or a huge double to an integer is undefined, and loadConfig later narrows the
  // number to int; the bound covers both. 1.9 becomes 1 and 2e9 becomes 0.
  table.keyboardAppearance =
      std::isfinite(keyboard) && std::fabs(keyboard) < 1e9 ? static_cast<long long>(keyboard) : 0;
  return table;
}

void ZQThemeManager::loadConfigWithThemeName(const std::string &themeName) {
  resolveConfigWithPlistPath(getThemePackagePathWithThemeName(themeName) + "/theme.plist");
}

void ZQThemeManager::resolveConfigWithPlistPath(const std::string &path) {
  std::optional<ZQThemeTable> table = readThemeTable(path);
  if (!table) {
    APP_LOG_ERROR("theme: cannot read %s; the built-in theme is used", path.c_str());
    useDefaultTheme();
    return;
  }
  md5String_ = table->resourceMd5;
  // The checksum comparison applies by file name: a table called anything but "theme.plist" loads
  // without being matched to the record.
  const bool packageTable = fs::path(path).filename() == "theme.plist";
  if (packageTable && md5String_ != currentThemeInfo_.resourceMd5) {
    // Logged before useDefaultTheme() replaces the record whose name it prints.
    APP_LOG_ERROR("theme: %s is not the package of record %s; deleted", path.c_str(),
                  currentThemeInfo_.themeName.c_str());
    useDefaultTheme();
    std::error_code ec;
    // The error_code form lets a failed deletion pass without throwing, so the version below is
    // still reset.
    fs::remove_all(fs::path(path).parent_path(), ec);
    // Read again from the store because the current record is the built-in one by now; saving that
    // would overwrite the package's record.
    if (std::optional<ZQThemeInfoBean> stored = getRemoteThemeConfig()) {
      stored->themeVersion = -1;
      saveThemeConfigWithThemeInfo(*stored);
    }
    return;
  }
  loadConfig(*table);
  APP_LOG_INFO("theme: loaded the colour table of %s (%zu colours)", path.c_str(),
               colorDictionary_.size());
}

std::optional<ZQThemeInfoBean> ZQThemeManager::getRemoteThemeConfig() const {
  std::optional<platform::Value::Dict> dict = defaults().dictionaryFor(kThemeConfigKey);
  if (!dict) return std::nullopt;
  auto record = std::dynamic_pointer_cast<ZQThemeInfoBean>(
      YYJSONHelper::toModel(platform::Value(*dict).toJson(), &yyRecordClass<ZQThemeInfoBean>()));
  // The cast gives null when the stored dictionary did not become a theme record, which counts as
  // having none.
  if (!record) return std::nullopt;
  return *record;
}

void ZQThemeManager::saveThemeConfigWithThemeInfo(const ZQThemeInfoBean &info) {
  platform::Defaults &store = defaults();
  store.set(kThemeConfigKey, platform::Value::fromJson(YYJSONHelper::YYJSONDictionary(info)));
  store.synchronize();
}

std::string ZQThemeManager::getThemeDirectoryPath() const {
  const std::string documents = environment_.documentsPath.empty()
                                    ? platform::Paths::documentsPath()
                                    : environment_.documentsPath;
  return documents + "/Themes";
}

std::string ZQThemeManager::getThemePackagePathWithThemeName(const std::string &themeName) const {
  // A name that is no plain folder name points at a folder that never exists.
  if (!isPlainThemeName(themeName)) return getThemeDirectoryPath() + "/.invalid-theme-name";
  return getThemeDirectoryPath() + "/" + themeName;
}

bool ZQThemeManager::shouldUseRemoteTheme() const {
  const ZQThemeInfoBean &info = currentThemeInfo_;
  if (!hasRecord_ || info.shouldShow != "true") return false;
  const double now = platform::Clock::current()->wallNow();
  // Both ends belong to the window: with stamps 100 and 200, times 100 and 200 pass and 201 does
  // not.
  if (now < static_cast<double>(info.startStamp) || now > static_cast<double>(info.endStamp))
    return false;
  const bool showEnglish = language().find("zh-Hans") == std::string::npos;
  // A "CN" record needs a zh-Hans language and any other region needs a different one. For "CN"
  // with "en-US" both sides are true, so it is refused; with "zh-Hans-CN" they differ and it
  // passes.
  if ((info.region == "CN") == showEnglish) return false;
  return ZQThemeManager::isPlainThemeName(info.themeName) &&
         themeIsFolder(getThemePackagePathWithThemeName(info.themeName));
}

platform::Rgba ZQThemeManager::themeColorWithName(const std::string &key) const {
  auto it = colorDictionary_.find(key);
  return ZQColor::colorWithHexString(it == colorDictionary_.end() ? std::string() : it->second);
}

double ZQThemeManager::themeAlphaWithName(const std::string &key) const {
  auto it = alphaDictionary_.find(key);
  return it == alphaDictionary_.end() ? 0.0 : it->second;
}

std::string ZQThemeManager::themeImageWithName(const std::string &name) const {
  if (isDefaultTheme()) return themeBundleImage(name);
  return getImageNamed(name);
}

ZQThemeImage ZQThemeManager::themeImageWithName(const std::string &name, bool useTintColor) const {
  return {themeImageWithName(name), useTintColor};
}

ZQThemeImage ZQThemeManager::themeImageTintWithName(const std::string &name) const {
  return {themeBundleImage(name), !isDefaultTheme()};
}

std::string ZQThemeManager::searchImageWithPureName(const std::string &pureName,
                                                    const std::string &themePath) const {
  // Scale 2 tries "@2x", "@3x", then the plain file; scale 3 goes down from "@3x". Other values
  // below 3 start with the plain file.
  static const int kOrder1[] = {1, 2, 3}, kOrder2[] = {2, 3, 1}, kOrder3[] = {3, 2, 1};
  const int *order = environment_.screenScale >= 3   ? kOrder3
                     : environment_.screenScale == 2 ? kOrder2
                                                     : kOrder1;
  for (int i = 0; i < 3; ++i) {
    const int scale = order[i];
    std::string candidate = themePath + "/" + pureName;
    if (scale != 1) candidate += "@" + std::to_string(scale) + "x";
    candidate += ".png";
    if (themeIsFile(candidate)) return candidate;
  }
  return {};
}

std::string ZQThemeManager::getImageNamed(const std::string &name) const {
  if (name.empty()) return {};
  const std::string package = getThemePackagePathWithThemeName(currentThemeInfo_.themeName);
  const std::size_t dot = name.rfind('.');
  const std::string pureName = dot == std::string::npos ? name : name.substr(0, dot);
  std::string found = searchImageWithPureName(pureName, package);
  if (found.empty()) {
    const std::string lang = language();
    // "zh-Hans-CN" selects zh-Hans.lproj, "en-US" en.lproj and "fr-FR" Base.lproj.
    const char *folder = lang.find("zh-Hans") != std::string::npos ? "zh-Hans.lproj"
                         : lang.find("en") != std::string::npos    ? "en.lproj"
                                                                   : "Base.lproj";
    found = searchImageWithPureName(pureName, package + "/" + folder);
  }
  if (found.empty()) {
    APP_LOG_DEBUG("theme: no package image %s", name.c_str());
    // Uses the full name, so an extension cut for the package search still counts in the bundle.
    return themeBundleImage(name);
  }
  APP_LOG_DEBUG("theme: package image %s", found.c_str());
  return found;
}

std::string ZQThemeManager::themeHtmlPathWithName(const std::string &name) const {
  const char *folder = language().find("zh-Hans") != std::string::npos ? "zh-Hans" : "en";
  // Package and bundle share this relative path, so a package can replace single pages. "help" in
  // French is "Html/en/help.html", since languages other than zh-Hans use the English folder.
  const std::string page = "Html/" + std::string(folder) + "/" + name + ".html";
  if (!isDefaultTheme()) {
    const std::string packaged =
        getThemePackagePathWithThemeName(currentThemeInfo_.themeName) + "/" + page;
    if (themeIsFile(packaged)) return packaged;
  }
  return platform::Paths::resource(page);
}
