#include "sdk/zeze/zeze_event_parse.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_result.h"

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

void readAlarmInfo(const cJSON *info, tagTALVEXAlarmInfoV30 &report) {
  report.dwReportType = 0;
  std::string name;
  GetStdString(info, "AlarmType", name);
  report.dwAlarmType = static_cast<int32_t>(convertAlarmNameToType(name));
  GetINT32(info, "AlarmSubType", report.dwAlarmSubType);
  GetINT32(info, "AlarmLevel", report.dwAlarmLevel);
  GetINT64(info, "TimeStamp", report.tTimeStamp);
  GetINT32(info, "AlarmSeq", report.dwAlarmSeq);
  GetBool(info, "IsAlarmSnapExisted", report.bSnapExisted);
  GetString(info, "AlarmSrcName", report.szSrcName, sizeof report.szSrcName);
  int32_t srcId = 0;
  GetINT32(info, "AlarmSrcID", srcId);
  if (GetINT32(info, "AlarmSrcType", report.dwSrcType) != 0) report.dwSrcType = kSrcTypeDefault;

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
  GetINT32(event, "AlarmType", report.dwAlarmSubType);
  GetINT32(event, "AlarmLevel", report.dwAlarmLevel);
  GetINT64(event, "TimeStamp", report.tTimeStamp);
  GetINT32(event, "AlarmSeq", report.dwAlarmSeq);
  GetINT32(event, "AlarmSrcID", report.dwSrcType);
  GetString(event, "AlarmSrcName", report.szSrcName, sizeof report.szSrcName);
}

void readResInfo(const cJSON *item, tagTALVEXResInfo &entry) {
  GetINT32(item, "ResType", entry.dwResType);
  GetINT32(item, "ResID", entry.dwResID);
  GetINT32(item, "FirstSubResID", entry.dwFirstSubResID);
  GetINT32(item, "SecondSubResID", entry.dwSecondSubResID);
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
    readResInfo(item, entry);
  }
  if (j < count) {
    SDK_LOG_AS(4, "parseZEZEEventMsg",
               "ParseZEZEEventMsg, Event ArrayItem is NULL, Buf : event notification of %zu bytes",
               notificationLength(text));
    delete[] more;
    return kBadMessage;
  }
  report.pstMoreResInfo = more;
  GetINT32(root, "Action", report.dwAction);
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
  if (reference != nullptr) GetString(root, "Reference", reference, kZezeReferenceSize);

  if (const cJSON *alarm = cJSON_GetObjectItem(root, "AlarmInfo")) {
    readAlarmInfo(alarm, *report);
    return kOk;
  }
  if (const cJSON *list = cJSON_GetObjectItem(root, "ResInfos")) {
    return readResInfos(list, root, text, *report);
  }
  if (const cJSON *event = cJSON_GetObjectItem(root, "AlarmPointEvent")) {
    readAccessEvent(event, kAlarmTypeAlarmPoint, *report);
    return kOk;
  }
  if (const cJSON *event = cJSON_GetObjectItem(root, "DoorEvent")) {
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
  GetUINT32(object, "Size", file->Size);
  GetUINT32(object, "Type", file->Type);
  GetUINT32(object, "LastChange", file->LastChange);
  GetString(object, "Name", file->Name, sizeof file->Name);
  GetString(object, "URL", file->URL, sizeof file->URL);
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

}  // namespace ns_RirIRE
