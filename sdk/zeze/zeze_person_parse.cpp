#include "sdk/zeze/zeze_person_parse.h"

#include <cstring>
#include <memory>
#include <new>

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

// A feature's Base64 text is read through a 513-byte buffer, 511
// characters at most.
constexpr size_t kFeatureTextMax = 511;

using Region = tagTALVEXPersonRegion;
constexpr ZezeField kRegionFields[] = {
    ZEZE_FIELD(Region, Nation, "Nation", Text),
    ZEZE_FIELD(Region, Province, "Province", Text),
    ZEZE_FIELD(Region, City, "City", Text),
};
constexpr ZezeTable kRegion{kRegionFields, sizeof(Region)};

using Feature = tagTALVEXFeatureInfo;
constexpr ZezeField kFeatureFields[] = {
    ZEZE_FIELD(Feature, FeatureVersion, "FeatureVersion", Text),
};
constexpr ZezeTable kFeature{kFeatureFields, sizeof(Feature)};

using FaceArea = tagTALVEXCtrlFaceArea;
constexpr ZezeField kFaceAreaFields[] = {
    ZEZE_FIELD(FaceArea, LeftTopX, "LeftTopX", Int32),
    ZEZE_FIELD(FaceArea, LeftTopY, "LeftTopY", Int32),
    ZEZE_FIELD(FaceArea, RightBottomX, "RightBottomX", Int32),
    ZEZE_FIELD(FaceArea, RightBottomY, "RightBottomY", Int32),
};
constexpr ZezeTable kFaceArea{kFaceAreaFields, sizeof(FaceArea)};

using CtrlFace = tagTALVEXCtrlFaceInfo;
constexpr ZezeField kCtrlFaceFields[] = {
    ZEZE_FIELD(CtrlFace, ID, "ID", UInt32),
    ZEZE_FIELD(CtrlFace, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(CtrlFace, CapSrc, "CapSrc", UInt32),
    ZEZE_FIELD(CtrlFace, FeatureNum, "FeatureNum", UInt32),
    ZEZE_FIELD(CtrlFace, Temperature, "Temperature", Float),
    ZEZE_FIELD(CtrlFace, MaskFlag, "MaskFlag", UInt32),
    ZEZE_OBJECT(CtrlFace, FaceArea, "FaceArea", kFaceArea),
};
constexpr ZezeTable kCtrlFace{kCtrlFaceFields, sizeof(CtrlFace)};

using CtrlCard = tagTALVEXCtrlCardInfo;
constexpr ZezeField kCtrlCardFields[] = {
    ZEZE_FIELD(CtrlCard, ID, "ID", UInt32),
    ZEZE_FIELD(CtrlCard, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(CtrlCard, CapSrc, "CapSrc", UInt32),
    ZEZE_FIELD(CtrlCard, CardType, "CardType", UInt32),
    ZEZE_FIELD(CtrlCard, CardStatus, "CardStatus", UInt32),
    ZEZE_FIELD(CtrlCard, Gender, "Gender", UInt32),
    ZEZE_FIELD(CtrlCard, CardID, "CardID", Text),
    ZEZE_FIELD(CtrlCard, Name, "Name", Text),
    ZEZE_FIELD(CtrlCard, Birthday, "Birthday", Text),
    ZEZE_FIELD(CtrlCard, ResidentialAddress, "ResidentialAddress", Text),
    ZEZE_FIELD(CtrlCard, IdentityNo, "IdentityNo", Text),
    ZEZE_FIELD(CtrlCard, IssuingAuthority, "IssuingAuthority", Text),
    ZEZE_FIELD(CtrlCard, IssuingDate, "IssuingDate", Text),
    ZEZE_FIELD(CtrlCard, ValidDateStart, "ValidDateStart", Text),
    ZEZE_FIELD(CtrlCard, ValidDateEnd, "ValidDateEnd", Text),
};
constexpr ZezeTable kCtrlCard{kCtrlCardFields, sizeof(CtrlCard)};

using CtrlGate = tagTALVEXCtrlGateInfo;
constexpr ZezeField kCtrlGateFields[] = {
    ZEZE_FIELD(CtrlGate, ID, "ID", UInt32),
    ZEZE_FIELD(CtrlGate, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(CtrlGate, CapSrc, "CapSrc", UInt32),
    ZEZE_FIELD(CtrlGate, InPersonCnt, "InPersonCnt", UInt32),
    ZEZE_FIELD(CtrlGate, OutPersonCnt, "OutPersonCnt", UInt32),
};
constexpr ZezeTable kCtrlGate{kCtrlGateFields, sizeof(CtrlGate)};

using MatchPerson = tagTALVEXMatchPersonInfo;
constexpr ZezeField kMatchPersonFields[] = {
    ZEZE_FIELD(MatchPerson, PersonCode, "PersonCode", Text),
    ZEZE_FIELD(MatchPerson, Gender, "Gender", UInt32),
    ZEZE_FIELD(MatchPerson, PersonName, "PersonName", Text),
    ZEZE_FIELD(MatchPerson, CardID, "CardID", Text),
    ZEZE_FIELD(MatchPerson, IdentityNo, "IdentityNo", Text),
};
constexpr ZezeTable kMatchPerson{kMatchPersonFields, sizeof(MatchPerson)};

using LibMatch = tagTALVEXLibMatchInfo;
constexpr ZezeField kLibMatchFields[] = {
    ZEZE_FIELD(LibMatch, ID, "ID", UInt32),
    ZEZE_FIELD(LibMatch, LibID, "LibID", UInt32),
    ZEZE_FIELD(LibMatch, LibType, "LibType", UInt32),
    ZEZE_FIELD(LibMatch, MatchStatus, "MatchStatus", UInt32),
    ZEZE_FIELD(LibMatch, MatchPersonID, "MatchPersonID", UInt32),
    ZEZE_FIELD(LibMatch, MatchFaceID, "MatchFaceID", UInt32),
    ZEZE_OBJECT(LibMatch, MatchPersonInfo, "MatchPersonInfo", kMatchPerson),
};
constexpr ZezeTable kLibMatch{kLibMatchFields, sizeof(LibMatch)};

using SnapshotArea = tagTALVEXPersonSnapshotArea;
constexpr ZezeField kSnapshotAreaFields[] = {
    ZEZE_FIELD(SnapshotArea, left, "left", Int32),
    ZEZE_FIELD(SnapshotArea, top, "top", Int32),
    ZEZE_FIELD(SnapshotArea, right, "right", Int32),
    ZEZE_FIELD(SnapshotArea, bottom, "bottom", Int32),
};
constexpr ZezeTable kSnapshotArea{kSnapshotAreaFields, sizeof(SnapshotArea)};

using FaceAttr = tagTALVEXPersonFaceAttr;
constexpr ZezeField kFaceAttrFields[] = {
    ZEZE_FIELD(FaceAttr, Gender, "Gender", UInt32),
    ZEZE_FIELD(FaceAttr, AgeRange, "AgeRange", UInt32),
    ZEZE_FIELD(FaceAttr, GlassFlag, "GlassFlag", UInt32),
    ZEZE_FIELD(FaceAttr, GlassesStyle, "GlassesStyle", UInt32),
    ZEZE_FIELD(FaceAttr, MaskFlag, "MaskFlag", UInt32),
    ZEZE_FIELD(FaceAttr, Temperature, "Temperature", Float),
};
constexpr ZezeTable kFaceAttr{kFaceAttrFields, sizeof(FaceAttr)};

using BodyAttr = tagTALVEXPersonBodyAttr;
constexpr ZezeField kBodyAttrFields[] = {
    ZEZE_FIELD(BodyAttr, Gender, "Gender", UInt32),
    ZEZE_FIELD(BodyAttr, AgeRange, "AgeRange", UInt32),
    ZEZE_FIELD(BodyAttr, SleevesLength, "SleevesLength", UInt32),
    ZEZE_FIELD(BodyAttr, CoatColor, "CoatColor", UInt32),
    ZEZE_FIELD(BodyAttr, TrousersLength, "TrousersLength", UInt32),
    ZEZE_FIELD(BodyAttr, TrousersColor, "TrousersColor", UInt32),
    ZEZE_FIELD(BodyAttr, BodyToward, "BodyToward", UInt32),
    ZEZE_FIELD(BodyAttr, ShoesTubeLength, "ShoesTubeLength", UInt32),
    ZEZE_FIELD(BodyAttr, HairLength, "HairLength", UInt32),
    ZEZE_FIELD(BodyAttr, BagFlag, "BagFlag", UInt32),
};
constexpr ZezeTable kBodyAttr{kBodyAttrFields, sizeof(BodyAttr)};

using Compare = tagTALVEXPersonCompareInfo;
constexpr ZezeField kCompareFields[] = {
    ZEZE_FIELD(Compare, Similarity, "Similarity", UInt32),
    ZEZE_OBJECT(Compare, FaceAttr, "FaceAttr", kFaceAttr),
    ZEZE_OBJECT(Compare, PersonAttr, "PersonAttr", kBodyAttr),
};
constexpr ZezeTable kCompare{kCompareFields, sizeof(Compare)};

using PersonFace = tagTALVEXPersonFaceInfo;
constexpr ZezeField kPersonFaceFields[] = {
    ZEZE_FIELD(PersonFace, RecordID, "RecordID", UInt32),
    ZEZE_FIELD(PersonFace, Type, "Type", UInt32),
    ZEZE_FIELD(PersonFace, PassingTime, "PassingTime", Int64),
    ZEZE_FIELD(PersonFace, ChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(PersonFace, ChannelName, "ChannelName", Text),
};
constexpr ZezeTable kPersonFace{kPersonFaceFields, sizeof(PersonFace)};

using Staff = tagTALVEXPersonStaff;
constexpr ZezeField kStaffFields[] = {
    ZEZE_FIELD(Staff, Number, "Number", Text),
    ZEZE_FIELD(Staff, Birthday, "Birthday", Text),
    ZEZE_FIELD(Staff, DeptID, "DeptID", UInt32),
    ZEZE_FIELD(Staff, DeptName, "DeptName", Text),
};
constexpr ZezeTable kStaff{kStaffFields, sizeof(Staff)};

using Visitor = tagTALVEXPersonVisitor;
constexpr ZezeField kVisitorFields[] = {
    ZEZE_FIELD(Visitor, VisitorCount, "VisitorCount", UInt32),
    ZEZE_FIELD(Visitor, Company, "Company", Text),
    ZEZE_FIELD(Visitor, IntervieweeID, "IntervieweeID", UInt32),
};
constexpr ZezeTable kVisitor{kVisitorFields, sizeof(Visitor)};

using Person = tagTALVEXPersonInfo;
// The members before the lists; each count is read here and bounded where
// its list is read.
constexpr ZezeField kPersonFields[] = {
    ZEZE_FIELD(Person, PersonID, "PersonID", UInt32),
    ZEZE_FIELD(Person, LastChange, "LastChange", UInt32),
    ZEZE_FIELD(Person, PersonName, "PersonName", Text),
    ZEZE_FIELD(Person, PersonCode, "PersonCode", Text),
    ZEZE_FIELD(Person, Gender, "Gender", UInt32),
    ZEZE_FIELD(Person, Birthday, "Birthday", Text),
    ZEZE_FIELD(Person, Remarks, "Remarks", Text),
    ZEZE_FIELD(Person, ReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Person, IsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Person, BelongLibNum, "BelongLibNum", UInt32),
    ZEZE_FIELD(Person, CustomNum, "CustomNum", UInt32),
    ZEZE_OBJECT(Person, Region, "Region", kRegion),
    ZEZE_FIELD(Person, TimeTemplateNum, "TimeTemplateNum", UInt32),
    ZEZE_FIELD(Person, IdentificationNum, "IdentificationNum", UInt32),
    ZEZE_FIELD(Person, ImageNum, "ImageNum", UInt32),
    ZEZE_FIELD(Person, Telephone, "Telephone", Text),
    ZEZE_FIELD(Person, Address, "Address", Text),
    ZEZE_FIELD(Person, CardNum, "CardNum", UInt32),
    ZEZE_FIELD(Person, FingerprintNum, "FingerprintNum", UInt32),
    ZEZE_FIELD(Person, Type, "Type", UInt32),
    ZEZE_OBJECT(Person, Staff, "Staff", kStaff),
    ZEZE_OBJECT(Person, Visitor, "Visitor", kVisitor),
    ZEZE_FIELD(Person, Desc, "Desc", Text),
};
constexpr ZezeTable kPerson{kPersonFields, sizeof(Person)};

using PersonCustom = tagTALVEXPersonCustomValue;
constexpr ZezeField kPersonCustomFields[] = {
    ZEZE_FIELD(PersonCustom, ID, "ID", UInt32),
    // At most one character short of the field.
    {"Value", ZezeKind::Text, offsetof(PersonCustom, Value), sizeof(PersonCustom::Value) - 1},
    ZEZE_FIELD(PersonCustom, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kPersonCustom{kPersonCustomFields, sizeof(PersonCustom)};

using TimeTemplate = tagTALVEXPersonTimeTemplate;
constexpr ZezeField kTimeTemplateFields[] = {
    ZEZE_FIELD(TimeTemplate, BeginTime, "BeginTime", UInt32),
    ZEZE_FIELD(TimeTemplate, EndTime, "EndTime", UInt32),
    ZEZE_FIELD(TimeTemplate, Index, "Index", UInt32),
};
constexpr ZezeTable kTimeTemplate{kTimeTemplateFields, sizeof(TimeTemplate)};

using Identification = tagTALVEXPersonIdentification;
constexpr ZezeField kIdentificationFields[] = {
    ZEZE_FIELD(Identification, Type, "Type", UInt32),
    ZEZE_FIELD(Identification, Number, "Number", Text),
};
constexpr ZezeTable kIdentification{kIdentificationFields, sizeof(Identification)};

using PersonImage = tagTALVEXPersonImage;
constexpr ZezeField kPersonImageFields[] = {
    ZEZE_FIELD(PersonImage, FaceID, "FaceID", UInt32),
    ZEZE_FIELD(PersonImage, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kPersonImage{kPersonImageFields, sizeof(PersonImage)};

using PersonEvent = tagTALVEXPersonEventInfo;
constexpr ZezeField kPersonEventFields[] = {
    ZEZE_FIELD(PersonEvent, ID, "ID", UInt32),
    ZEZE_FIELD(PersonEvent, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(PersonEvent, NotificationType, "NotificationType", UInt32),
    ZEZE_FIELD(PersonEvent, FaceInfoNum, "FaceInfoNum", UInt32),
    ZEZE_FIELD(PersonEvent, FinishFaceNum, "FinishFaceNum", UInt32),
};
constexpr ZezeTable kPersonEvent{kPersonEventFields, sizeof(PersonEvent)};
constexpr ZezeField kPersonReferenceFields[] = {
    ZEZE_FIELD(PersonEvent, Reference, "Reference", Text),
};
constexpr ZezeTable kPersonReference{kPersonReferenceFields, sizeof(PersonEvent)};

// A finished face: its ID alone.
struct FinishFace {
  uint32_t id;
};
constexpr ZezeField kFinishFaceFields[] = {ZEZE_FIELD(FinishFace, id, "FaceID", UInt32)};
constexpr ZezeTable kFinishFace{kFinishFaceFields, sizeof(FinishFace)};

using Verification = tagTALVEXPersonVerification;
constexpr ZezeField kVerificationFields[] = {
    ZEZE_FIELD(Verification, Reference, "Reference", Text),
    ZEZE_FIELD(Verification, Seq, "Seq", UInt32),
    ZEZE_FIELD(Verification, Timestamp, "Timestamp", UInt32),
    ZEZE_FIELD(Verification, NotificationType, "NotificationType", UInt32),
    ZEZE_FIELD(Verification, ChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(Verification, ChannelName, "ChannelName", Text),
};
constexpr ZezeTable kVerification{kVerificationFields, sizeof(Verification)};

// Allocates `n` cleared entries (null for 0 or when memory is short).
template <typename T>
T *newEntries(uint32_t n) {
  return n > 0 ? new (std::nothrow) T[n]() : nullptr;
}

// Reads a counted heap list: `count` is the announced count on entry and
// the number of entries kept on return; `list` receives the array.
template <typename T, typename Fill>
void readHeapList(const cJSON *array, uint32_t &count, T *&list, uint32_t cap, Fill fill) {
  const uint32_t n = boundedCount(count, arrayLength(array), cap);
  list = newEntries<T>(n);
  if (list == nullptr) {
    count = 0;
    return;
  }
  readBoundedList(array, count, list, n, fill);
}

// A heap list whose entries are read by `table`.
template <typename T>
void readHeapTable(const cJSON *array, uint32_t &count, T *&list, uint32_t cap,
                   const ZezeTable &table) {
  readHeapList(array, count, list, cap,
               [&table](const cJSON *item, T &entry) { zezeReadFields(item, table, &entry); });
}

void readFeature(const cJSON *item, tagTALVEXFeatureInfo &feature) {
  zezeRead(item, kFeature, feature);
  // The feature text is taken where it lies, through a buffer of its own.
  const cJSON *text = zezeMember(item, "Feature");
  if (!cJSON_IsString(text) || text->valuestring == nullptr) return;
  char buffer[kFeatureTextMax + 2] = {};
  std::strncpy(buffer, text->valuestring, kFeatureTextMax);
  Base64Decode(buffer, sizeof feature.Feature, feature.Feature);
}

void readCtrlFace(const cJSON *item, tagTALVEXCtrlFaceInfo &face) {
  zezeRead(item, kCtrlFace, face);
  const cJSON *features = zezeMember(item, "FeatureList");
  if (features != nullptr) {
    const uint32_t n = boundedCount(face.FeatureNum, arrayLength(features), kFeatureListMax);
    if (n == 0) {
      SDK_LOG_AS(4, "parseCtrlFaceInfo", "pJsFeatureList, parse fail, Feature Num:%d", 0);
      face.FeatureNum = 0;
    } else {
      readHeapList(features, face.FeatureNum, face.FeatureList, kFeatureListMax, readFeature);
    }
  } else {
    // No array means no entries: a count without its list would send the
    // reader past a null pointer.
    face.FeatureNum = 0;
  }
  if (const cJSON *pano = zezeMember(item, "PanoImage")) {
    parseFileInfo(pano, &face.PanoImage);
  }
  if (const cJSON *faceImage = zezeMember(item, "FaceImage")) {
    parseFileInfo(faceImage, &face.FaceImage);
  }
}

void readCtrlCard(const cJSON *item, tagTALVEXCtrlCardInfo &card) {
  zezeRead(item, kCtrlCard, card);
  if (const cJSON *image = zezeMember(item, "IDImage")) {
    parseFileInfo(image, &card.IDImage);
  }
}

void readCtrlGate(const cJSON *item, tagTALVEXCtrlGateInfo &gate) {
  zezeRead(item, kCtrlGate, gate);
}

void readLibMatch(const cJSON *item, tagTALVEXLibMatchInfo &match) {
  zezeRead(item, kLibMatch, match);
}

template <typename T>
void readEntries(const cJSON *array, uint32_t count, T *entries, void (*fill)(const cJSON *, T &)) {
  if (!cJSON_IsArray(array) || entries == nullptr) return;
  uint32_t i = 0;
  for (const cJSON *item = array->child; item != nullptr && i < count; item = item->next, ++i) {
    fill(item, entries[i]);
  }
}

// One of the four lists of a verification: read when its array is present;
// no entries leaves the list null and is logged.
template <typename T>
void readVerificationList(const cJSON *object, const char *countName, const char *listName,
                          uint32_t &count, T *&list, void (*fill)(const cJSON *, T &),
                          const char *emptyFormat) {
  const ZezeField countField[] = {{countName, ZezeKind::UInt32, 0, sizeof count}};
  zezeReadFields(object, ZezeTable{countField, sizeof count}, &count);
  const cJSON *array = zezeMember(object, listName);
  if (array == nullptr) {
    count = 0;
    return;
  }
  const uint32_t n = boundedCount(count, arrayLength(array), kVerificationListMax);
  if (n == 0) {
    SDK_LOG_AS(4, "parsePersonVerificationInfo", "%s, parse fail, %s:%d", emptyFormat,
               std::strcmp(listName, "FaceInfoList") == 0 ? "Face Info Num" : "Card Info Num", 0);
    count = 0;
    return;
  }
  list = newEntries<T>(n);
  if (list == nullptr) {
    count = 0;
    return;
  }
  readEntries(array, n, list, fill);
  count = n;
}

void readPersonSnapshot(const cJSON *snapshot, tagTALVEXPersonSnapshotImage &image) {
  if (const cJSON *big = zezeMember(snapshot, "BigImage")) {
    const int32_t rc = parseFileInfo(big, &image.BigImage);
    if (rc != kOk)
      SDK_LOG_AS(4, "parsePersonEventInfo",
                 "parsePersonEventInfo, parse big image fail !!, iRet : %d", rc);
  }
  if (const cJSON *small = zezeMember(snapshot, "SmallImage")) {
    const int32_t rc = parseFileInfo(small, &image.SmallImage);
    if (rc != kOk)
      SDK_LOG_AS(4, "parsePersonEventInfo",
                 "parsePersonEventInfo, parse small image fail !!, iRet : %d", rc);
  }
  if (const cJSON *area = zezeMember(snapshot, "Area")) zezeRead(area, kSnapshotArea, image.Area);
}

void readPersonFace(const cJSON *item, tagTALVEXPersonFaceInfo &face) {
  zezeRead(item, kPersonFace, face);
  const cJSON *compare = zezeMember(item, "CompareInfo");
  if (compare == nullptr) return;
  tagTALVEXPersonCompareInfo &info = face.CompareInfo;
  zezeRead(compare, kCompare, info);
  if (const cJSON *person = zezeMember(compare, "PersonInfo")) {
    parsePersonInfo(person, &info.PersonInfo);
  }
  if (const cJSON *snapshot = zezeMember(compare, "SnapshotImage")) {
    readPersonSnapshot(snapshot, info.SnapshotImage);
  }
}

}  // namespace

int32_t parsePersonInfo(const cJSON *object, tagTALVEXPersonInfo *person) {
  if (object == nullptr || person == nullptr) {
    SDK_LOG(
        4, "parsePersonInfo. Invalid param, lpUserID : %p",
        object == nullptr ? static_cast<const void *>(object) : static_cast<const void *>(person));
    return kZezeInvalidParam;
  }
  zezeRead(object, kPerson, *person);

  const cJSON *libs = zezeMember(object, "BelongLibIDList");
  if (person->BelongLibNum != 0 && libs != nullptr) {
    const uint32_t n = boundedCount(person->BelongLibNum, arrayLength(libs), kPersonBelongLibMax);
    person->BelongLibIDList = newEntries<uint32_t>(n);
    person->BelongLibNum = zezeReadNumbers(libs, person->BelongLibIDList, n);
  } else {
    person->BelongLibNum = 0;
  }

  const cJSON *customs = zezeMember(object, "CustomValueList");
  if (person->CustomNum != 0 && customs != nullptr) {
    readHeapTable(customs, person->CustomNum, person->CustomValueList, kPersonCustomValueMax,
                  kPersonCustom);
  } else {
    person->CustomNum = 0;
  }

  const cJSON *templates = zezeMember(object, "TimeTemplateList");
  if (person->TimeTemplateNum != 0 && templates != nullptr) {
    readHeapTable(templates, person->TimeTemplateNum, person->TimeTemplateList,
                  kPersonTimeTemplateMax, kTimeTemplate);
  } else {
    person->TimeTemplateNum = 0;
  }

  readBoundedList(zezeMember(object, "IdentificationList"), person->IdentificationNum,
                  person->IdentificationList, kTalvexPersonIdentificationMax,
                  [](const cJSON *item, tagTALVEXPersonIdentification &entry) {
                    entry = tagTALVEXPersonIdentification{};
                    zezeRead(item, kIdentification, entry);
                  });

  readBoundedList(zezeMember(object, "ImageList"), person->ImageNum, person->ImageList,
                  kTalvexPersonImageMax, [](const cJSON *item, tagTALVEXPersonImage &entry) {
                    zezeRead(item, kPersonImage, entry);
                    const int32_t rc = parseFileInfo(item, &entry.Image);
                    if (rc != kOk)
                      SDK_LOG_AS(4, "parsePersonInfo",
                                 "parsePersonInfo, parse file info fail ! iRet : %d", rc);
                  });
  return kOk;
}

int32_t parsePersonEventInfo(const cJSON *object, tagTALVEXPersonEventInfo *event) {
  if (object == nullptr || event == nullptr) {
    SDK_LOG(4, "parsePersonEventInfo. Invalid param, lpUserID : %p",
            static_cast<const void *>(object));
    return kZezeInvalidParam;
  }
  zezeRead(object, kPersonEvent, *event);
  if (event->FaceInfoNum > kTalvexPersonFaceMax) event->FaceInfoNum = kTalvexPersonFaceMax;
  if (event->FinishFaceNum > kTalvexFinishFaceMax) event->FinishFaceNum = kTalvexFinishFaceMax;

  readBoundedList(zezeMember(object, "FinishFaceList"), event->FinishFaceNum, event->FinishFaceList,
                  kTalvexFinishFaceMax,
                  [](const cJSON *item, uint32_t &id) { zezeReadFields(item, kFinishFace, &id); });
  readBoundedList(zezeMember(object, "FaceInfoList"), event->FaceInfoNum, event->FaceInfoList,
                  kTalvexPersonFaceMax, &readPersonFace);
  return kOk;
}

int32_t parsePersonAlarmData(const char *text, tagTALVEXPersonEventInfo *event) {
  if (text == nullptr) {
    SDK_LOG(4, "parsePersonAlarmData. Invalid param, pszBuf : %p", static_cast<const void *>(text));
    return kZezeInvalidParam;
  }
  if (event == nullptr) {
    SDK_LOG(4, "parsePersonAlarmData. Invalid param, pstPersonEventInfo : %p",
            static_cast<void *>(event));
    return kZezeInvalidParam;
  }
  const size_t length = notificationLength(text);
  const NotificationDoc doc(parseNotificationText(text));
  if (!doc) {
    SDK_LOG(4, "Parse response msg fail, return buf : person notification of %zu bytes", length);
    return kZezeFailed;
  }
  const cJSON *root = doc.get();
  zezeRead(root, kPersonReference, *event);
  if (const cJSON *info = zezeMember(root, "PersonEventInfo")) {
    const int32_t rc = parsePersonEventInfo(info, event);
    if (rc != kOk) {
      SDK_LOG(4,
              "parsePersonAlarmData, parse motification info fail, iRet:%d, pszBuf:person "
              "notification of %zu bytes",
              rc, length);
      return rc;
    }
  }
  return kOk;
}

void parseCtrlFaceInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlFaceInfo *faces) {
  readEntries(array, count, faces, &readCtrlFace);
}
void parseCtrlCardInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlCardInfo *cards) {
  readEntries(array, count, cards, &readCtrlCard);
}
void parseCtrlGateInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlGateInfo *gates) {
  readEntries(array, count, gates, &readCtrlGate);
}
void parseLibMatchInfo(const cJSON *array, uint32_t count, tagTALVEXLibMatchInfo *matches) {
  readEntries(array, count, matches, &readLibMatch);
}

int32_t parsePersonVerificationInfo(const cJSON *object, tagTALVEXPersonVerification *v) {
  if (object == nullptr || v == nullptr) return kOk;
  zezeRead(object, kVerification, *v);
  readVerificationList(object, "FaceInfoNum", "FaceInfoList", v->FaceInfoNum, v->FaceInfoList,
                       &readCtrlFace, "pJsFaceInfoList");
  readVerificationList(object, "CardInfoNum", "CardInfoList", v->CardInfoNum, v->CardInfoList,
                       &readCtrlCard, "pJsCardInfoList");
  readVerificationList(object, "GateInfoNum", "GateInfoList", v->GateInfoNum, v->GateInfoList,
                       &readCtrlGate, "GateInfoList");
  readVerificationList(object, "LibMatInfoNum", "LibMatInfoList", v->LibMatInfoNum,
                       v->LibMatInfoList, &readLibMatch, "LibMatInfoList");
  return kOk;
}

int32_t parseFGAlarmData(const char *text, tagTALVEXPersonVerification *verification) {
  if (text == nullptr || verification == nullptr) {
    SDK_LOG(4, "Parse Zeze Json. Invalid param. pszRetBuf : %p", static_cast<const void *>(text));
    return kZezeFailed;
  }
  const NotificationDoc doc(parseNotificationText(text));
  if (!doc) {
    SDK_LOG(4,
            "Parse response msg fail, return buf : person verification notification of %zu bytes",
            notificationLength(text));
    return kZezeFailed;
  }
  return parsePersonVerificationInfo(doc.get(), verification);
}

std::span<const ZezeNamedTable> zezeTablesOfZezePersonParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kRegion", &kRegion},
      {"kFeature", &kFeature},
      {"kFaceArea", &kFaceArea},
      {"kCtrlFace", &kCtrlFace},
      {"kCtrlCard", &kCtrlCard},
      {"kCtrlGate", &kCtrlGate},
      {"kMatchPerson", &kMatchPerson},
      {"kLibMatch", &kLibMatch},
      {"kSnapshotArea", &kSnapshotArea},
      {"kFaceAttr", &kFaceAttr},
      {"kBodyAttr", &kBodyAttr},
      {"kCompare", &kCompare},
      {"kPersonFace", &kPersonFace},
      {"kStaff", &kStaff},
      {"kVisitor", &kVisitor},
      {"kPerson", &kPerson},
      {"kPersonCustom", &kPersonCustom},
      {"kTimeTemplate", &kTimeTemplate},
      {"kIdentification", &kIdentification},
      {"kPersonImage", &kPersonImage},
      {"kPersonEvent", &kPersonEvent},
      {"kPersonReference", &kPersonReference},
      {"kFinishFace", &kFinishFace},
      {"kVerification", &kVerification},
  };
  return kAll;
}

}  // namespace ns_RirIRE
