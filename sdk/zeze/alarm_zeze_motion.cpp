// The alarm family's capability readers and motion-detection settings:
// area type, grid area, rectangle areas and alarm interval.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/alarm_zeze_json.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_grid.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using alarm_zeze::boundedEntries;
using alarm_zeze::holdsNumber;
using alarm_zeze::readU32Array;

namespace {

constexpr size_t kTypeCapacity = 64;
constexpr size_t kGridTextSize = 256;

using MotionCap = TALVEX_MOTION_DETECTION_CAP_S;
constexpr ZezeField kMotionCapFields[] = {
    ZEZE_FIELD(MotionCap, bIsSupportCfg, "IsSupportCfg", Flag),
    ZEZE_FIELD(MotionCap, udwRectangleAreaNum, "RectangleAreaNum", UInt32),
    ZEZE_FIELD(MotionCap, udwBlockWidth, "BlockWidth", UInt32),
    ZEZE_FIELD(MotionCap, udwBlockHeight, "BlockHeight", UInt32),
};
constexpr ZezeTable kMotionCap{kMotionCapFields, sizeof(MotionCap)};

using TamperCap = TALVEX_TAMPER_DETECTION_CAP_S;
constexpr ZezeField kTamperCapFields[] = {
    ZEZE_FIELD(TamperCap, bIsSupportCfg, "IsSupportCfg", Flag),
    ZEZE_FIELD(TamperCap, udwTamperRectangleAreaNum, "TamperRectangleAreaNum", UInt32),
};
constexpr ZezeTable kTamperCap{kTamperCapFields, sizeof(TamperCap)};

using HumanCap = TALVEX_HUMAN_SHAPE_DETECTION_CAP_S;
constexpr ZezeField kHumanCapFields[] = {
    ZEZE_FIELD(HumanCap, bSupportCfg, "SupportCfg", Flag),
    ZEZE_FIELD(HumanCap, udwRectangleAreaNum, "RectangleAreaNum", UInt32),
};
constexpr ZezeTable kHumanCap{kHumanCapFields, sizeof(HumanCap)};

using AudioCap = TALVEX_AUDIO_DETECTION_CAP_S;
constexpr ZezeField kAudioCapFields[] = {ZEZE_FIELD(AudioCap, bSupportCfg, "SupportCfg", Flag)};
constexpr ZezeTable kAudioCap{kAudioCapFields, sizeof(AudioCap)};

using FireCap = TALVEX_FIRE_DETECTION_CAP_S;
constexpr ZezeField kFireCapFields[] = {ZEZE_FIELD(FireCap, bIsSupportCfg, "IsSupportCfg", Flag)};
constexpr ZezeTable kFireCap{kFireCapFields, sizeof(FireCap)};

using ChnCap = TALVEX_CHN_ALARM_CAP_INFO_S;
constexpr ZezeField kChnCapFields[] = {
    ZEZE_OBJECT(ChnCap, stMotionDetection, "MotionDetection", kMotionCap),
    ZEZE_OBJECT(ChnCap, stTamperDetection, "TamperDetection", kTamperCap),
    ZEZE_OBJECT(ChnCap, stHumanShapeDetection, "HumanShapeDetection", kHumanCap),
    ZEZE_OBJECT(ChnCap, stAudioDetection, "AudioDetection", kAudioCap),
    ZEZE_OBJECT(ChnCap, stFireDetection, "ConflagrationDetection", kFireCap),
};
constexpr ZezeTable kChnCap{kChnCapFields, sizeof(ChnCap)};

using AreaType = TALVEX_MOTION_DETECTION_AREA_TYPE_S;
constexpr ZezeField kAreaTypeFields[] = {ZEZE_FIELD(AreaType, udwType, "Type", UInt32)};
constexpr ZezeTable kAreaType{kAreaTypeFields, sizeof(AreaType)};

using Interval = TALVEX_MOTION_INTERVAL_INFO_S;
constexpr ZezeField kIntervalFields[] = {
    ZEZE_FIELD(Interval, udwSuppressTime, "SuppressTime", UInt32),
    ZEZE_FIELD(Interval, udwClearTime, "ClearTime", UInt32),
};
constexpr ZezeTable kInterval{kIntervalFields, sizeof(Interval)};

using Rect = TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_S;
constexpr ZezeField kRectFields[] = {
    ZEZE_FIELD(Rect, udwID, "ID", UInt32),
    ZEZE_FIELD(Rect, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rect, udwSensitivity, "Sensitivity", UInt32),
    ZEZE_FIELD(Rect, udwDuration, "Duration", UInt32),
    ZEZE_FIELD(Rect, udwTargetSize, "TargetSize", UInt32),
};
constexpr ZezeTable kRect{kRectFields, sizeof(Rect)};
constexpr ZezeField kTopLeftFields[] = {
    ZEZE_FIELD(Rect, udwTopLeftX, "X", UInt32),
    ZEZE_FIELD(Rect, udwTopLeftY, "Y", UInt32),
};
constexpr ZezeTable kTopLeft{kTopLeftFields, sizeof(Rect)};
constexpr ZezeField kBottomRightFields[] = {
    ZEZE_FIELD(Rect, udwBottomRightX, "X", UInt32),
    ZEZE_FIELD(Rect, udwBottomRightY, "Y", UInt32),
};
constexpr ZezeTable kBottomRight{kBottomRightFields, sizeof(Rect)};
constexpr ZezeField kCornersFields[] = {
    ZEZE_INLINE(Rect, "TopLeft", kTopLeft),
    ZEZE_INLINE(Rect, "BottomRight", kBottomRight),
};
constexpr ZezeTable kCorners{kCornersFields, sizeof(Rect)};
// An area as the device is sent it: its corners under "Area".
constexpr ZezeField kRectSentFields[] = {
    ZEZE_FIELD(Rect, udwID, "ID", UInt32),
    ZEZE_FIELD(Rect, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rect, udwSensitivity, "Sensitivity", UInt32),
    ZEZE_FIELD(Rect, udwDuration, "Duration", UInt32),
    ZEZE_FIELD(Rect, udwTargetSize, "TargetSize", UInt32),
    ZEZE_INLINE(Rect, "Area", kCorners),
};
constexpr ZezeTable kRectSent{kRectSentFields, sizeof(Rect)};

using Grid = TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S;
constexpr ZezeField kGridFields[] = {
    ZEZE_FIELD(Grid, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Grid, udwSensitivity, "Sensitivity", UInt32),
};
constexpr ZezeTable kGrid{kGridFields, sizeof(Grid)};

// The grid's cells as the device's text.
struct GridText {
  char text[kGridTextSize];
};
constexpr ZezeField kGridTextFields[] = {ZEZE_FIELD(GridText, text, "Grid", Text)};
constexpr ZezeTable kGridText{kGridTextFields, sizeof(GridText)};

// A reply's or a body's "Num".
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

using ExcpCap = tagTALVEXXWExcpAlarmCapInfo;
constexpr ZezeField kExcpCapFields[] = {ZEZE_FIELD(ExcpCap, udwID, "ID", UInt32)};
constexpr ZezeTable kExcpCap{kExcpCapFields, sizeof(ExcpCap)};

// A stated count and its list: the count becomes the number of entries
// stored, also when the list is missing (then none). Both missing: the
// fields stay as they were.
void readCountedList(const cJSON *obj, const char *countName, const char *listName, int32_t &count,
                     uint32_t *list, size_t capacity) {
  const bool stated = holdsNumber(obj, countName);
  const ZezeField countField[] = {{countName, ZezeKind::Int32, 0, sizeof count}};
  zezeReadFields(obj, ZezeTable{countField, sizeof count}, &count);
  const cJSON *array = zezeMember(obj, listName);
  if (!cJSON_IsArray(array)) {
    if (stated) count = 0;
    return;
  }
  const size_t n = boundedEntries(count, array, capacity);
  count = static_cast<int32_t>(readU32Array(array, n, list));
}

std::string channelPath(const char *fmt, int32_t channel) { return formatText(fmt, channel); }

template <class R>
int readTable(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
              R *record) {
  if (record == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, table, *record);
  return kZezeOk;
}

template <class R>
int writeTable(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
               const R *record) {
  if (record == nullptr) return kZezeInvalidParam;
  return zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(zezeWrite(table, *record), true)});
}

constexpr const char *kAreaTypePath = "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/AreaType";
constexpr const char *kGridPath = "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/Areas/Grid";
constexpr const char *kRectPath = "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/Areas/Rectangle";
constexpr const char *kIntervalPath = "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/Interval";

}  // namespace

int32_t CAlarmZEZE::getExceptionAlarmCap(TALVEX_EXCP_ALARM_CAP_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Alarm/Exceptions/Capabilities"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *types = zezeMember(reply.data, "SupportType");
  if (!cJSON_IsArray(types)) SDK_LOG(4, "pJsSupportType is NULL");
  pstInfo->udwNum =
      static_cast<uint32_t>(readU32Array(types, kTypeCapacity, pstInfo->audwSupportType));
  return kZezeOk;
}

int32_t CAlarmZEZE::getXWExcpAlarmCapList(std::list<tagTALVEXXWExcpAlarmCapInfo> &lstCapInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Device/Alarm/Exceptions/Capabilities"}, reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const cJSON *list = zezeMember(reply.data, "CapabilitiesList");
  const size_t n = boundedEntries(count.num, list, kZezeListCap);
  size_t i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWExcpAlarmCapInfo info{};
    zezeRead(e, kExcpCap, info);
    const cJSON *caps = zezeMember(e, "ExceptionCapabilities");
    if (!cJSON_IsArray(caps)) SDK_LOG(4, "pJsSupportType is NULL");
    info.udwNum = static_cast<uint32_t>(readU32Array(caps, kTypeCapacity, info.audwExcpCap));
    lstCapInfo.push_back(info);
  }
  return kZezeOk;
}

int32_t CAlarmZEZE::getChannelsAlarmCap(int32_t dwChannel, TALVEX_CHN_ALARM_CAP_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          channelPath("/ZEZE/V1.0/Channels/%d/Alarm/Capabilities", dwChannel)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChnCap, *pstInfo);
  const cJSON *temp = zezeMember(reply.data, "TemperatureDetection");
  if (cJSON_IsObject(temp)) {
    TALVEX_TEMPERATURE_DETECTION_CAP_S &t = pstInfo->stTemperatureDetection;
    readCountedList(temp, "SupportTypeNum", "TypeList", t.dwSupportTypeNum, t.audwTypeList,
                    kTypeCapacity);
    readCountedList(temp, "SupportUnitNum", "UnitList", t.dwSupportUnitNum, t.audwUnitList,
                    kTypeCapacity);
  }
  return kZezeOk;
}

int32_t CAlarmZEZE::getMotionDedectionAreaType(int32_t dwChannel,
                                               TALVEX_MOTION_DETECTION_AREA_TYPE_S *pstInfo) {
  return readTable(*this, __func__, channelPath(kAreaTypePath, dwChannel), kAreaType, pstInfo);
}

int32_t CAlarmZEZE::setMotionDedectionAreaType(int32_t dwChannel,
                                               TALVEX_MOTION_DETECTION_AREA_TYPE_S *pstInfo) {
  return writeTable(*this, __func__, channelPath(kAreaTypePath, dwChannel), kAreaType, pstInfo);
}

int32_t CAlarmZEZE::getMotionDedectionAreaGridInfo(
    int32_t dwChannel, TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, channelPath(kGridPath, dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kGrid, *pstInfo);
  GridText grid{};
  zezeRead(reply.data, kGridText, grid);
  const cJSON *text = zezeMember(reply.data, "Grid");
  const bool found = cJSON_IsString(text) && text->valuestring != nullptr;
  zezeGridFromText(found ? grid.text : nullptr, pstInfo->awGrid);
  return kZezeOk;
}

int32_t CAlarmZEZE::setMotionDedectionAreaGridInfo(
    int32_t dwChannel, TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kGrid, *pstInfo);
  alarm_zeze::addText(body, "Grid", zezeGridToText(pstInfo->awGrid));
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, channelPath(kGridPath, dwChannel), zezePrint(body, true)});
}

int32_t CAlarmZEZE::getMotionDedectionAreaRectInfoList(
    int32_t dwChannel, TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, channelPath(kRectPath, dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "RectangleAreas Num is 0");
    return kZezeNothingFound;
  }
  const cJSON *areas = zezeMember(reply.data, "RectangleAreas");
  if (!cJSON_IsArray(areas)) {
    SDK_LOG(4, "RectangleAreas is NULL");
    return kZezeJsonError;
  }
  const size_t n = boundedEntries(num, areas, std::size(pstInfo->astRectArea));
  // The count always names the areas read whole: an area cut short by a
  // missing corner is not one of them.
  pstInfo->udwNum = 0;
  const cJSON *e = areas->child;
  for (size_t i = 0; i < n && e != nullptr; ++i, e = e->next) {
    Rect &r = pstInfo->astRectArea[i];
    zezeRead(e, kRect, r);
    const cJSON *area = zezeMember(e, "Area");
    const cJSON *topLeft = zezeMember(area, "TopLeft");
    const cJSON *bottomRight = zezeMember(area, "BottomRight");
    const char *missing = area == nullptr          ? "pJsArea is NULL"
                          : topLeft == nullptr     ? "pJsAreaTopLeft is NULL"
                          : bottomRight == nullptr ? "pJsAreaBottomRight is NULL"
                                                   : nullptr;
    if (missing != nullptr) {
      SDK_LOG(4, "%s", missing);
      return kZezeJsonError;
    }
    zezeRead(topLeft, kTopLeft, r);
    zezeRead(bottomRight, kBottomRight, r);
    pstInfo->udwNum = static_cast<uint32_t>(i + 1);
  }
  return kZezeOk;
}

int32_t CAlarmZEZE::setMotionDedectionAreaRectInfoList(
    int32_t dwChannel, TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const uint32_t n =
      std::min<uint32_t>(pstInfo->udwNum, static_cast<uint32_t>(std::size(pstInfo->astRectArea)));
  cJSON *body = zezeWrite(kCount, Count{n});
  zezeAttach(body, "RectangleAreas", zezeWriteArray(kRectSent, pstInfo->astRectArea, n));
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, channelPath(kRectPath, dwChannel), zezePrint(body, true)});
}

int32_t CAlarmZEZE::getMotionIntervalInfo(int32_t dwChannel,
                                          TALVEX_MOTION_INTERVAL_INFO_S *pstInfo) {
  return readTable(*this, __func__, channelPath(kIntervalPath, dwChannel), kInterval, pstInfo);
}

int32_t CAlarmZEZE::setMotionIntervalInfo(int32_t dwChannel,
                                          TALVEX_MOTION_INTERVAL_INFO_S *pstInfo) {
  return writeTable(*this, __func__, channelPath(kIntervalPath, dwChannel), kInterval, pstInfo);
}

std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeMotion() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kMotionCap", &kMotionCap},
      {"kTamperCap", &kTamperCap},
      {"kHumanCap", &kHumanCap},
      {"kAudioCap", &kAudioCap},
      {"kFireCap", &kFireCap},
      {"kChnCap", &kChnCap},
      {"kAreaType", &kAreaType},
      {"kInterval", &kInterval},
      {"kRect", &kRect},
      {"kTopLeft", &kTopLeft},
      {"kBottomRight", &kBottomRight},
      {"kCorners", &kCorners},
      {"kRectSent", &kRectSent},
      {"kGrid", &kGrid},
      {"kGridText", &kGridText},
      {"kCount", &kCount},
      {"kExcpCap", &kExcpCap},
  };
  return kAll;
}

}  // namespace ns_RirIRE
