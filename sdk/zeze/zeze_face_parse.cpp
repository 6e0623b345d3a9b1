#include "sdk/zeze/zeze_face_parse.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kNoPicture = 210;
constexpr int32_t kBadArgs = 130;

// One notification never carries more passes than this; the cap keeps a
// list of empty objects from costing kilobytes of records per byte sent.
constexpr uint32_t kVehicleInfoMax = 64;

enum class FaceDecode { kOk, kSizeError, kNoMemory };

using Picture = tagTALVEXFileInfo;
constexpr ZezeField kPictureNameFields[] = {ZEZE_FIELD(Picture, Name, "Name", Text)};
constexpr ZezeTable kPictureName{kPictureNameFields, sizeof(Picture)};
constexpr ZezeField kPictureHeadFields[] = {
    ZEZE_FIELD(Picture, Name, "Name", Text),
    ZEZE_FIELD(Picture, URL, "URL", Text),
    ZEZE_FIELD(Picture, Size, "Size", UInt32),
};
constexpr ZezeTable kPictureHead{kPictureHeadFields, sizeof(Picture)};

// A face picture's announced size, which only bounds what is taken.
struct PictureSize {
  uint32_t size;
};
constexpr ZezeField kPictureSizeFields[] = {ZEZE_FIELD(PictureSize, size, "Size", UInt32)};
constexpr ZezeTable kPictureSize{kPictureSizeFields, sizeof(PictureSize)};

using Area = tagstTALVEXFaceArea;
constexpr ZezeField kAreaFields[] = {
    ZEZE_FIELD(Area, left, "left", UInt32),
    ZEZE_FIELD(Area, top, "top", UInt32),
    ZEZE_FIELD(Area, right, "right", UInt32),
    ZEZE_FIELD(Area, bottom, "bottom", UInt32),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(Area)};

using Region = tagstTALVEXFaceRegion;
constexpr ZezeField kRegionFields[] = {
    ZEZE_FIELD(Region, Nation, "Nation", Text),
    ZEZE_FIELD(Region, Province, "Province", Text),
    ZEZE_FIELD(Region, City, "City", Text),
};
constexpr ZezeTable kRegion{kRegionFields, sizeof(Region)};

using Ident = tagstTALVEXFaceIdentification;
constexpr ZezeField kIdentFields[] = {
    ZEZE_FIELD(Ident, Type, "Type", UInt32),
    ZEZE_FIELD(Ident, Number, "Number", Text),
};
constexpr ZezeTable kIdent{kIdentFields, sizeof(Ident)};

using Member = tagstTALVEXFaceMemberInfo;
constexpr ZezeField kMemberFields[] = {
    ZEZE_FIELD(Member, ReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Member, MemberID, "MemberID", UInt32),
    ZEZE_FIELD(Member, Name, "Name", Text),
    ZEZE_FIELD(Member, Gender, "Gender", UInt32),
    ZEZE_FIELD(Member, Birthday, "Birthday", Text),
    ZEZE_OBJECT(Member, Region, "Region", kRegion),
    ZEZE_OBJECT(Member, Identification, "Identification", kIdent),
    ZEZE_FIELD(Member, CustomNum, "CustomNum", UInt32),
    ZEZE_FIELD(Member, IsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Member, DatabaseNum, "DatabaseNum", UInt32),
};
constexpr ZezeTable kMember{kMemberFields, sizeof(Member)};

using Custom = tagstTALVEXFaceCustomValue;
constexpr ZezeField kCustomFields[] = {
    ZEZE_FIELD(Custom, ID, "ID", UInt32),
    // At most 254 characters, one short of the field.
    {"Value", ZezeKind::Text, offsetof(Custom, Value), sizeof(Custom::Value) - 1},
    ZEZE_FIELD(Custom, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kCustom{kCustomFields, sizeof(Custom)};

using Snapshot = tagstTALVEXFaceRecordSnapshotInfo;
constexpr ZezeField kSnapshotFields[] = {
    ZEZE_FIELD(Snapshot, RecordID, "RecordID", UInt32),
    ZEZE_FIELD(Snapshot, ChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(Snapshot, ChannelName, "ChannelName", Text),
    ZEZE_FIELD(Snapshot, EventType, "EventType", UInt32),
    ZEZE_FIELD(Snapshot, PassingTime, "PassingTime", UInt32),
};
constexpr ZezeTable kSnapshot{kSnapshotFields, sizeof(Snapshot)};
constexpr ZezeField kSimilarityFields[] = {
    ZEZE_FIELD(Snapshot, Similarity, "Similarity", UInt32),
};
constexpr ZezeTable kSimilarity{kSimilarityFields, sizeof(Snapshot)};

using FaceCap = tagTALVEXFaceDetectionCap;
constexpr ZezeField kFaceCapFields[] = {
    ZEZE_FIELD(FaceCap, IsSupport, "IsSupport", Flag),
    ZEZE_FIELD(FaceCap, QualityAnalysisIsSupport, "QualityAnalysisIsSupport", Flag),
    ZEZE_FIELD(FaceCap, QualityAnalysisType, "QualityAnalysisType", Int32),
    ZEZE_FIELD(FaceCap, AttributeAnalysisIsSupport, "AttributeAnalysisIsSupport", Flag),
    ZEZE_FIELD(FaceCap, PersonSnapshotSupport, "PersonSnapshotSupport", Flag),
    ZEZE_FIELD(FaceCap, FeaturelIsSupport, "FeaturelIsSupport", Flag),
    ZEZE_FIELD(FaceCap, RecognitionIsSupport, "RecognitionIsSupport", Flag),
    ZEZE_FIELD(FaceCap, FaceRecognitionType, "FaceRecognitionType", Int32),
};
constexpr ZezeTable kFaceCap{kFaceCapFields, sizeof(FaceCap)};

using Monitor = tagstTALVEXMonitorAlarmInfo;
constexpr ZezeField kMonitorFields[] = {
    ZEZE_FIELD(Monitor, MonitorReason, "MonitorReason", UInt32),
    ZEZE_FIELD(Monitor, MonitorAlarmType, "MonitorAlarmType", UInt32),
    ZEZE_FIELD(Monitor, MemberID, "MemberID", UInt32),
};
constexpr ZezeTable kMonitor{kMonitorFields, sizeof(Monitor)};

using Plate = tagstTALVEXPlateAttr;
constexpr ZezeField kPlateFields[] = {
    ZEZE_FIELD(Plate, Plate, "Plate", Text),
    ZEZE_FIELD(Plate, Color, "Color", UInt32),
    ZEZE_FIELD(Plate, Type, "Type", UInt32),
};
constexpr ZezeTable kPlate{kPlateFields, sizeof(Plate)};

using VehicleAttr = tagstTALVEXVehicleAttr;
constexpr ZezeField kVehicleAttrFields[] = {
    ZEZE_FIELD(VehicleAttr, Type, "Type", UInt32),
    ZEZE_FIELD(VehicleAttr, Color, "Color", UInt32),
    ZEZE_FIELD(VehicleAttr, SpeedValue, "SpeedValue", Float),
    ZEZE_FIELD(VehicleAttr, SpeedUnit, "SpeedUnit", UInt32),
    ZEZE_FIELD(VehicleAttr, SpeedType, "SpeedType", UInt32),
    ZEZE_FIELD(VehicleAttr, ImageDirection, "ImageDirection", UInt32),
    ZEZE_FIELD(VehicleAttr, VehicleBrand, "VehicleBrand", Text),
};
constexpr ZezeTable kVehicleAttr{kVehicleAttrFields, sizeof(VehicleAttr)};

}  // namespace

// A vehicle pass but its pictures, for the record queries as well
// (zeze_face_parse.h).
namespace vehicle_pass {

using Pass = tagstTALVEXVehicleRcordInfo;
constexpr ZezeField kPassFields[] = {
    ZEZE_FIELD(Pass, RecordID, "RecordID", UInt32),
    ZEZE_FIELD(Pass, PassingTime, "PassingTime", UInt32),
    ZEZE_FIELD(Pass, ChannelName, "ChannelName", Text),
    ZEZE_FIELD(Pass, ChannelID, "ChannelID", UInt32),
    ZEZE_OBJECT(Pass, MonitorAlarmInfo, "MonitorAlarmInfo", kMonitor),
    ZEZE_OBJECT(Pass, VehicleAttr, "VehicleAttr", kVehicleAttr),
};
constexpr ZezeTable kPass{kPassFields, sizeof(Pass)};
constexpr ZezeField kPassPlateFields[] = {
    ZEZE_OBJECT(Pass, PlateAttr, "PlateAttr", kPlate),
};
constexpr ZezeTable kPassPlate{kPassPlateFields, sizeof(Pass)};

}  // namespace vehicle_pass

using namespace vehicle_pass;

namespace {

using VehicleEvent = tagstTALVEXVehRecognitionEvent;
constexpr ZezeField kVehicleEventFields[] = {
    ZEZE_FIELD(VehicleEvent, Reference, "Reference", Text),
    ZEZE_FIELD(VehicleEvent, SrcID, "SrcID", UInt32),
};
constexpr ZezeTable kVehicleEvent{kVehicleEventFields, sizeof(VehicleEvent)};

using EventInfo = tagstTALVEXVehicleEventInfo;
constexpr ZezeField kEventInfoFields[] = {
    ZEZE_FIELD(EventInfo, ID, "ID", UInt32),
    ZEZE_FIELD(EventInfo, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(EventInfo, NotificationType, "NotificationType", UInt32),
    ZEZE_FIELD(EventInfo, VehicleInfoNum, "VehicleInfoNum", UInt32),
};
constexpr ZezeTable kEventInfo{kEventInfoFields, sizeof(EventInfo)};

// A face picture through the caller's two working buffers of `capacity`
// bytes: name, then the Base64 text (which must fit the text buffer whole)
// decoded into the data buffer; the decoded length becomes the size.
FaceDecode decodeFacePicture(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                             uint32_t capacity, tagTALVEXFileInfo &picture, uint32_t &count) {
  std::memset(textBuffer, 0, capacity);
  std::memset(dataBuffer, 0, capacity);
  zezeRead(object, kPictureName, picture);
  PictureSize announced{};
  zezeRead(object, kPictureSize, announced);
  count = announced.size;
  if (count == 0 || count >= capacity) return FaceDecode::kSizeError;

  // The text is read where it lies: only the caller's buffer bounds it.
  const cJSON *data = zezeMember(object, "Data");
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
  zezeRead(object, kPictureHead, picture);
}

}  // namespace

int32_t parseSnapshotImageInfo(const cJSON *object, char *textBuffer, unsigned char *dataBuffer,
                               uint32_t capacity, tagstTALVEXSnapshotImageInfo *image) {
  if (textBuffer == nullptr || dataBuffer == nullptr || capacity == 0 || image == nullptr) {
    SDK_LOG(4, "Get Snapshot Image failed, memory is NULL");
    return kZezeFailed;
  }
  const cJSON *area = zezeMember(object, "Area");
  if (area == nullptr) {
    SDK_LOG(4, "Get Snapshot Image Area failed, DetailInfos is null");
    return kZezeJsonError;
  }
  zezeRead(area, kArea, image->Area);

  if (const cJSON *big = zezeMember(object, "BigImage")) {
    parseFileInfo(big, &image->BigImage);  // a bad big picture does not spoil the rest
  }
  const cJSON *small = zezeMember(object, "SmallImage");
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
  zezeRead(object, kMember, *member);
  // The counts end up as the entries actually filled: min(announced,
  // present, room in the record).
  const cJSON *customs = zezeMember(object, "CustomValueList");
  if (member->CustomNum != 0) {
    const uint32_t n =
        boundedCount(member->CustomNum, arrayLength(customs), kTalvexFaceCustomValueMax);
    for (uint32_t i = 0; i < n; ++i) member->CustomValueList[i] = tagstTALVEXFaceCustomValue{};
    member->CustomNum = zezeReadArray(customs, kCustom, member->CustomValueList, n);
  }
  const cJSON *ids = zezeMember(object, "DatabaseIDList");
  if (member->DatabaseNum != 0) {
    const uint32_t n =
        boundedCount(member->DatabaseNum, arrayLength(ids), kTalvexFaceDatabaseIDMax);
    member->DatabaseNum = zezeReadNumbers(ids, member->DatabaseIDList, n);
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
  if (const cJSON *semi = zezeMember(object, "Semi")) {
    if (decodeFacePicture(semi, textBuffer, dataBuffer, capacity, member->Semi, count) ==
        FaceDecode::kSizeError) {
      SDK_LOG(4, "parseFaceMemberSemiInfo Image Size error, imageSize = %u", count);
    }
  }
  const cJSON *image = zezeMember(object, "Image");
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
  zezeRead(root, kSnapshot, *record);

  const uint32_t type = record->EventType;
  if (type != 1 && type != 2 && type != 4) return kOk;
  const cJSON *compare = zezeMember(root, "CompareInfo");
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
    zezeRead(compare, kSimilarity, *record);
    if (const cJSON *member = zezeMember(compare, "MemberInfo")) {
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
  const cJSON *snapshot = zezeMember(compare, "SnapshotImage");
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
  zezeRead(object, kFaceCap, *cap);
  if (cap->AttributeAnalysisIsSupport != 0) {
    zezeReadNumbers(zezeMember(object, "AttributeAnalysisSkills"), cap->AttributeAnalysisSkills,
                    kTalvexFaceSkillMax);
  }
  return kOk;
}

int32_t praseVehPassRecordInfo(const cJSON *object, tagstTALVEXVehicleRcordInfo *record) {
  if (object == nullptr || record == nullptr) return kOk;
  zezeRead(object, kPass, *record);
  zezeRead(object, kPassPlate, *record);
  if (const cJSON *plateImage = zezeMember(object, "PlateImage")) {
    readVehiclePictureHead(plateImage, record->PlateImage);
    SDK_LOG(4, "Get PlateImage Size finish, PlateImage Size : %u", record->PlateImage.Size);
    decodeVehiclePicture(plateImage, record->PlateImage);
  }
  if (const cJSON *vehicleImage = zezeMember(object, "VehicleImage")) {
    readVehiclePictureHead(vehicleImage, record->VehicleImage);
    SDK_LOG(4, "Get VehicleImage Size finish, VehicleImage Size : %d",
            static_cast<int>(record->VehicleImage.Size));
    decodeVehiclePicture(vehicleImage, record->VehicleImage);
  }
  if (const cJSON *pano = zezeMember(object, "PanoImage")) {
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
  zezeRead(root, kVehicleEvent, *event);

  tagstTALVEXVehicleEventInfo &info = event->VehicleEventInfo;
  uint32_t filled = 0;
  if (const cJSON *eventInfo = zezeMember(root, "VehicleEventInfo")) {
    zezeRead(eventInfo, kEventInfo, info);
    // An unsigned count takes any member, whatever it holds.
    const bool declared = zezeMember(eventInfo, "VehicleInfoNum") != nullptr;
    const cJSON *list = zezeMember(eventInfo, "VehicleInfoList");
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

std::span<const ZezeNamedTable> zezeTablesOfZezeFaceParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPictureName", &kPictureName},
      {"kPictureHead", &kPictureHead},
      {"kPictureSize", &kPictureSize},
      {"kArea", &kArea},
      {"kRegion", &kRegion},
      {"kIdent", &kIdent},
      {"kMember", &kMember},
      {"kCustom", &kCustom},
      {"kSnapshot", &kSnapshot},
      {"kSimilarity", &kSimilarity},
      {"kFaceCap", &kFaceCap},
      {"kMonitor", &kMonitor},
      {"kPlate", &kPlate},
      {"kVehicleAttr", &kVehicleAttr},
      {"kPass", &kPass},
      {"kPassPlate", &kPassPlate},
      {"kVehicleEvent", &kVehicleEvent},
      {"kEventInfo", &kEventInfo},
  };
  return kAll;
}

}  // namespace ns_RirIRE
