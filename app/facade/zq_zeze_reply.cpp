#include "app/facade/zq_zeze_reply.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zqfacade {

const nlohmann::json *member(const nlohmann::json &j, const char *key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::optional<int64_t> intOf(const nlohmann::json *v) {
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    if (d != d || d < -9.2e18 || d > 9.2e18) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v->is_string()) {
    const std::string &s = v->get_ref<const std::string &>();
    char *end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return std::nullopt;
    return static_cast<int64_t>(n);
  }
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  return std::nullopt;
}

int32_t int32Of(const nlohmann::json *v) {
  auto n = intOf(v).value_or(0);
  return static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string textOf(const nlohmann::json *v) {
  if (!v) return std::string();
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return v->dump();
  return std::string();
}

const nlohmann::json *dataList(const nlohmann::json &reply, const char *key) {
  const nlohmann::json *data = member(reply, "Data");
  const nlohmann::json *list = data ? member(*data, key) : nullptr;
  return list && list->is_array() ? list : nullptr;
}

}  // namespace zqfacade
