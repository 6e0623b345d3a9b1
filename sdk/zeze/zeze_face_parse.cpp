#include "sdk/zeze/zeze_face_parse.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kNoPicture = 210;
constexpr int32_t kBadArgs = 130;

// One notification never carries more passes than this; the cap keeps a
// list of empty objects from costing kilobytes of records per byte sent.
constexpr uint32_t kVehicleInfoMax = 64;

enum class FaceDecode { kOk, kSizeError, kNoMemory };

// A face picture through the caller's two working buffers of `capacity`
// bytes: name, then the Base64 text (which must fit the text buffer whole)
// decoded into the data buffer; the decoded length becomes the size.
FaceDecode decodeFacePicture(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                             uint32_t capacity, tagTALVEXFileInfo &picture, uint32_t &count) {
  std::memset(textBuffer, 0, capacity);
  std::memset(dataBuffer, 0, capacity);
  GetString(object, "Name", picture.Name, sizeof picture.Name);
  count = 0;
  GetUINT32(object, "Size", count);
  if (count == 0 || count >= capacity) return FaceDecode::kSizeError;

  const cJSON *data = cJSON_GetObjectItem(object, "Data");
  int decoded = 0;
  if (cJSON_IsString(data) && data->valuestring != nullptr) {
    const size_t length = std::strlen(data->valuestring);
    // The announced size was checked, but the text is what gets copied.
    if (length >= capacity) return FaceDecode::kSizeError;
    std::memcpy(textBuffer, data->valuestring, length + 1);
    decoded = Base64Decode(textBuffer, capacity, dataBuffer);
  }
  picture.Size = decoded > 0 ? static_cast<uint32_t>(decoded) : 0;
  if (picture.Size == 0) return FaceDecode::kOk;
  const std::vector<unsigned char> bytes(dataBuffer, dataBuffer + picture.Size);
  if (!storePictureData(picture, bytes)) return FaceDecode::kNoMemory;
  return FaceDecode::kOk;
}

// Plate and vehicle pictures of a vehicle pass: "Size" bounds the text
// taken, the 8 MiB cap bounds what is decoded.
void decodeVehiclePicture(const cJSON *object, tagTALVEXFileInfo &picture) {
  if (picture.Size == 0) return;
  std::vector<unsigned char> bytes;
  const PictureText rc = decodePictureData(
      object, picture.Size, base64TextLength(kVehiclePictureLimit), kVehiclePictureLimit, bytes);
  if (rc == PictureText::kTooLong) {
    SDK_LOG_AS(4, "praseVehPassRecordInfo", "Vehicle picture over limit, Size : %u", picture.Size);
    return;
  }
  if (rc == PictureText::kNoMemory) {
    SDK_LOG_AS(4, "praseVehPassRecordInfo", "Vehicle picture, memory new failed, Size : %u",
               picture.Size);
    return;
  }
  picture.Size = static_cast<uint32_t>(bytes.size());
  if (bytes.empty()) return;
  if (!storePictureData(picture, bytes)) {
    SDK_LOG_AS(4, "praseVehPassRecordInfo", "Vehicle picture, memory new failed, Size : %u",
               picture.Size);
  }
}

void readVehiclePictureHead(const cJSON *object, tagTALVEXFileInfo &picture) {
  GetString(object, "Name", picture.Name, sizeof picture.Name);
  GetString(object, "URL", picture.URL, sizeof picture.URL);
  GetUINT32(object, "Size", picture.Size);
}

}  // namespace

int32_t parseSnapshotImageInfo(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                               uint32_t capacity, tagstTALVEXSnapshotImageInfo *image) {
  if (textBuffer == nullptr || dataBuffer == nullptr || capacity == 0 || image == nullptr) {
    SDK_LOG(4, "Get Snapshot Image failed, memory is NULL");
    return kZezeFailed;
  }
  const cJSON *area = cJSON_GetObjectItem(object, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "Get Snapshot Image Area failed, DetailInfos is null");
    return kZezeJsonError;
  }
  GetUINT32(area, "left", image->Area.left);
  GetUINT32(area, "top", image->Area.top);
  GetUINT32(area, "right", image->Area.right);
  GetUINT32(area, "bottom", image->Area.bottom);

  if (const cJSON *big = cJSON_GetObjectItem(object, "BigImage")) {
    parseFileInfo(big, &image->BigImage);  // a bad big picture does not spoil the rest
  }
  const cJSON *small = cJSON_GetObjectItem(object, "SmallImage");
  if (small == nullptr) {
    SDK_LOG(4, "Get Snapshot Small Image  failed, DetailInfos is null");
    return kOk;
  }
  uint32_t count = 0;
  switch (decodeFacePicture(small, textBuffer, dataBuffer, capacity, image->SmallImage, count)) {
    case FaceDecode::kSizeError:
      SDK_LOG(4, "Get Snapshot SmallImage size error, SmallImageSize = %u", count);
      return kOk;
    case FaceDecode::kNoMemory:
      SDK_LOG(4, "Get Snapshot Small Image data failed, memory new failed");
      return kZezeNoMemory;
    case FaceDecode::kOk: break;
  }
  return kOk;
}

int32_t parseFaceMemberBasicInfo(const cJSON *object, tagstTALVEXFaceMemberInfo *member) {
  if (object == nullptr || member == nullptr) {
    SDK_LOG(4, "parseFaceMemberBasicInfo failed, param is valied");
    return kZezeJsonError;
  }
  GetUINT32(object, "ReqSeq", member->ReqSeq);
  GetUINT32(object, "MemberID", member->MemberID);
  GetString(object, "Name", member->Name, sizeof member->Name);
  GetUINT32(object, "Gender", member->Gender);
  GetString(object, "Birthday", member->Birthday, sizeof member->Birthday);
  if (const cJSON *region = cJSON_GetObjectItem(object, "Region")) {
    GetString(region, "Nation", member->Region.Nation, sizeof member->Region.Nation);
    GetString(region, "Province", member->Region.Province, sizeof member->Region.Province);
    GetString(region, "City", member->Region.City, sizeof member->Region.City);
  }
  if (const cJSON *ident = cJSON_GetObjectItem(object, "Identification")) {
    GetUINT32(ident, "Type", member->Identification.Type);
    GetString(ident, "Number", member->Identification.Number, sizeof member->Identification.Number);
  }
  GetUINT32(object, "CustomNum", member->CustomNum);
  // The counts end up as the entries actually filled: min(announced,
  // present, room in the record).
  const cJSON *customs = cJSON_GetObjectItem(object, "CustomValueList");
  if (member->CustomNum != 0) {
    const uint32_t n =
        boundedCount(member->CustomNum, arrayLength(customs), kTalvexFaceCustomValueMax);
    uint32_t i = 0;
    for (const cJSON *item = n > 0 ? customs->child : nullptr; item != nullptr && i < n;
         item = item->next, ++i) {
      tagstTALVEXFaceCustomValue &entry = member->CustomValueList[i];
      entry = tagstTALVEXFaceCustomValue{};
      GetUINT32(item, "ID", entry.ID);
      GetString(item, "Value", entry.Value, sizeof entry.Value - 1);  // at most 254 characters
      GetUINT32(item, "ModelStatus", entry.ModelStatus);
    }
    member->CustomNum = i;
  }

  GetBool(object, "IsMonitored", member->IsMonitored);
  GetUINT32(object, "DatabaseNum", member->DatabaseNum);
  const cJSON *ids = cJSON_GetObjectItem(object, "DatabaseIDList");
  if (member->DatabaseNum != 0) {
    const uint32_t n =
        boundedCount(member->DatabaseNum, arrayLength(ids), kTalvexFaceDatabaseIDMax);
    uint32_t i = 0;
    for (const cJSON *item = n > 0 ? ids->child : nullptr; item != nullptr && i < n;
         item = item->next, ++i) {
      member->DatabaseIDList[i] = GetUINT32Value(item);
    }
    member->DatabaseNum = i;
  }
  return kOk;
}

int32_t parseFaceMemberImageInfo(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                                 uint32_t capacity, tagstTALVEXFaceMemberInfo *member) {
  if (object == nullptr || textBuffer == nullptr || dataBuffer == nullptr || capacity == 0 ||
      member == nullptr) {
    SDK_LOG(4, "parseFaceMemberImageInfo failed, param is valied");
    return kBadArgs;
  }
  uint32_t count = 0;
  if (const cJSON *semi = cJSON_GetObjectItem(object, "Semi")) {
    if (decodeFacePicture(semi, textBuffer, dataBuffer, capacity, member->Semi, count) ==
        FaceDecode::kSizeError) {
      SDK_LOG(4, "parseFaceMemberSemiInfo Image Size error, imageSize = %u", count);
    }
  }
  const cJSON *image = cJSON_GetObjectItem(object, "Image");
  if (image == nullptr) {
    SDK_LOG(4, "parseFaceMemberImageInfoe failed, Image is null");
    return kNoPicture;
  }
  switch (decodeFacePicture(image, textBuffer, dataBuffer, capacity, member->Image, count)) {
    case FaceDecode::kSizeError:
      SDK_LOG(4, "parseFaceMemberImageInfo Image Size error, imageSize = %u", count);
      return kOk;
    case FaceDecode::kNoMemory:
      SDK_LOG(4, "parseFaceMemberImageInfo data failed, memory new failed ");
      return kZezeNoMemory;
    case FaceDecode::kOk: break;
  }
  return kOk;
}

int32_t parseFaceSnapshotZEZEMsg(const char *text, tagstTALVEXFaceRecordSnapshotInfo *record) {
  int32_t refused = 0;
  const NotificationDoc doc =
      openNotification(__func__, text, record, "pstReportInfo", "face snapshot", refused);
  if (!doc) return refused;
  const size_t length = notificationLength(text);
  const cJSON *root = doc.get();
  GetUINT32(root, "RecordID", record->RecordID);
  GetUINT32(root, "ChannelID", record->ChannelID);
  GetString(root, "ChannelName", record->ChannelName, sizeof record->ChannelName);
  GetUINT32(root, "EventType", record->EventType);
  GetUINT32(root, "PassingTime", record->PassingTime);

  const uint32_t type = record->EventType;
  if (type != 1 && type != 2 && type != 4) return kOk;
  const cJSON *compare = cJSON_GetObjectItem(root, "CompareInfo");
  if (compare == nullptr) return kOk;

  std::vector<char> textBuffer;
  std::vector<unsigned char> dataBuffer;
  try {
    textBuffer.resize(kFacePictureBuffer);
    dataBuffer.resize(kFacePictureBuffer);
  } catch (const std::bad_alloc &) {
    SDK_LOG(4, "parseFaceSnapshotZEZEMsg, memory new failed");
    return kZezeNoMemory;
  }

  if (type == 2) {
    GetUINT32(compare, "Similarity", record->Similarity);
    if (const cJSON *member = cJSON_GetObjectItem(compare, "MemberInfo")) {
      int32_t rc = parseFaceMemberBasicInfo(member, &record->MemberInfo);
      if (rc != kOk) {
        SDK_LOG(4,
                "parseFaceSnapshotZEZEMsg, Event Member Basic Info is NULL, Buf : face snapshot "
                "notification of %zu bytes",
                length);
        return rc;
      }
      rc = parseFaceMemberImageInfo(member, textBuffer.data(), dataBuffer.data(),
                                    kFacePictureBuffer, &record->MemberInfo);
      if (rc != kOk) {
        SDK_LOG(4,
                "parseFaceSnapshotZEZEMsg, Event Member Image Info is NULL, Buf : face snapshot "
                "notification of %zu bytes",
                length);
        return rc;
      }
    }
  }
  const cJSON *snapshot = cJSON_GetObjectItem(compare, "SnapshotImage");
  if (snapshot == nullptr) {
    SDK_LOG(4, "parseFaceSnapshotZEZEMsg, get Snapshot Image  failed, SnapshotImage is null");
    return kNoPicture;
  }
  const int32_t rc = parseSnapshotImageInfo(snapshot, textBuffer.data(), dataBuffer.data(),
                                            kFacePictureBuffer, &record->SnapshotImage);
  if (rc != kOk) {
    SDK_LOG(4,
            "parseFaceSnapshotZEZEMsg, parse Snapshot Image Info failed, Buf : face snapshot "
            "notification of %zu bytes",
            length);
    return rc;
  }
  return kOk;
}

int32_t praseFaceDetection(const cJSON *object, tagTALVEXFaceDetectionCap *cap) {
  if (object == nullptr || cap == nullptr) {
    SDK_LOG(4, "praseFaceDetection, pJsFaceDetection or pstSmartCapInfo is NULL");
    return kZezeInvalidParam;
  }
  GetBool(object, "IsSupport", cap->IsSupport);
  GetBool(object, "QualityAnalysisIsSupport", cap->QualityAnalysisIsSupport);
  GetINT32(object, "QualityAnalysisType", cap->QualityAnalysisType);
  GetBool(object, "AttributeAnalysisIsSupport", cap->AttributeAnalysisIsSupport);
  const cJSON *skills = cJSON_GetObjectItem(object, "AttributeAnalysisSkills");
  if (cap->AttributeAnalysisIsSupport != 0 && cJSON_IsArray(skills)) {
    uint32_t i = 0;
    for (const cJSON *item = skills->child; item != nullptr && i < kTalvexFaceSkillMax;
         item = item->next, ++i) {
      cap->AttributeAnalysisSkills[i] = GetUINT32Value(item);
    }
  }
  GetBool(object, "PersonSnapshotSupport", cap->PersonSnapshotSupport);
  GetBool(object, "FeaturelIsSupport", cap->FeaturelIsSupport);
  GetBool(object, "RecognitionIsSupport", cap->RecognitionIsSupport);
  GetINT32(object, "FaceRecognitionType", cap->FaceRecognitionType);
  return kOk;
}

int32_t praseVehPassRecordInfo(const cJSON *object, tagstTALVEXVehicleRcordInfo *record) {
  if (object == nullptr || record == nullptr) return kOk;
  GetUINT32(object, "RecordID", record->RecordID);
  GetUINT32(object, "PassingTime", record->PassingTime);
  GetString(object, "ChannelName", record->ChannelName, sizeof record->ChannelName);
  GetUINT32(object, "ChannelID", record->ChannelID);
  if (const cJSON *monitor = cJSON_GetObjectItem(object, "MonitorAlarmInfo")) {
    GetUINT32(monitor, "MonitorReason", record->MonitorAlarmInfo.MonitorReason);
    GetUINT32(monitor, "MonitorAlarmType", record->MonitorAlarmInfo.MonitorAlarmType);
    GetUINT32(monitor, "MemberID", record->MonitorAlarmInfo.MemberID);
  }
  if (const cJSON *plate = cJSON_GetObjectItem(object, "PlateAttr")) {
    GetString(plate, "Plate", record->PlateAttr.Plate, sizeof record->PlateAttr.Plate);
    GetUINT32(plate, "Color", record->PlateAttr.Color);
    GetUINT32(plate, "Type", record->PlateAttr.Type);
  }
  if (const cJSON *vehicle = cJSON_GetObjectItem(object, "VehicleAttr")) {
    tagstTALVEXVehicleAttr &attr = record->VehicleAttr;
    GetUINT32(vehicle, "Type", attr.Type);
    GetUINT32(vehicle, "Color", attr.Color);
    GetFloat(vehicle, "SpeedValue", attr.SpeedValue);
    GetUINT32(vehicle, "SpeedUnit", attr.SpeedUnit);
    GetUINT32(vehicle, "SpeedType", attr.SpeedType);
    GetUINT32(vehicle, "ImageDirection", attr.ImageDirection);
    GetString(vehicle, "VehicleBrand", attr.VehicleBrand, sizeof attr.VehicleBrand);
  }
  if (const cJSON *plateImage = cJSON_GetObjectItem(object, "PlateImage")) {
    readVehiclePictureHead(plateImage, record->PlateImage);
    SDK_LOG(4, "Get PlateImage Size finish, PlateImage Size : %u", record->PlateImage.Size);
    decodeVehiclePicture(plateImage, record->PlateImage);
  }
  if (const cJSON *vehicleImage = cJSON_GetObjectItem(object, "VehicleImage")) {
    readVehiclePictureHead(vehicleImage, record->VehicleImage);
    SDK_LOG(4, "Get VehicleImage Size finish, VehicleImage Size : %d",
            static_cast<int>(record->VehicleImage.Size));
    decodeVehiclePicture(vehicleImage, record->VehicleImage);
  }
  if (const cJSON *pano = cJSON_GetObjectItem(object, "PanoImage")) {
    readVehiclePictureHead(pano, record->PanoImage);
  }
  return kOk;
}

int32_t parseVehicleSnapshotZEZEMsg(const char *text, tagstTALVEXVehRecognitionEvent *event) {
  int32_t refused = 0;
  const NotificationDoc doc =
      openNotification(__func__, text, event, "pstReportInfo", "vehicle", refused);
  if (!doc) return refused;
  const size_t length = notificationLength(text);
  const cJSON *root = doc.get();
  GetString(root, "Reference", event->Reference, sizeof event->Reference);
  GetUINT32(root, "SrcID", event->SrcID);

  tagstTALVEXVehicleEventInfo &info = event->VehicleEventInfo;
  uint32_t filled = 0;
  if (const cJSON *eventInfo = cJSON_GetObjectItem(root, "VehicleEventInfo")) {
    GetUINT32(eventInfo, "ID", info.ID);
    GetUINT32(eventInfo, "Timestamp", info.Timestamp);
    GetUINT32(eventInfo, "NotificationType", info.NotificationType);
    const bool declared = GetUINT32(eventInfo, "VehicleInfoNum", info.VehicleInfoNum) == 0;
    const cJSON *list = cJSON_GetObjectItem(eventInfo, "VehicleInfoList");
    if (list != nullptr) {
      const uint32_t present = arrayLength(list);
      const uint32_t n =
          boundedCount(declared ? info.VehicleInfoNum : present, present, kVehicleInfoMax);
      if (present == 0) {
        SDK_LOG(4, "pJsVehicleInfoList size is 0 , Buf : vehicle notification of %zu bytes",
                length);
      } else if (n > 0) {
        info.VehicleInfoList = new (std::nothrow) tagstTALVEXVehicleRcordInfo[n]();
        if (info.VehicleInfoList == nullptr) {
          SDK_LOG(4, "parseVehicleSnapshotZEZEMsg, memory new failed, num : %u", n);
        } else {
          // Each entry starts cleared, so nothing of one pass shows in the next.
          for (const cJSON *item = list->child; item != nullptr && filled < n;
               item = item->next, ++filled) {
            praseVehPassRecordInfo(item, &info.VehicleInfoList[filled]);
          }
        }
      }
    }
  }
  info.VehicleInfoNum = info.VehicleInfoList != nullptr ? filled : 0;
  return kOk;
}

}  // namespace ns_RirIRE
