#include "app/cloud/zq_cloud_service_paths.h"

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool dotSegment(const std::string &s) { return s == "." || s == ".."; }

}  // namespace

std::string zqCloudPercentEncodeSegment(const std::string &segment) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(segment.size());
  for (unsigned char c : segment) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> zqCloudResourcePath(const std::string &collection,
                                               const std::string &segment) {
  if (segment.empty()) return collection;
  if (dotSegment(segment)) return std::nullopt;
  return collection + "/" + zqCloudPercentEncodeSegment(segment);
}

std::optional<std::string> zqCloudPathWithSegment(const std::string &format,
                                                  const std::string &segment) {
  if (segment.empty() || dotSegment(segment)) return std::nullopt;
  std::string out = format;
  const size_t at = out.find("%@");
  if (at == std::string::npos) return out;
  out.replace(at, 2, zqCloudPercentEncodeSegment(segment));
  return out;
}
