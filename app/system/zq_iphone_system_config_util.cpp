#include "app/system/zq_iphone_system_config_util.h"

#include <cstdlib>
#include <map>

#include "platform/foundation/device_identity.h"

namespace {

// The leading integer of a text, 0 when there is none.
long leadingInteger(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10); }

const std::map<std::string, std::string> &chipTable() {
  static const std::map<std::string, std::string> table = [] {
    struct Row {
      const char *chip;
      std::initializer_list<const char *> models;
    };
    const Row rows[] = {
        {"S5PC100", {"iPhone1,1", "iPhone1,2", "iPhone2,1"}},
        {"A4", {"iPhone3,1", "iPhone3,2", "iPad1,1"}},
        {"A5",
         {"iPhone4,1", "iPod4,1", "iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4", "iPad2,5", "iPad2,6",
          "iPad2,7"}},
        {"A5X", {"iPad3,1", "iPad3,2", "iPad3,3"}},
        {"A6", {"iPhone5,1", "iPhone5,2", "iPhone5,3", "iPhone5,4", "iPod5,1"}},
        {"A6X", {"iPad3,4", "iPad3,5", "iPad3,6"}},
        {"A7",
         {"iPhone6,1", "iPhone6,2", "iPad4,1", "iPad4,2", "iPad4,3", "iPad4,4", "iPad4,5",
          "iPad4,6", "iPad4,7", "iPad4,8", "iPad4,9"}},
        {"A8", {"iPhone7,1", "iPhone7,2", "iPad5,1"}},
        {"A8X", {"iPad5,3", "iPad5,4"}},
        {"A9",
         {"iPhone8,1", "iPhone8,2", "iPhone8,3", "iPhone8,4", "iPad6,3", "iPad6,4", "iPad6,7",
          "iPad6,8", "iPad6,11", "iPad6,12"}},
        {"A10 Fusion", {"iPhone9,1"}},
        {"A10+M10", {"iPhone9,2"}},
        {"A10", {"iPad7,1"}},
        {"A11", {"iPhone10,1", "iPhone10,2", "iPhone10,3", "iPhone10,4", "iPhone10,5"}},
        {"A12", {"iPhone10,6", "iPad8,1"}},
        {"A13", {"iPhone11,8"}},
        {"3gs", {"iPod1,1", "iPod2,1", "iPod3,1"}},
        {"Simulator", {"i386", "x86_64"}},
    };
    std::map<std::string, std::string> m;
    for (const Row &r : rows)
      for (const char *model : r.models) m.emplace(model, r.chip);
    return m;
  }();
  return table;
}

// The major number after `family` in the part before the comma.
long majorAfter(const std::string &identifier, const std::string &family) {
  std::string first = identifier.substr(0, identifier.find(','));
  size_t at = first.find(family);
  return at == std::string::npos ? 0 : leadingInteger(first.substr(at + family.size()));
}

}  // namespace

std::string ZQiPHoneSystemConfigUtil::getiPhonesyStemVersion() {
  return platform::DeviceIdentity::systemVersion();
}

std::string ZQiPHoneSystemConfigUtil::chipTypeForIdentifier(const std::string &identifier) {
  auto it = chipTable().find(identifier);
  return it == chipTable().end() ? std::string() : it->second;
}

std::string ZQiPHoneSystemConfigUtil::getiPhoneChipType() {
  return chipTypeForIdentifier(platform::DeviceIdentity::modelIdentifier());
}

bool ZQiPHoneSystemConfigUtil::chipIsGreaterThanOrEqualA9(const std::string &identifier) {
  if (identifier.find("iPhone") != std::string::npos) return majorAfter(identifier, "iPhone") > 7;
  if (identifier.find("iPod") != std::string::npos) return false;
  if (identifier.find("iPad") != std::string::npos) {
    long major = majorAfter(identifier, "iPad");
    if (major > 6) return true;
    size_t comma = identifier.find(',');
    long minor = comma == std::string::npos ? 0 : leadingInteger(identifier.substr(comma + 1));
    return major == 6 && minor > 2;
  }
  return false;
}

bool ZQiPHoneSystemConfigUtil::deviceChipIsGreaterThanOrEqualA9() {
  return chipIsGreaterThanOrEqualA9(platform::DeviceIdentity::modelIdentifier());
}

bool ZQiPHoneSystemConfigUtil::compareVesionWithCurrentversion(const std::string &current,
                                                               const std::string &standard) {
  if (current.empty() || standard.empty()) return false;
  auto first = [](const std::string &v) { return leadingInteger(v.substr(0, v.find('.'))); };
  return first(current) >= first(standard);
}

bool ZQiPHoneSystemConfigUtil::isSupportH264HardDecode() {
  return compareVesionWithCurrentversion(getiPhonesyStemVersion(), "8.0.0");
}

bool ZQiPHoneSystemConfigUtil::isSupportH265HardDecode() {
  return compareVesionWithCurrentversion(getiPhonesyStemVersion(), "11.0.0") &&
         deviceChipIsGreaterThanOrEqualA9();
}
