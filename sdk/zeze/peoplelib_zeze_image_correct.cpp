// The image-correction parameters a device applies to the pictures of its
// people libraries.
#include <cJSON.h>

#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

int32_t CPeopleLibZEZE::getImageCorrectParam(tagTALVEXImageCorrectParam *pstImageCorrect) {
  if (pstImageCorrect == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PeopleLibraries/ImageCorrect", "", kZezePathLong},
      reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "Enabled", pstImageCorrect->bEnabled);
  GetUINT32(reply.data, "FaceWidth", pstImageCorrect->udwFaceWidth);
  GetUINT32(reply.data, "PupilDistance", pstImageCorrect->udwPupilDistance);
  GetUINT32(reply.data, "MinImageSize", pstImageCorrect->udwMinImageSize);
  GetUINT32(reply.data, "MaxImageSize", pstImageCorrect->udwMaxImageSize);
  GetFloat(reply.data, "BlackAndWhiteThreshold", pstImageCorrect->fBlackAndWhiteThreshold);
  return kZezeOk;
}

}  // namespace ns_RirIRE
