#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

std::string zezeQueryValue(const std::string &value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    const bool unreserved = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                            (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

int zezeFirmwareUploadResult(int rc, const CZezeReply &reply) {
  if (rc != kZezeBadReply) return rc;
  if (reply.parsed == kZezeBadReply) {
    return reply.httpStatus >= 200 && reply.httpStatus < 300 ? kZezeOk : kZezeBadReply;
  }
  // The primitive reports every refusal of the envelope as 202; the device's
  // own code says more.
  return reply.parsed != kZezeOk ? reply.parsed : rc;
}

}  // namespace ns_RirIRE
