#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

int zezeUpload(CZezeBase &family, const char *name, const std::string &path,
               const std::string &file) {
  CZezeReply reply;
  const int rc = zezeRun(
      family, {name, ZezeVerb::PostFile, path, file, kZezePathLong, ZezeDone::OrAnyUnreadReply},
      reply);
  if (rc != kZezeBadReply) return rc;
  // The primitive reports every refusal of the envelope as 202; the device's
  // own code says more.
  return reply.parsed != kZezeOk ? reply.parsed : rc;
}

}  // namespace ns_RirIRE
