/*
 * Answers questions about language, service host, video pane order, image paths, device names and
 * small texts through static functions. Language and host lookups go through storage(), which
 * yields the store set by useStorage or else the shared one, so a replacement takes effect at the
 * next call. The pane functions are pure arithmetic on an index and a pane count. Failure shows as
 * nullopt, an empty string or 0, depending on the return type.
 */
#include "app/foundation/zq_public_util.h"

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <regex>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/device_identity.h"

namespace {

// Null stands for the shared store. The pointer is not owned: a store handed in must outlive its
// use here.
std::atomic<ZQAppStorage *> gStorage{nullptr};

// Matches anywhere in the tag, so "zh-Hans-CN" counts as "zh-Hans".
bool languageHas(const char *tag) {
  return ZQPublicUtil::storage().currentLanguage().find(tag) != std::string::npos;
}

// The largest r with r * r <= m: 9 gives 3 and 8 gives 2. The loops correct a root that was
// rounded to the wrong side.
int32_t isqrt(int32_t m) {
  auto r = static_cast<int32_t>(std::sqrt(static_cast<double>(m)));
  while (r > 0 && r * r > m) --r;
  while ((r + 1) * (r + 1) <= m) ++r;
  return r;
}

}  // namespace

void ZQPublicUtil::useStorage(ZQAppStorage *s) { gStorage.store(s); }

ZQAppStorage &ZQPublicUtil::storage() {
  if (auto *s = gStorage.load()) return *s;
  return ZQAppStorage::sharedInstance();
}

// True for every language but simplified Chinese, traditional Chinese included.
bool ZQPublicUtil::showEnglish() { return !isJantiLanguage(); }
bool ZQPublicUtil::isJantiLanguage() { return languageHas("zh-Hans"); }
bool ZQPublicUtil::isFantiLanguage() { return languageHas("zh-Hant"); }
bool ZQPublicUtil::isEnglishLanguage() { return languageHas("en"); }

std::optional<std::string> ZQPublicUtil::logDic(const nlohmann::json &dict) {
  // An empty object, an empty array and a JSON null all count as empty.
  if (dict.empty()) return std::nullopt;
  // Non-ASCII characters print as themselves, not as escapes.
  return dict.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

std::string quickAddHostSetting(const platform::Defaults &d, const char *key, const char *def) {
  const auto v = d.stringFor(key);
  // A stored empty text counts as unset here, whereas hostName returns it as it is.
  return v && !v->empty() ? *v : std::string(def);
}

}  // namespace

std::string ZQPublicUtil::quickAddChinaHost(const platform::Defaults &defaults) {
  return quickAddHostSetting(defaults, kChinaHostKey, kChinaHostDefault);
}

std::string ZQPublicUtil::quickAddForeignHost(const platform::Defaults &defaults) {
  return quickAddHostSetting(defaults, kForeignHostKey, kForeignHostDefault);
}

std::string ZQPublicUtil::hostName() {
  ZQAppStorage &s = ZQPublicUtil::storage();
  const std::string address = s.serverAddress().value_or("");
  auto setting = [&](const char *key, const char *def) {
    return s.defaults().stringFor(key).value_or(def);
  };
  // Model 1 prefers the server address whenever there is one; model 3 does so only with the
  // distributed flag set. Any other model has no host.
  switch (s.readAppModel()) {
    case 1: return address.empty() ? setting(kChinaHostKey, kChinaHostDefault) : address;
    case 3:
      return s.readDistributedFlag() && !address.empty()
                 ? address
                 : setting(kForeignHostKey, kForeignHostDefault);
    default: return "";
  }
}

// Turns an index counted along rows into one counted down columns, page by page. With m = 12,
// index 17 is page 1, place 5: 12 + 5 / 3 + 4 * (5 % 3) = 21.
int32_t ZQPublicUtil::sortLiveIndexWithScreenModel(int64_t index, int32_t m) {
  // Must come before the division, since m may be 0.
  if (m <= 0 || index < 0) return 0;
  const auto p = static_cast<int32_t>(index / m), k = static_cast<int32_t>(index % m);
  if (m == 12) return 12 * p + k / 3 + 4 * (k % 3);
  if (m == 6) return 6 * p + k / 2 + 3 * (k % 2);
  // Other counts are taken as a square grid: with m = 9, place 5 goes to 1 + 3 * 2 = 7, and 7 goes
  // back to 5.
  const int32_t r = isqrt(m);
  return m * p + k / r + r * (k % r);
}

int32_t ZQPublicUtil::sortLiveIndexWithLandScreenModel(int64_t index, int32_t m) {
  if (m == 12 || m == 6) return sortLiveIndexWithScreenModel(index, m);
  // Square layouts are not reordered here; every index gives 0.
  return 0;
}

// The reverse of sortLiveIndexWithScreenModel for 12 and 6 panes: with m = 12, index 21 is page 1,
// place 9, and 12 + 3 * 1 + 2 = 17 again.
int32_t ZQPublicUtil::sortLiveIndexWithScreenNewModel(int64_t index, int32_t m) {
  if (m <= 0 || index < 0) return 0;
  const auto p = static_cast<int32_t>(index / m), k = static_cast<int32_t>(index % m);
  if (m == 12) return 12 * p + 3 * (k % 4) + k / 4;
  if (m == 6) return 6 * p + 2 * (k % 3) + k / 3;
  // Swapping rows and columns of a square undoes itself, so square counts can share the first
  // function.
  return sortLiveIndexWithScreenModel(index, m);
}

std::optional<std::string> ZQPublicUtil::fullScreenImagePathWithDirectory(
    const std::string &root, double screenHeight, const std::string &directory,
    const std::string &name, const std::string &type) {
  // Only a height of exactly 480 selects "iphone4". As isLocalEnvironment returns false, the last
  // folder is "foreign", for example "Intro/iphone5/foreign".
  const std::string sub = directory + "/" + (screenHeight == 480 ? "iphone4" : "iphone5") + "/" +
                          (isLocalEnvironment() ? "local" : "foreign");
  // The name is a resource name, never a path of its own.
  if (name.find('/') != std::string::npos || type.find('/') != std::string::npos) return {};
  std::string path = root + "/" + sub + "/" + name + (type.empty() ? "" : "." + type);
  struct stat st {};
  // A folder of that name is no image, so only a regular file is accepted.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return path;
}

std::optional<std::string> ZQPublicUtil::introImagePathWithName(const std::string &root,
                                                                double screenHeight,
                                                                const std::string &name,
                                                                const std::string &type) {
  return fullScreenImagePathWithDirectory(root, screenHeight, "Intro", name, type);
}

std::optional<std::string> ZQPublicUtil::guideImagePathWithName(const std::string &root,
                                                                double screenHeight,
                                                                const std::string &name,
                                                                const std::string &type) {
  return fullScreenImagePathWithDirectory(root, screenHeight, "Guide", name, type);
}

// One label of 4 to 63 characters without dots: "abc" is too short and "my.cam" is refused.
bool ZQPublicUtil::isLegalDomainName(const std::string &text) {
  static const std::regex re("^[a-zA-Z0-9_-]{4,63}$");
  return std::regex_match(text, re);
}

// The platform's model identifier: the setting, else uname's "machine".
std::string ZQPublicUtil::deviceStr() { return platform::DeviceIdentity::modelIdentifier(); }

// The identifier must match a table entry exactly; several identifiers may share one name.
std::string ZQPublicUtil::deviceNameForIdentifier(const std::string &id) {
  static const std::pair<const char *, std::vector<const char *>> kNames[] = {
      {"iPhone 1G", {"iPhone1,1"}},
      {"iPhone 3G", {"iPhone1,2"}},
      {"iPhone 3GS", {"iPhone2,1"}},
      {"iPhone 4", {"iPhone3,1"}},
      {"Verizon iPhone 4", {"iPhone3,2"}},
      {"iPhone 4S", {"iPhone4,1"}},
      {"iPhone 5", {"iPhone5,1", "iPhone5,2"}},
      {"iPhone 5C", {"iPhone5,3", "iPhone5,4"}},
      {"iPhone 5S", {"iPhone6,1", "iPhone6,2"}},
      {"iPhone 6 Plus", {"iPhone7,1"}},
      {"iPhone 6", {"iPhone7,2"}},
      {"iPhone 6s", {"iPhone8,1"}},
      {"iPhone 6s Plus", {"iPhone8,2"}},
      {"iPhone 7", {"iPhone9,1"}},
      {"iPhone 7 Plus", {"iPhone9,2"}},
      {"iPhone 8", {"iPhone10,1", "iPhone10,4"}},
      {"iPhone 8 Plus", {"iPhone10,2", "iPhone10,5"}},
      {"iPhone X", {"iPhone10,3", "iPhone10,6"}},
      {"iPhone 11", {"iPhone11,8"}},
      {"iPod Touch 1G", {"iPod1,1"}},
      {"iPod Touch 2G", {"iPod2,1"}},
      {"iPod Touch 3G", {"iPod3,1"}},
      {"iPod Touch 4G", {"iPod4,1"}},
      {"iPod Touch 5G", {"iPod5,1"}},
      {"iPad", {"iPad1,1"}},
      {"iPad 2 (WiFi)", {"iPad2,1"}},
      {"iPad 2 (GSM)", {"iPad2,2"}},
      {"iPad 2 (CDMA)", {"iPad2,3"}},
      {"iPad 2 (32nm)", {"iPad2,4"}},
      {"iPad mini (WiFi)", {"iPad2,5"}},
      {"iPad mini (GSM)", {"iPad2,6"}},
      {"iPad mini (CDMA)", {"iPad2,7"}},
      {"iPad 3(WiFi)", {"iPad3,1"}},
      {"iPad 3(CDMA)", {"iPad3,2"}},
      {"iPad 3(4G)", {"iPad3,3"}},
      {"iPad 4 (WiFi)", {"iPad3,4"}},
      {"iPad 4 (4G)", {"iPad3,5"}},
      {"iPad 4 (CDMA)", {"iPad3,6"}},
      {"iPad Air", {"iPad4,1", "iPad4,2", "iPad4,3"}},
      {"iPad Air 2", {"iPad5,3", "iPad5,4"}},
      {"Simulator", {"i386", "x86_64"}},
      {"iPad mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}},
      {"iPad mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}},
  };
  for (const auto &[name, ids] : kNames)
    for (const char *i : ids)
      if (id == i) return name;
  // An unknown model keeps its identifier as its name.
  return id;
}

// Trims spaces and tabs at both ends; those inside, and line breaks, stay.
std::string ZQPublicUtil::modifyDeviceName(const std::string &text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  // For two spaces, "my cam" and a tab, b is 2 and the last kept position 7, so 6 characters
  // remain. The return above keeps npos out of this sum.
  return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

// The shape of the data picks the alternative: text and numbers pass through as JSON, an array
// becomes a record list and an object one record. Booleans, null and an empty array give nothing,
// and without a class even plain text does.
std::optional<ZQPublicUtil::ModelResult> ZQPublicUtil::toModelWithData(const nlohmann::json &data,
                                                                       const YYRecordClass *cls) {
  if (!cls) return std::nullopt;
  if (data.is_string() || data.is_number()) return ModelResult{data};
  if (data.is_array()) {
    if (data.empty()) return std::nullopt;
    auto list = YYJSONHelper::toModels(data, cls);
    if (!list) return std::nullopt;
    return ModelResult{std::move(*list)};
  }
  if (data.is_object()) {
    auto r = YYJSONHelper::toModel(data, cls);
    if (!r) return std::nullopt;
    return ModelResult{std::move(r)};
  }
  return std::nullopt;
}

bool ZQPublicUtil::isHasSafeArea(double bottomInset, int osMajor) {
  // The inset is compared exactly, so 33 or 20 counts as no safe area.
  return osMajor >= 11 && (bottomInset == 34 || bottomInset == 21);
}

// Writes the binary digits lowest first, each followed by a comma: 6 gives "0,1,1,". Zero gives an
// empty text, not "0,".
std::string ZQPublicUtil::getBinaryByDecimal(int64_t n) {
  std::string out;
  if (n == 0) return out;
  while (true) {
    out += std::to_string(n % 2) + ",";
    // Tested after the digit is added, so that the highest one is still written.
    if (n < 2) break;
    n >>= 1;
  }
  return out;
}
