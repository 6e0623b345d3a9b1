#include "app/config/zq_upgrade_support.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

void zqUpgradeOnMain(const ZQUpgradeServices &s, ZQUpgradeServices::Task task) {
  if (s.runOnMain)
    s.runOnMain(std::move(task));
  else
    platform::mainQueue()->async(std::move(task));
}

void zqUpgradeInBackground(const ZQUpgradeServices &s, ZQUpgradeServices::Task task) {
  if (s.runInBackground)
    s.runInBackground(std::move(task));
  else
    platform::DispatchQueue::global()->async(std::move(task));
}

std::optional<int64_t> zqUpgradeJsonInteger(const nlohmann::json &v) {
  if (v.is_number_integer() || v.is_number_unsigned()) return v.get<int64_t>();
  if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    const std::string &s = v.get_ref<const std::string &>();
    if (s.empty()) return std::nullopt;
    char *end = nullptr;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    if (end && *end == '\0') return n;
  }
  return std::nullopt;
}

std::optional<int64_t> zqUpgradeMemberInteger(const nlohmann::json &object, const char *key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  return it == object.end() ? std::nullopt : zqUpgradeJsonInteger(*it);
}

const nlohmann::json *zqUpgradeReplyData(int64_t code, const nlohmann::json &response) {
  if (code != 0 || !response.is_object()) return nullptr;
  const auto it = response.find("Data");
  return it != response.end() && it->is_object() ? &*it : nullptr;
}
