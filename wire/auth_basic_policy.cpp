#include <atomic>
#include <cstdlib>
#include <cstring>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

bool allowedFromEnvironment() {
  const char *value = std::getenv("TALVEX_ALLOW_PLAIN_BASIC");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::atomic<bool> &plainAllowed() {
  static std::atomic<bool> allowed{allowedFromEnvironment()};
  return allowed;
}

}  // namespace

bool basicAnswerAllowed(bool overTls, bool digestOffered) {
  return basicAnswerAllowed(overTls, digestOffered, false);
}

bool basicAnswerAllowed(bool overTls, bool digestOffered, bool ownerAllowsPlain) {
  if (digestOffered) return false;
  return overTls || ownerAllowsPlain || plainBasicAllowed();
}

void setPlainBasicAllowed(bool allowed) { plainAllowed() = allowed; }

bool plainBasicAllowed() { return plainAllowed().load(); }

}  // namespace ns_RirIRE
