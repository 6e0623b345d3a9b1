// The image-correction parameters a device applies to the pictures of its
// people libraries.

#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

using ImageCorrect = tagTALVEXImageCorrectParam;
constexpr ZezeField kImageCorrectFields[] = {
    ZEZE_FIELD(ImageCorrect, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(ImageCorrect, udwFaceWidth, "FaceWidth", UInt32),
    ZEZE_FIELD(ImageCorrect, udwPupilDistance, "PupilDistance", UInt32),
    ZEZE_FIELD(ImageCorrect, udwMinImageSize, "MinImageSize", UInt32),
    ZEZE_FIELD(ImageCorrect, udwMaxImageSize, "MaxImageSize", UInt32),
    ZEZE_FIELD(ImageCorrect, fBlackAndWhiteThreshold, "BlackAndWhiteThreshold", Float),
};
constexpr ZezeTable kImageCorrect{kImageCorrectFields, sizeof(ImageCorrect)};

}  // namespace

int32_t CPeopleLibZEZE::getImageCorrectParam(tagTALVEXImageCorrectParam *pstImageCorrect) {
  if (pstImageCorrect == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PeopleLibraries/ImageCorrect", "", kZezePathLong},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kImageCorrect, *pstImageCorrect);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPeoplelibZezeImageCorrect() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kImageCorrect", &kImageCorrect},
  };
  return kAll;
}

}  // namespace ns_RirIRE
