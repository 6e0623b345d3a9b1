#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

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
