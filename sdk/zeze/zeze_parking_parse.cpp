#include "sdk/zeze/zeze_parking_parse.h"

#include <memory>
#include <new>
#include <vector>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;

// Decodes the picture's "Data" (at most "Size" characters) when the size is
// within the car-park limit; the picture then carries the decoded bytes and
// their length. False when nothing was decoded.
bool decodeParkPicture(const cJSON *object, tagTALVEXFileInfo &picture, const char *function) {
  if (picture.Size == 0 || picture.Size >= kParkPictureBuffer) return false;
  std::vector<unsigned char> bytes;
  const PictureText rc =
      decodePictureData(object, picture.Size, kParkPictureBuffer - 1, kParkPictureBuffer, bytes);
  if (rc != PictureText::kOk) {
    if (rc == PictureText::kNoMemory) SDK_LOG_AS(4, function, "Park picture, memory new failed");
    return false;
  }
  picture.Size = static_cast<uint32_t>(bytes.size());
  if (!storePictureData(picture, bytes)) {
    SDK_LOG_AS(4, function, "Park picture, memory new failed, size : %u", picture.Size);
    return false;
  }
  return true;
}

void readParkPicture(const cJSON *object, tagTALVEXFileInfo &picture, const char *which,
                     const char *function) {
  GetString(object, "Name", picture.Name, sizeof picture.Name);
  GetString(object, "URL", picture.URL, sizeof picture.URL);
  GetUINT32(object, "Size", picture.Size);
  SDK_LOG_AS(4, function, "Get %s Size finish, %s Size : %u", which, which, picture.Size);
  decodeParkPicture(object, picture, function);
}

}  // namespace

void parseEntrJsonInfo(const cJSON *object, tagstTALVEXEntrInfo *entrance) {
  if (object == nullptr || entrance == nullptr) return;
  GetUINT32(object, "EnterTime", entrance->EnterTime);
  if (const cJSON *plate = cJSON_GetObjectItem(object, "PlateImage")) {
    readParkPicture(plate, entrance->PlateImage, "PlateImage", __func__);
  }
  if (const cJSON *vehicle = cJSON_GetObjectItem(object, "VehicleImage")) {
    readParkPicture(vehicle, entrance->VehicleImage, "VehicleImage", __func__);
  }
}

int32_t parseExitJsonInfo(const cJSON *object, tagstTALVEXExitInfo *exit) {
  if (object == nullptr || exit == nullptr) return kZezeFailed;
  GetUINT32(object, "ExitTime", exit->ExitTime);
  GetUINT32(object, "TotalAmount", exit->TotalAmount);
  GetUINT32(object, "IsAlreadyPaid", exit->IsAlreadyPaid);
  GetUINT32(object, "ChargeRecordID", exit->ChargeRecordID);
  if (const cJSON *plate = cJSON_GetObjectItem(object, "PlateImage")) {
    readParkPicture(plate, exit->PlateImage, "PlateImage", __func__);
  }
  if (const cJSON *vehicle = cJSON_GetObjectItem(object, "VehicleImage")) {
    readParkPicture(vehicle, exit->VehicleImage, "VehicleImage", __func__);
  }
  return GetString(object, "OperatorName", exit->OperatorName, sizeof exit->OperatorName);
}

int32_t parsePlateVehImage(const cJSON *object, tagTALVEXFileInfo *picture) {
  if (object == nullptr || picture == nullptr) return kZezeFailed;
  GetString(object, "Name", picture->Name, sizeof picture->Name);
  GetUINT32(object, "Size", picture->Size);
  GetString(object, "URL", picture->URL, sizeof picture->URL);
  if (picture->Size == 0 || picture->Size >= kParkPictureBuffer) {
    SDK_LOG(4, "plate or vehicle data size error");
    return kZezeFailed;
  }
  decodeParkPicture(object, *picture, __func__);
  return kOk;
}

int32_t parseParkEventInfo(const char *text, tagstTALVEXParkEventInfo *event) {
  int32_t refused = 0;
  const NotificationDoc doc =
      openNotification(__func__, text, event, "pstParkEventInfo", "car-park", refused);
  if (!doc) return refused;
  const size_t length = notificationLength(text);
  const cJSON *root = doc.get();
  GetUINT32(root, "ID", event->ID);
  GetUINT32(root, "ParkingLotID", event->ParkingLotID);
  GetString(root, "PlateNo", event->PlateNo, sizeof event->PlateNo);
  if (const cJSON *attr = cJSON_GetObjectItem(root, "VehicleAttr")) {
    GetUINT32(attr, "VehicleType", event->VehicleAttr.VehicleType);
    GetUINT32(attr, "VehicleColor", event->VehicleAttr.VehicleColor);
  }
  GetUINT32(root, "InWhiteList", event->InWhiteList);
  GetUINT32(root, "InBlackList", event->InBlackList);
  GetString(root, "EntranceName", event->EntranceName, sizeof event->EntranceName);
  GetString(root, "LaneName", event->LaneName, sizeof event->LaneName);
  GetUINT32(root, "CrossDirection", event->CrossDirection);

  if (const cJSON *enter = cJSON_GetObjectItem(root, "EnterInfo")) {
    event->EnterInfo = new (std::nothrow) tagstTALVEXEntrInfo();
    if (event->EnterInfo != nullptr) parseEntrJsonInfo(enter, event->EnterInfo);
  } else {
    SDK_LOG(4, "parse Enter Info Failed , Buf : car-park notification of %zu bytes", length);
  }
  if (const cJSON *exit = cJSON_GetObjectItem(root, "ExitInfo")) {
    event->ExitInfo = new (std::nothrow) tagstTALVEXExitInfo();
    if (event->ExitInfo != nullptr) parseExitJsonInfo(exit, event->ExitInfo);
  } else {
    SDK_LOG(4, "parse Exit Info Failed , Buf : car-park notification of %zu bytes", length);
  }
  return kOk;
}

}  // namespace ns_RirIRE
