#include "sdk/zeze/zeze_person_parse.h"

#include <cstring>
#include <memory>
#include <new>

#include "sdk/base/encoding.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;

// A feature's Base64 text is read through a 513-byte buffer, 511
// characters at most.
constexpr size_t kFeatureTextMax = 511;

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

void readPersonRegion(const cJSON *region, tagTALVEXPersonRegion &out) {
  GetString(region, "Nation", out.Nation, sizeof out.Nation);
  GetString(region, "Province", out.Province, sizeof out.Province);
  GetString(region, "City", out.City, sizeof out.City);
}

void readFeature(const cJSON *item, tagTALVEXFeatureInfo &feature) {
  GetString(item, "FeatureVersion", feature.FeatureVersion, sizeof feature.FeatureVersion);
  const cJSON *text = cJSON_GetObjectItem(item, "Feature");
  if (!cJSON_IsString(text) || text->valuestring == nullptr) return;
  char buffer[kFeatureTextMax + 2] = {};
  std::strncpy(buffer, text->valuestring, kFeatureTextMax);
  Base64Decode(buffer, sizeof feature.Feature, feature.Feature);
}

void readCtrlFace(const cJSON *item, tagTALVEXCtrlFaceInfo &face) {
  GetUINT32(item, "ID", face.ID);
  GetUINT32(item, "Timestamp", face.Timestamp);
  GetUINT32(item, "CapSrc", face.CapSrc);
  GetUINT32(item, "FeatureNum", face.FeatureNum);
  GetFloat(item, "Temperature", face.Temperature);
  GetUINT32(item, "MaskFlag", face.MaskFlag);
  const cJSON *features = cJSON_GetObjectItem(item, "FeatureList");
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
  if (const cJSON *pano = cJSON_GetObjectItem(item, "PanoImage")) {
    parseFileInfo(pano, &face.PanoImage);
  }
  if (const cJSON *faceImage = cJSON_GetObjectItem(item, "FaceImage")) {
    parseFileInfo(faceImage, &face.FaceImage);
  }
  if (const cJSON *area = cJSON_GetObjectItem(item, "FaceArea")) {
    GetINT32(area, "LeftTopX", face.FaceArea.LeftTopX);
    GetINT32(area, "LeftTopY", face.FaceArea.LeftTopY);
    GetINT32(area, "RightBottomX", face.FaceArea.RightBottomX);
    GetINT32(area, "RightBottomY", face.FaceArea.RightBottomY);
  }
}

void readCtrlCard(const cJSON *item, tagTALVEXCtrlCardInfo &card) {
  GetUINT32(item, "ID", card.ID);
  GetUINT32(item, "Timestamp", card.Timestamp);
  GetUINT32(item, "CapSrc", card.CapSrc);
  GetUINT32(item, "CardType", card.CardType);
  GetUINT32(item, "CardStatus", card.CardStatus);
  GetUINT32(item, "Gender", card.Gender);
  GetString(item, "CardID", card.CardID, sizeof card.CardID);
  GetString(item, "Name", card.Name, sizeof card.Name);
  GetString(item, "Birthday", card.Birthday, sizeof card.Birthday);
  GetString(item, "ResidentialAddress", card.ResidentialAddress, sizeof card.ResidentialAddress);
  GetString(item, "IdentityNo", card.IdentityNo, sizeof card.IdentityNo);
  GetString(item, "IssuingAuthority", card.IssuingAuthority, sizeof card.IssuingAuthority);
  GetString(item, "IssuingDate", card.IssuingDate, sizeof card.IssuingDate);
  GetString(item, "ValidDateStart", card.ValidDateStart, sizeof card.ValidDateStart);
  GetString(item, "ValidDateEnd", card.ValidDateEnd, sizeof card.ValidDateEnd);
  if (const cJSON *image = cJSON_GetObjectItem(item, "IDImage")) {
    parseFileInfo(image, &card.IDImage);
  }
}

void readCtrlGate(const cJSON *item, tagTALVEXCtrlGateInfo &gate) {
  GetUINT32(item, "ID", gate.ID);
  GetUINT32(item, "Timestamp", gate.Timestamp);
  GetUINT32(item, "CapSrc", gate.CapSrc);
  GetUINT32(item, "InPersonCnt", gate.InPersonCnt);
  GetUINT32(item, "OutPersonCnt", gate.OutPersonCnt);
}

void readLibMatch(const cJSON *item, tagTALVEXLibMatchInfo &match) {
  GetUINT32(item, "ID", match.ID);
  GetUINT32(item, "LibID", match.LibID);
  GetUINT32(item, "LibType", match.LibType);
  GetUINT32(item, "MatchStatus", match.MatchStatus);
  GetUINT32(item, "MatchPersonID", match.MatchPersonID);
  GetUINT32(item, "MatchFaceID", match.MatchFaceID);
  if (const cJSON *person = cJSON_GetObjectItem(item, "MatchPersonInfo")) {
    tagTALVEXMatchPersonInfo &p = match.MatchPersonInfo;
    GetString(person, "PersonCode", p.PersonCode, sizeof p.PersonCode);
    GetUINT32(person, "Gender", p.Gender);
    GetString(person, "PersonName", p.PersonName, sizeof p.PersonName);
    GetString(person, "CardID", p.CardID, sizeof p.CardID);
    GetString(person, "IdentityNo", p.IdentityNo, sizeof p.IdentityNo);
  }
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
  GetUINT32(object, countName, count);
  const cJSON *array = cJSON_GetObjectItem(object, listName);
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
  if (const cJSON *big = cJSON_GetObjectItem(snapshot, "BigImage")) {
    const int32_t rc = parseFileInfo(big, &image.BigImage);
    if (rc != kOk)
      SDK_LOG_AS(4, "parsePersonEventInfo",
                 "parsePersonEventInfo, parse big image fail !!, iRet : %d", rc);
  }
  if (const cJSON *small = cJSON_GetObjectItem(snapshot, "SmallImage")) {
    const int32_t rc = parseFileInfo(small, &image.SmallImage);
    if (rc != kOk)
      SDK_LOG_AS(4, "parsePersonEventInfo",
                 "parsePersonEventInfo, parse small image fail !!, iRet : %d", rc);
  }
  if (const cJSON *area = cJSON_GetObjectItem(snapshot, "Area")) {
    GetINT32(area, "left", image.Area.left);
    GetINT32(area, "top", image.Area.top);
    GetINT32(area, "right", image.Area.right);
    GetINT32(area, "bottom", image.Area.bottom);
  }
}

void readPersonFace(const cJSON *item, tagTALVEXPersonFaceInfo &face) {
  GetUINT32(item, "RecordID", face.RecordID);
  GetUINT32(item, "Type", face.Type);
  GetINT64(item, "PassingTime", face.PassingTime);
  GetUINT32(item, "ChannelID", face.ChannelID);
  GetString(item, "ChannelName", face.ChannelName, sizeof face.ChannelName);
  const cJSON *compare = cJSON_GetObjectItem(item, "CompareInfo");
  if (compare == nullptr) return;
  tagTALVEXPersonCompareInfo &info = face.CompareInfo;
  GetUINT32(compare, "Similarity", info.Similarity);
  if (const cJSON *person = cJSON_GetObjectItem(compare, "PersonInfo")) {
    parsePersonInfo(person, &info.PersonInfo);
  }
  if (const cJSON *snapshot = cJSON_GetObjectItem(compare, "SnapshotImage")) {
    readPersonSnapshot(snapshot, info.SnapshotImage);
  }
  if (const cJSON *attr = cJSON_GetObjectItem(compare, "FaceAttr")) {
    GetUINT32(attr, "Gender", info.FaceAttr.Gender);
    GetUINT32(attr, "AgeRange", info.FaceAttr.AgeRange);
    GetUINT32(attr, "GlassFlag", info.FaceAttr.GlassFlag);
    GetUINT32(attr, "GlassesStyle", info.FaceAttr.GlassesStyle);
    GetUINT32(attr, "MaskFlag", info.FaceAttr.MaskFlag);
    GetFloat(attr, "Temperature", info.FaceAttr.Temperature);
  }
  if (const cJSON *attr = cJSON_GetObjectItem(compare, "PersonAttr")) {
    tagTALVEXPersonBodyAttr &body = info.PersonAttr;
    GetUINT32(attr, "Gender", body.Gender);
    GetUINT32(attr, "AgeRange", body.AgeRange);
    GetUINT32(attr, "SleevesLength", body.SleevesLength);
    GetUINT32(attr, "CoatColor", body.CoatColor);
    GetUINT32(attr, "TrousersLength", body.TrousersLength);
    GetUINT32(attr, "TrousersColor", body.TrousersColor);
    GetUINT32(attr, "BodyToward", body.BodyToward);
    GetUINT32(attr, "ShoesTubeLength", body.ShoesTubeLength);
    GetUINT32(attr, "HairLength", body.HairLength);
    GetUINT32(attr, "BagFlag", body.BagFlag);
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
  GetUINT32(object, "PersonID", person->PersonID);
  GetUINT32(object, "LastChange", person->LastChange);
  GetString(object, "PersonName", person->PersonName, sizeof person->PersonName);
  GetString(object, "PersonCode", person->PersonCode, sizeof person->PersonCode);
  GetUINT32(object, "Gender", person->Gender);
  GetString(object, "Birthday", person->Birthday, sizeof person->Birthday);
  GetString(object, "Remarks", person->Remarks, sizeof person->Remarks);
  GetUINT32(object, "ReqSeq", person->ReqSeq);
  GetBool(object, "IsMonitored", person->IsMonitored);

  GetUINT32(object, "BelongLibNum", person->BelongLibNum);
  const cJSON *libs = cJSON_GetObjectItem(object, "BelongLibIDList");
  if (person->BelongLibNum != 0 && libs != nullptr) {
    readHeapList(libs, person->BelongLibNum, person->BelongLibIDList, kPersonBelongLibMax,
                 [](const cJSON *item, uint32_t &id) { id = GetUINT32Value(item); });
  } else {
    person->BelongLibNum = 0;
  }

  GetUINT32(object, "CustomNum", person->CustomNum);
  const cJSON *customs = cJSON_GetObjectItem(object, "CustomValueList");
  if (person->CustomNum != 0 && customs != nullptr) {
    readHeapList(customs, person->CustomNum, person->CustomValueList, kPersonCustomValueMax,
                 [](const cJSON *item, tagTALVEXPersonCustomValue &entry) {
                   GetUINT32(item, "ID", entry.ID);
                   GetString(item, "Value", entry.Value, sizeof entry.Value - 1);
                   GetUINT32(item, "ModelStatus", entry.ModelStatus);
                 });
  } else {
    person->CustomNum = 0;
  }

  if (const cJSON *region = cJSON_GetObjectItem(object, "Region")) {
    readPersonRegion(region, person->Region);
  }

  GetUINT32(object, "TimeTemplateNum", person->TimeTemplateNum);
  const cJSON *templates = cJSON_GetObjectItem(object, "TimeTemplateList");
  if (person->TimeTemplateNum != 0 && templates != nullptr) {
    readHeapList(templates, person->TimeTemplateNum, person->TimeTemplateList,
                 kPersonTimeTemplateMax, [](const cJSON *item, tagTALVEXPersonTimeTemplate &entry) {
                   GetUINT32(item, "BeginTime", entry.BeginTime);
                   GetUINT32(item, "EndTime", entry.EndTime);
                   GetUINT32(item, "Index", entry.Index);
                 });
  } else {
    person->TimeTemplateNum = 0;
  }

  GetUINT32(object, "IdentificationNum", person->IdentificationNum);
  const cJSON *idents = cJSON_GetObjectItem(object, "IdentificationList");
  readBoundedList(idents, person->IdentificationNum, person->IdentificationList,
                  kTalvexPersonIdentificationMax,
                  [](const cJSON *item, tagTALVEXPersonIdentification &entry) {
                    entry = tagTALVEXPersonIdentification{};
                    GetUINT32(item, "Type", entry.Type);
                    GetString(item, "Number", entry.Number, sizeof entry.Number);
                  });

  GetUINT32(object, "ImageNum", person->ImageNum);
  const cJSON *images = cJSON_GetObjectItem(object, "ImageList");
  readBoundedList(images, person->ImageNum, person->ImageList, kTalvexPersonImageMax,
                  [](const cJSON *item, tagTALVEXPersonImage &entry) {
                    GetUINT32(item, "FaceID", entry.FaceID);
                    GetUINT32(item, "ModelStatus", entry.ModelStatus);
                    const int32_t rc = parseFileInfo(item, &entry.Image);
                    if (rc != kOk)
                      SDK_LOG_AS(4, "parsePersonInfo",
                                 "parsePersonInfo, parse file info fail ! iRet : %d", rc);
                  });

  GetString(object, "Telephone", person->Telephone, sizeof person->Telephone);
  GetString(object, "Address", person->Address, sizeof person->Address);
  GetUINT32(object, "CardNum", person->CardNum);
  GetUINT32(object, "FingerprintNum", person->FingerprintNum);
  GetUINT32(object, "Type", person->Type);
  if (const cJSON *staff = cJSON_GetObjectItem(object, "Staff")) {
    GetString(staff, "Number", person->Staff.Number, sizeof person->Staff.Number);
    GetString(staff, "Birthday", person->Staff.Birthday, sizeof person->Staff.Birthday);
    GetUINT32(staff, "DeptID", person->Staff.DeptID);
    GetString(staff, "DeptName", person->Staff.DeptName, sizeof person->Staff.DeptName);
  }
  if (const cJSON *visitor = cJSON_GetObjectItem(object, "Visitor")) {
    GetUINT32(visitor, "VisitorCount", person->Visitor.VisitorCount);
    GetString(visitor, "Company", person->Visitor.Company, sizeof person->Visitor.Company);
    GetUINT32(visitor, "IntervieweeID", person->Visitor.IntervieweeID);
  }
  GetString(object, "Desc", person->Desc, sizeof person->Desc);
  return kOk;
}

int32_t parsePersonEventInfo(const cJSON *object, tagTALVEXPersonEventInfo *event) {
  if (object == nullptr || event == nullptr) {
    SDK_LOG(4, "parsePersonEventInfo. Invalid param, lpUserID : %p",
            static_cast<const void *>(object));
    return kZezeInvalidParam;
  }
  GetUINT32(object, "ID", event->ID);
  GetUINT32(object, "Timestamp", event->Timestamp);
  GetUINT32(object, "NotificationType", event->NotificationType);
  GetUINT32(object, "FaceInfoNum", event->FaceInfoNum);
  GetUINT32(object, "FinishFaceNum", event->FinishFaceNum);
  if (event->FaceInfoNum > kTalvexPersonFaceMax) event->FaceInfoNum = kTalvexPersonFaceMax;
  if (event->FinishFaceNum > kTalvexFinishFaceMax) event->FinishFaceNum = kTalvexFinishFaceMax;

  readBoundedList(cJSON_GetObjectItem(object, "FinishFaceList"), event->FinishFaceNum,
                  event->FinishFaceList, kTalvexFinishFaceMax,
                  [](const cJSON *item, uint32_t &id) { GetUINT32(item, "FaceID", id); });
  readBoundedList(cJSON_GetObjectItem(object, "FaceInfoList"), event->FaceInfoNum,
                  event->FaceInfoList, kTalvexPersonFaceMax, &readPersonFace);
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
  GetString(root, "Reference", event->Reference, sizeof event->Reference);
  if (const cJSON *info = cJSON_GetObjectItem(root, "PersonEventInfo")) {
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
  GetString(object, "Reference", v->Reference, sizeof v->Reference);
  GetUINT32(object, "Seq", v->Seq);
  GetUINT32(object, "Timestamp", v->Timestamp);
  GetUINT32(object, "NotificationType", v->NotificationType);
  GetUINT32(object, "ChannelID", v->ChannelID);
  GetString(object, "ChannelName", v->ChannelName, sizeof v->ChannelName);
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

}  // namespace ns_RirIRE
