// The unfiled family's device requests: passenger-count reset, the
// face-recognition capability, the channel firmware upload (the second try
// after the system family's) and the recording-day count.
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_upload.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// {"ResetRule": {"Reset": 1}}
struct PassengerReset {
  int32_t reset;
};
constexpr ZezeField kResetFields[] = {ZEZE_FIELD(PassengerReset, reset, "Reset", Int32)};
constexpr ZezeTable kReset{kResetFields, sizeof(PassengerReset)};
constexpr ZezeField kResetRuleFields[] = {ZEZE_INLINE(PassengerReset, "ResetRule", kReset)};
constexpr ZezeTable kResetRule{kResetRuleFields, sizeof(PassengerReset)};

// The flag stays kFlagUnread when the reply lacks it: the caller's value is
// then left as it was.
constexpr uint8_t kFlagUnread = 2;
struct FaceCap {
  uint8_t supported;
};
constexpr ZezeField kFaceCapFields[] = {
    ZEZE_FIELD(FaceCap, supported, "SupportFaceRecognition", Flag)};
constexpr ZezeTable kFaceCap{kFaceCapFields, sizeof(FaceCap)};

struct DayCount {
  uint32_t days;
};
constexpr ZezeField kDayCountFields[] = {ZEZE_FIELD(DayCount, days, "DayNum", UInt32)};
constexpr ZezeTable kDayCount{kDayCountFields, sizeof(DayCount)};

}  // namespace

int32_t CUnfiledZEZE::resetPassengerFlow(int32_t dwChannelID) {
  const PassengerReset reset{1};
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%d/Smart/PersonCount", dwChannelID),
                         zezePrint(zezeWrite(kResetRule, reset), false)});
}

int32_t CUnfiledZEZE::getFaceRegcognizeCap(bool *pbSupported) {
  if (pbSupported == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Smart/FaceRecognition/Capabilities"}, reply);
  if (rc != kZezeOk) return rc;
  FaceCap cap{kFlagUnread};
  zezeRead(reply.data, kFaceCap, cap);
  if (cap.supported != kFlagUnread) *pbSupported = cap.supported != 0;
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
  DayCount count{*pudwDayNum};
  zezeRead(reply.data, kDayCount, count);
  *pudwDayNum = count.days;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeDevice() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kReset", &kReset},
      {"kResetRule", &kResetRule},
      {"kFaceCap", &kFaceCap},
      {"kDayCount", &kDayCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
