#include "sdk/zeze/zeze_event_parse.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kBadMessage = 202;

// The alarm source types whose source ID counts inputs of the device itself.
constexpr int32_t kSrcTypeChannelIndex = 9;
constexpr int32_t kSrcTypeDefault = 8;

// Resources kept from one notification, inline and overflow together. A
// list of empty objects costs the device 3 bytes and the SDK 32 per entry;
// the cap keeps that amplification bounded.
constexpr uint32_t kResInfoMax = 65536;

struct DocDeleter {
  void operator()(cJSON *doc) const { cJSON_Delete(doc); }
};
using Doc = std::unique_ptr<cJSON, DocDeleter>;

using Report = tagTALVEXAlarmInfoV30;
constexpr ZezeField kAlarmInfoFields[] = {
    ZEZE_FIELD(Report, dwAlarmSubType, "AlarmSubType", Int32),
    ZEZE_FIELD(Report, dwAlarmLevel, "AlarmLevel", Int32),
    ZEZE_FIELD(Report, tTimeStamp, "TimeStamp", Int64),
    ZEZE_FIELD(Report, dwAlarmSeq, "AlarmSeq", Int32),
    ZEZE_FIELD(Report, bSnapExisted, "IsAlarmSnapExisted", Flag),
    ZEZE_FIELD(Report, szSrcName, "AlarmSrcName", Text),
};
constexpr ZezeTable kAlarmInfo{kAlarmInfoFields, sizeof(Report)};

// The members of an alarm that the report takes after a translation. The
// type's name is matched whole against the alarm-type table, whose longest
// name is far shorter than the field: a longer name matches none, cut or not.
struct AlarmSource {
  char type[128];
  int32_t srcId;
  int32_t srcType;
};
constexpr ZezeField kAlarmSourceFields[] = {
    ZEZE_FIELD(AlarmSource, type, "AlarmType", Text),
    ZEZE_FIELD(AlarmSource, srcId, "AlarmSrcID", Int32),
    ZEZE_FIELD(AlarmSource, srcType, "AlarmSrcType", Int32),
};
constexpr ZezeTable kAlarmSource{kAlarmSourceFields, sizeof(AlarmSource)};

constexpr ZezeField kAccessEventFields[] = {
    ZEZE_FIELD(Report, dwAlarmSubType, "AlarmType", Int32),
    ZEZE_FIELD(Report, dwAlarmLevel, "AlarmLevel", Int32),
    ZEZE_FIELD(Report, tTimeStamp, "TimeStamp", Int64),
    ZEZE_FIELD(Report, dwAlarmSeq, "AlarmSeq", Int32),
    ZEZE_FIELD(Report, dwSrcType, "AlarmSrcID", Int32),
    ZEZE_FIELD(Report, szSrcName, "AlarmSrcName", Text),
};
constexpr ZezeTable kAccessEvent{kAccessEventFields, sizeof(Report)};

constexpr ZezeField kActionFields[] = {ZEZE_FIELD(Report, dwAction, "Action", Int32)};
constexpr ZezeTable kAction{kActionFields, sizeof(Report)};

using ResInfo = tagTALVEXResInfo;
constexpr ZezeField kResInfoFields[] = {
    ZEZE_FIELD(ResInfo, dwResType, "ResType", Int32),
    ZEZE_FIELD(ResInfo, dwResID, "ResID", Int32),
    ZEZE_FIELD(ResInfo, dwFirstSubResID, "FirstSubResID", Int32),
    ZEZE_FIELD(ResInfo, dwSecondSubResID, "SecondSubResID", Int32),
};
constexpr ZezeTable kResInfo{kResInfoFields, sizeof(ResInfo)};

// The caller's reference buffer.
struct Reference {
  char text[kZezeReferenceSize];
};
constexpr ZezeField kReferenceFields[] = {ZEZE_FIELD(Reference, text, "Reference", Text)};
constexpr ZezeTable kReference{kReferenceFields, sizeof(Reference)};

using File = tagTALVEXFileInfo;
constexpr ZezeField kFileFields[] = {
    ZEZE_FIELD(File, Size, "Size", UInt32),
    ZEZE_FIELD(File, Type, "Type", UInt32),
    ZEZE_FIELD(File, LastChange, "LastChange", UInt32),
    ZEZE_FIELD(File, Name, "Name", Text),
    ZEZE_FIELD(File, URL, "URL", Text),
};
constexpr ZezeTable kFile{kFileFields, sizeof(File)};

void readAlarmInfo(const cJSON *info, tagTALVEXAlarmInfoV30 &report) {
  report.dwReportType = 0;
  // Without a source type the device's default is taken.
  AlarmSource source{};
  source.srcType = kSrcTypeDefault;
  zezeRead(info, kAlarmSource, source);
  report.dwAlarmType = static_cast<int32_t>(convertAlarmNameToType(source.type));
  zezeRead(info, kAlarmInfo, report);
  const int32_t srcId = source.srcId;
  report.dwSrcType = source.srcType;

  const int32_t t = report.dwSrcType;
  if (t == kSrcTypeChannelIndex) {
    report.dwChannel = srcId / 100;
    report.wIndex = static_cast<uint16_t>(static_cast<int16_t>(srcId % 100));
  } else if (t >= 0 && t <= 7) {
    report.dwChannel = 0;
    report.wIndex = static_cast<uint16_t>(srcId);
  } else {
    report.dwChannel = srcId;
    report.wIndex = 0;
    report.dwSrcType = srcId;
  }
}

void readAccessEvent(const cJSON *event, uint32_t alarmType, tagTALVEXAlarmInfoV30 &report) {
  report.dwReportType = 0;
  report.dwAlarmType = static_cast<int32_t>(alarmType);
  zezeRead(event, kAccessEvent, report);
}

int32_t readResInfos(const cJSON *list, const cJSON *root, const char *text,
                     tagTALVEXAlarmInfoV30 &report) {
  report.dwReportType = 1;
  const uint32_t present = arrayLength(list);
  const uint32_t count = present < kResInfoMax ? present : kResInfoMax;
  if (present > kResInfoMax) {
    SDK_LOG_AS(4, "parseZEZEEventMsg", "ParseZEZEEventMsg, Event Num : %u over limit, kept : %u",
               present, count);
  }
  report.dwResNum = count;
  if (count == 0) {
    SDK_LOG_AS(4, "parseZEZEEventMsg",
               "ParseZEZEEventMsg, Event info list is empty, Buf : event notification of %zu bytes",
               notificationLength(text));
    return kZezeNoResult;
  }
  tagTALVEXResInfo *more = nullptr;
  if (count > kTalvexResInfoInline) {
    const uint32_t outSize = count - kTalvexResInfoInline;
    SDK_LOG_AS(4, "parseZEZEEventMsg", "ParseZEZEEventMsg, Event Num : %d, dwOutSize : %d",
               static_cast<int>(count), static_cast<int>(outSize));
    more = new (std::nothrow) tagTALVEXResInfo[outSize]();
    if (more == nullptr) {
      SDK_LOG_AS(4, "parseZEZEEventMsg", "ParseZEZEEventMsg, memory new failed, dwOutSize : %u",
                 outSize);
      return kZezeNoMemory;
    }
  }
  // Walk the children directly: indexing each one would cost a walk per
  // element on lists of thousands.
  uint32_t j = 0;
  for (const cJSON *item = list->child; item != nullptr && j < count; item = item->next, ++j) {
    tagTALVEXResInfo &entry =
        j < kTalvexResInfoInline ? report.astResInfo[j] : more[j - kTalvexResInfoInline];
    zezeRead(item, kResInfo, entry);
  }
  if (j < count) {
    SDK_LOG_AS(4, "parseZEZEEventMsg",
               "ParseZEZEEventMsg, Event ArrayItem is NULL, Buf : event notification of %zu bytes",
               notificationLength(text));
    delete[] more;
    return kBadMessage;
  }
  report.pstMoreResInfo = more;
  zezeRead(root, kAction, report);
  return kOk;
}

}  // namespace

int32_t parseZEZEEventMsg(const char *text, tagTALVEXAlarmInfoV30 *report, char *reference) {
  if (text == nullptr || report == nullptr) {
    SDK_LOG(4, "ParseZEZEEventMsg, param is null, Buf : %p, pstReportInfo : %p",
            static_cast<const void *>(text), static_cast<void *>(report));
    return kZezeInvalidParam;
  }
  Doc doc(parseNotificationText(text));
  if (!doc) {
    SDK_LOG(4,
            "ParseZEZEEventMsg, Failed to decode response message, Buf : event notification of "
            "%zu bytes",
            notificationLength(text));
    return kBadMessage;
  }
  const cJSON *root = doc.get();
  if (reference != nullptr) zezeReadFields(root, kReference, reference);

  if (const cJSON *alarm = zezeMember(root, "AlarmInfo")) {
    readAlarmInfo(alarm, *report);
    return kOk;
  }
  if (const cJSON *list = zezeMember(root, "ResInfos")) {
    return readResInfos(list, root, text, *report);
  }
  if (const cJSON *event = zezeMember(root, "AlarmPointEvent")) {
    readAccessEvent(event, kAlarmTypeAlarmPoint, *report);
    return kOk;
  }
  if (const cJSON *event = zezeMember(root, "DoorEvent")) {
    readAccessEvent(event, kAlarmTypeDoor, *report);
    return kOk;
  }
  return kBadMessage;
}

int32_t parseFileInfo(const cJSON *object, tagTALVEXFileInfo *file) {
  if (object == nullptr || file == nullptr) {
    SDK_LOG(4, "parseFileInfo. Invalid param, pJsFileInfo : %p, pstFileInfo : %p",
            static_cast<const void *>(object), static_cast<void *>(file));
    return kZezeInvalidParam;
  }
  zezeRead(object, kFile, *file);
  if (file->Size == 0) return kOk;

  // "Size" only bounds how much of the text is taken; memory follows the
  // text actually present, and a text too long for the cap is refused first.
  std::vector<unsigned char> bytes;
  const PictureText rc = decodePictureData(object, file->Size, base64TextLength(kFilePictureLimit),
                                           kFilePictureLimit, bytes);
  if (rc == PictureText::kNoMemory) return kZezeNoMemory;
  if (rc == PictureText::kTooLong) {
    SDK_LOG(4, "Pano Image Data Size error, Image Size over limit, imageSize = %u", file->Size);
    return kOk;
  }
  if (bytes.empty()) {
    file->Data = nullptr;
    return kOk;
  }
  file->Size = static_cast<uint32_t>(bytes.size());
  if (bytes.size() >= kFilePictureLimit) {
    SDK_LOG(4, "Pano Image Data Size error, Image Size over limit, imageSize = %u", file->Size);
    return kOk;
  }
  if (!storePictureData(*file, bytes)) {
    SDK_LOG(4, "Pano Image Data failed, memory new failed ");
    return kZezeNoMemory;
  }
  return kOk;
}

std::span<const ZezeNamedTable> zezeTablesOfZezeEventParse() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAlarmInfo", &kAlarmInfo}, {"kAlarmSource", &kAlarmSource}, {"kAccessEvent", &kAccessEvent},
      {"kAction", &kAction},       {"kResInfo", &kResInfo},         {"kReference", &kReference},
      {"kFile", &kFile},
  };
  return kAll;
}

}  // namespace ns_RirIRE
