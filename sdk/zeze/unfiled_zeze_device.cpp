// The unfiled family's device requests: passenger-count reset, the
// face-recognition capability, the channel firmware upload (the second try
// after the system family's) and the recording-day count.
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

int32_t CUnfiledZEZE::resetPassengerFlow(int32_t dwChannelID) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(cJSON_AddObjectToObject(body, "ResetRule"), "Reset", 1);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%d/Smart/PersonCount", dwChannelID),
                         zezePrint(body, false)});
}

int32_t CUnfiledZEZE::getFaceRegcognizeCap(bool *pbSupported) {
  if (pbSupported == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Smart/FaceRecognition/Capabilities"}, reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "SupportFaceRecognition", *pbSupported);
  return kZezeOk;
}

int32_t CUnfiledZEZE::uploadFirmwareChl(std::string strFilePath, std::string strTaskID) {
  const std::string path =
      "/ZEZE/V1.0/Channels/System/UploadFirmware?UpdateTaskID=" + zezeQueryText(strTaskID);
  return zezeUpload(*this, __func__, path, strFilePath);
}

int32_t CUnfiledZEZE::getVideoDayNums(int32_t dwChannel, uint32_t *pudwDayNum) {
  if (pudwDayNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Records/DayNum", dwChannel)},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "DayNum", *pudwDayNum);
  return kZezeOk;
}

}  // namespace ns_RirIRE
