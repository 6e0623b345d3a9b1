#include "sdk/zeze/zeze_parking_parse.h"

#include <memory>
#include <new>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;

using Picture = tagTALVEXFileInfo;
constexpr ZezeField kParkPictureFields[] = {
    ZEZE_FIELD(Picture, Name, "Name", Text),
    ZEZE_FIELD(Picture, URL, "URL", Text),
    ZEZE_FIELD(Picture, Size, "Size", UInt32),
};
constexpr ZezeTable kParkPicture{kParkPictureFields, sizeof(Picture)};

using Entrance = tagstTALVEXEntrInfo;
constexpr ZezeField kEntranceFields[] = {ZEZE_FIELD(Entrance, EnterTime, "EnterTime", UInt32)};
constexpr ZezeTable kEntrance{kEntranceFields, sizeof(Entrance)};

using Exit = tagstTALVEXExitInfo;
constexpr ZezeField kExitFields[] = {
    ZEZE_FIELD(Exit, ExitTime, "ExitTime", UInt32),
    ZEZE_FIELD(Exit, TotalAmount, "TotalAmount", UInt32),
    ZEZE_FIELD(Exit, IsAlreadyPaid, "IsAlreadyPaid", UInt32),
    ZEZE_FIELD(Exit, ChargeRecordID, "ChargeRecordID", UInt32),
};
constexpr ZezeTable kExit{kExitFields, sizeof(Exit)};
constexpr ZezeField kExitOperatorFields[] = {ZEZE_FIELD(Exit, OperatorName, "OperatorName", Text)};
constexpr ZezeTable kExitOperator{kExitOperatorFields, sizeof(Exit)};

using VehicleAttr = tagstTALVEXParkVehicleAttr;
constexpr ZezeField kVehicleAttrFields[] = {
    ZEZE_FIELD(VehicleAttr, VehicleType, "VehicleType", UInt32),
    ZEZE_FIELD(VehicleAttr, VehicleColor, "VehicleColor", UInt32),
};
constexpr ZezeTable kVehicleAttr{kVehicleAttrFields, sizeof(VehicleAttr)};

using ParkEvent = tagstTALVEXParkEventInfo;
constexpr ZezeField kParkEventFields[] = {
    ZEZE_FIELD(ParkEvent, ID, "ID", UInt32),
    ZEZE_FIELD(ParkEvent, ParkingLotID, "ParkingLotID", UInt32),
    ZEZE_FIELD(ParkEvent, PlateNo, "PlateNo", Text),
    ZEZE_OBJECT(ParkEvent, VehicleAttr, "VehicleAttr", kVehicleAttr),
    ZEZE_FIELD(ParkEvent, InWhiteList, "InWhiteList", UInt32),
    ZEZE_FIELD(ParkEvent, InBlackList, "InBlackList", UInt32),
    ZEZE_FIELD(ParkEvent, EntranceName, "EntranceName", Text),
    ZEZE_FIELD(ParkEvent, LaneName, "LaneName", Text),
    ZEZE_FIELD(ParkEvent, CrossDirection, "CrossDirection", UInt32),
};
constexpr ZezeTable kParkEvent{kParkEventFields, sizeof(ParkEvent)};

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
  zezeRead(object, kParkPicture, picture);
  SDK_LOG_AS(4, function, "Get %s Size finish, %s Size : %u", which, which, picture.Size);
  decodeParkPicture(object, picture, function);
}

}  // namespace

void parseEntrJsonInfo(const cJSON *object, tagstTALVEXEntrInfo *entrance) {
  if (object == nullptr || entrance == nullptr) return;
  zezeRead(object, kEntrance, *entrance);
  if (const cJSON *plate = zezeMember(object, "PlateImage")) {
    readParkPicture(plate, entrance->PlateImage, "PlateImage", __func__);
  }
  if (const cJSON *vehicle = zezeMember(object, "VehicleImage")) {
    readParkPicture(vehicle, entrance->VehicleImage, "VehicleImage", __func__);
  }
}

int32_t parseExitJsonInfo(const cJSON *object, tagstTALVEXExitInfo *exit) {
  if (object == nullptr || exit == nullptr) return kZezeFailed;
  zezeRead(object, kExit, *exit);
  if (const cJSON *plate = zezeMember(object, "PlateImage")) {
    readParkPicture(plate, exit->PlateImage, "PlateImage", __func__);
  }
  if (const cJSON *vehicle = zezeMember(object, "VehicleImage")) {
    readParkPicture(vehicle, exit->VehicleImage, "VehicleImage", __func__);
  }
  zezeRead(object, kExitOperator, *exit);
  // -1 without an operator's name text, as the text getter says.
  return cJSON_IsString(zezeMember(object, "OperatorName")) ? kOk : -1;
}

int32_t parsePlateVehImage(const cJSON *object, tagTALVEXFileInfo *picture) {
  if (object == nullptr || picture == nullptr) return kZezeFailed;
  zezeRead(object, kParkPicture, *picture);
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
  zezeRead(root, kParkEvent, *event);

  if (const cJSON *enter = zezeMember(root, "EnterInfo")) {
    event->EnterInfo = new (std::nothrow) tagstTALVEXEntrInfo();
    if (event->EnterInfo != nullptr) parseEntrJsonInfo(enter, event->EnterInfo);
  } else {
    SDK_LOG(4, "parse Enter Info Failed , Buf : car-park notification of %zu bytes", length);
  }
  if (const cJSON *exit = zezeMember(root, "ExitInfo")) {
    event->ExitInfo = new (std::nothrow) tagstTALVEXExitInfo();
    if (event->ExitInfo != nullptr) parseExitJsonInfo(exit, event->ExitInfo);
  } else {
    SDK_LOG(4, "parse Exit Info Failed , Buf : car-park notification of %zu bytes", length);
  }
  return kOk;
}

std::span<const ZezeNamedTable> zezeTablesOfZezeParkingParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kParkPicture", &kParkPicture},
      {"kEntrance", &kEntrance},
      {"kExit", &kExit},
      {"kExitOperator", &kExitOperator},
      {"kVehicleAttr", &kVehicleAttr},
      {"kParkEvent", &kParkEvent},
  };
  return kAll;
}

}  // namespace ns_RirIRE
