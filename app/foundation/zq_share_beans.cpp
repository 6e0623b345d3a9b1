#include "app/foundation/zq_share_beans.h"

#include <cctype>
#include <vector>

namespace {

std::vector<std::string> fields(const std::string &text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t semi = text.find(';', start);
    out.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) return out;
    start = semi + 1;
  }
}

bool boolValue(const std::string &field) {
  std::size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  while (i < field.size() && field[i] == '0') ++i;
  if (i >= field.size()) return false;
  char c = field[i];
  return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

}  // namespace

bool ZQSharePermission::flagAt(const std::optional<std::string> &text, std::size_t position) {
  if (!text) return false;
  std::vector<std::string> f = fields(*text);
  return position < f.size() && boolValue(f[position]);
}

std::optional<ZQSharePermission::Flags> ZQSharePermission::flags(
    const std::optional<std::string> &text) {
  if (!text) return std::nullopt;
  std::vector<std::string> f = fields(*text);
  if (f.size() < kCount) return std::nullopt;
  Flags out{};
  for (int i = 0; i < kCount; ++i) out[i] = boolValue(f[i]);
  return out;
}

std::string ZQSharePermission::compose(const Flags &flags) {
  std::string s;
  for (int i = 0; i < kCount; ++i) {
    if (i) s += ';';
    s += flags[i] ? '1' : '0';
  }
  return s;
}
