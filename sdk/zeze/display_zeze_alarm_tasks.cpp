// A wall's alarm tasks (the windows, their sources and the text a wall shows
// for an alarm) and the monitor linkage of a wall.
#include <algorithm>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";
constexpr uint32_t kWindowsSent = 128;

using Basic = tagstTALVEXAlarmTaskBasicInfo;
constexpr ZezeField kBasicFields[] = {
    ZEZE_FIELD(Basic, udwTaskID, "TaskID", UInt32),
    ZEZE_FIELD(Basic, udwTVWallID, "TVWallID", UInt32),
    ZEZE_FIELD(Basic, szName, "Name", Text),
    ZEZE_FIELD(Basic, szDescribe, "Describe", Text),
};
constexpr ZezeTable kBasicTable{kBasicFields, sizeof(Basic)};

using Point = tagTALVEXXWPoint;
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(Point, udwX, "X", UInt32),
    ZEZE_FIELD(Point, udwY, "Y", UInt32),
};
constexpr ZezeTable kPointTable{kPointFields, sizeof(Point)};

using Area = tagstTALVEXAlarmWindowArea;
constexpr ZezeField kAreaFields[] = {
    ZEZE_OBJECT(Area, stTopLeft, "TopLeft", kPointTable),
    ZEZE_OBJECT(Area, stBottomRight, "BottomRight", kPointTable),
};
constexpr ZezeTable kAreaTable{kAreaFields, sizeof(Area)};

using Source = tagstTALVEXAlarmVideoInSourceInfo;
constexpr ZezeField kSourceFields[] = {
    ZEZE_FIELD(Source, udwPaneID, "PaneID", UInt32),
    ZEZE_FIELD(Source, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(Source, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(Source, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Source, udwPresetID, "PresetID", UInt32),
};
constexpr ZezeTable kSourceTable{kSourceFields, sizeof(Source)};

using Window = tagstTALVEXAlarmWindowInfo;
constexpr ZezeField kWindowFields[] = {
    ZEZE_FIELD(Window, udwID, "ID", UInt32),
    ZEZE_FIELD(Window, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Window, udwDecodeChlID, "DecodeChlID", UInt32),
    ZEZE_FIELD(Window, udwSplitScreenMod, "SplitScreenMod", UInt32),
    ZEZE_FIELD(Window, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(Window, udwLayer, "Layer", UInt32),
    ZEZE_OBJECT(Window, stArea, "Area", kAreaTable),
};
constexpr ZezeTable kWindowTable{kWindowFields, sizeof(Window)};

using Content = tagstTALVEXAlarmContentInfo;
constexpr ZezeField kContentFields[] = {
    ZEZE_FIELD(Content, szContent, "Content", Text),
    ZEZE_FIELD(Content, udwFontType, "FontType", UInt32),
    ZEZE_FIELD(Content, udwFontSize, "FontSize", UInt32),
    ZEZE_FIELD(Content, udwColor, "Color", UInt32),
    ZEZE_FIELD(Content, udwPosition, "Position", UInt32),
};
constexpr ZezeTable kContentTable{kContentFields, sizeof(Content)};

using Link = tagTALVEXXWMonitorLinkCfg;
constexpr ZezeField kLinkFields[] = {
    ZEZE_FIELD(Link, udwTVWallID, "TVWallID", UInt32),
    ZEZE_FIELD(Link, szTVWallCode, "TVWallCode", Text),
    ZEZE_FIELD(Link, udwControlType, "ControlType", UInt32),
    ZEZE_FIELD(Link, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(Link, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(Link, szIPv6Address, "IPv6Address", Text),
    ZEZE_FIELD(Link, szDomainName, "DomainName", Text),
    ZEZE_FIELD(Link, udwPort, "Port", UInt32),
    ZEZE_FIELD(Link, udwSerialID, "SerialID", UInt32),
    ZEZE_FIELD(Link, udwSerialProtocal, "SerialProtocal", UInt32),
};
constexpr ZezeTable kLinkTable{kLinkFields, sizeof(Link)};

// The counts beside the arrays of a task and of its windows.
constexpr ZezeField kTaskNumFields[] = {
    ZEZE_FIELD(tagstTALVEXAlarmTaskInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kTaskNumTable{kTaskNumFields, sizeof(tagstTALVEXAlarmTaskInfo)};
constexpr ZezeField kWindowNumFields[] = {ZEZE_FIELD(Window, udwNum, "Num", UInt32)};
constexpr ZezeTable kWindowNumTable{kWindowNumFields, sizeof(Window)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCountTable{kCountFields, sizeof(Count)};

// A delete's IDs and its results.
struct IDCount {
  int32_t num;
};
constexpr ZezeField kIDCountFields[] = {ZEZE_FIELD(IDCount, num, "Num", Int32)};
constexpr ZezeTable kIDCountTable{kIDCountFields, sizeof(IDCount)};
constexpr ZezeField kIDResultFields[] = {
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kIDResultTable{kIDResultFields, sizeof(tagTALVEXIDResultInfo)};

std::string taskBody(const tagstTALVEXAlarmTaskInfo &task) {
  cJSON *body = zezeWrite(kBasicTable, task.stBasicInfo);
  zezeWriteFields(body, kTaskNumTable, &task);
  const uint32_t n =
      task.pstAlarmWindowInfoList != nullptr ? std::min(task.udwNum, kWindowsSent) : 0;
  cJSON *windows = zezeWriteArray(kWindowTable, task.pstAlarmWindowInfoList, n);
  uint32_t i = 0;
  for (cJSON *item = windows->child; item != nullptr; item = item->next, ++i) {
    const tagstTALVEXAlarmWindowInfo &w = task.pstAlarmWindowInfoList[i];
    zezeWriteFields(item, kWindowNumTable, &w);
    zezeAttach(item, "AlarmVideoInSourceInfoList",
               zezeWriteArray(kSourceTable, w.pstAlarmVideoInSourceInfoList,
                              w.pstAlarmVideoInSourceInfoList != nullptr ? w.udwNum : 0));
  }
  zezeAttach(body, "AlarmWindowInfoList", windows);
  zezeAttach(body, "AlarmContentInfo", zezeWrite(kContentTable, task.stAlarmContentInfo));
  return zezePrint(body);
}

// A task whose windows or sources the caller counts but does not pass
// cannot be sent.
bool missingEntries(const tagstTALVEXAlarmTaskInfo &task) {
  if (task.udwNum == 0) return false;
  if (task.pstAlarmWindowInfoList == nullptr) return true;
  const uint32_t n = std::min(task.udwNum, kWindowsSent);
  for (uint32_t i = 0; i < n; ++i) {
    const tagstTALVEXAlarmWindowInfo &w = task.pstAlarmWindowInfoList[i];
    if (w.udwNum != 0 && w.pstAlarmVideoInSourceInfoList == nullptr) return true;
  }
  return false;
}

int linkPath(const char *name, const tagTALVEXXWMonitorLinkCfg &cfg, uint32_t id,
             std::string &path) {
  std::string wall;
  const int rc = xwWallSegment(cfg.szTVWallCode, id, wall);
  if (rc != kZezeOk) {
    SDK_LOG_AS(4, name, "Invalid param, TV wall code refused");
    return rc;
  }
  path = std::string(kWalls) + "/" + wall + "/Monitor/LinkConfig";
  return kZezeOk;
}

}  // namespace

int32_t CDisplayZEZE::getAlarmTaskList(uint32_t udwTVWallID,
                                       tagstTALVEXAlarmTaskBasicInfoList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("%s/%u/AlarmTasks", kWalls, udwTVWallID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  Count num{0};
  zezeRead(reply.data, kCountTable, num);
  const cJSON *array = zezeMember(reply.data, "AlarmTaskInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "GetAlarmTaskList, Alarm Tasks Data is NULL");
    return kZezeJsonError;
  }
  if (arrayLength(array) == 0) {
    SDK_LOG(4, "GetAlarmTaskList, Get alarm tasks empty list, ");
    return kZezeNoResult;
  }
  const uint32_t n = std::min(num.num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    tagstTALVEXAlarmTaskBasicInfo task{};
    zezeRead(e, kBasicTable, task);
    pstList->lstAlarmTaskBasicInfo.push_back(task);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getAlarmTaskDetailInfo(uint32_t udwTVWallID, uint32_t udwTaskID,
                                             tagstTALVEXAlarmTaskInfo *pstTask) {
  if (pstTask == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("%s/%u/AlarmTasks/%u", kWalls, udwTVWallID, udwTaskID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXAlarmTaskInfo &task = *pstTask;
  zezeRead(reply.data, kBasicTable, task.stBasicInfo);
  // The counts on entry are the room of the caller's arrays: the device's
  // windows and sources are read into that room and no further.
  const uint32_t windowRoom = task.pstAlarmWindowInfoList != nullptr ? task.udwNum : 0;
  zezeRead(reply.data, kTaskNumTable, task);
  const cJSON *windows = zezeMember(reply.data, "AlarmWindowInfoList");
  if (cJSON_IsArray(windows)) {
    const uint32_t n = boundedCount(task.udwNum, arrayLength(windows), windowRoom);
    uint32_t i = 0;
    for (const cJSON *e = windows->child; e != nullptr && i < n; e = e->next, ++i) {
      tagstTALVEXAlarmWindowInfo &w = task.pstAlarmWindowInfoList[i];
      zezeRead(e, kWindowTable, w);
      const uint32_t sourceRoom = w.pstAlarmVideoInSourceInfoList != nullptr ? w.udwNum : 0;
      zezeRead(e, kWindowNumTable, w);
      const cJSON *sources = zezeMember(e, "AlarmVideoInSourceInfoList");
      if (!cJSON_IsArray(sources)) continue;
      const uint32_t m = boundedCount(w.udwNum, arrayLength(sources), sourceRoom);
      uint32_t j = 0;
      for (const cJSON *s = sources->child; s != nullptr && j < m; s = s->next, ++j) {
        zezeRead(s, kSourceTable, w.pstAlarmVideoInSourceInfoList[j]);
      }
      w.udwNum = j;
    }
  }
  const cJSON *content = zezeMember(reply.data, "AlarmContentInfo");
  if (cJSON_IsObject(content)) zezeRead(content, kContentTable, task.stAlarmContentInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::addAlarmTask(tagstTALVEXAlarmTaskInfo *pstTask, uint32_t *pudwTaskID) {
  if (pstTask == nullptr || pudwTaskID == nullptr) return kZezeInvalidParam;
  if (missingEntries(*pstTask)) {
    SDK_LOG(4, "Invalid param, alarm window or source list is NULL");
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post,
                          formatText("%s/%u/AlarmTasks", kWalls, pstTask->stBasicInfo.udwTVWallID),
                          taskBody(*pstTask), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadCreatedID(reply, *pudwTaskID);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyAlarmTask(tagstTALVEXAlarmTaskInfo *pstTask) {
  if (pstTask == nullptr) return kZezeInvalidParam;
  if (missingEntries(*pstTask)) {
    SDK_LOG(4, "Invalid param, alarm window or source list is NULL");
    return kZezeInvalidParam;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("%s/%u/AlarmTasks/%u", kWalls, pstTask->stBasicInfo.udwTVWallID,
                                    pstTask->stBasicInfo.udwTaskID),
                         taskBody(*pstTask), kZezePathShort});
}

int32_t CDisplayZEZE::deleteAlarmTask(tagTALVEXIDResultList *pstIDResultList) {
  if (pstIDResultList == nullptr || pstIDResultList->dwNum < 0 ||
      (pstIDResultList->dwNum > 0 && pstIDResultList->pstResultList == nullptr)) {
    return kZezeInvalidParam;
  }
  tagTALVEXIDResultList &list = *pstIDResultList;
  // Without a list there is nothing to name: the request goes out bare.
  std::string text;
  if (list.pstResultList != nullptr) {
    std::vector<int32_t> ids(static_cast<size_t>(list.dwNum));
    for (int32_t i = 0; i < list.dwNum; ++i) ids[i] = list.pstResultList[i].dwID;
    cJSON *body = zezeWrite(kIDCountTable, IDCount{list.dwNum});
    zezeAttach(body, "IDList", zezeWriteNumbers(ids.data(), static_cast<uint32_t>(list.dwNum)));
    text = zezePrint(body);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, std::string(kWalls) + "/AlarmTasks", text, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "deleteAlarmTask, Result Data is NULL");
    return kZezeJsonError;
  }
  zezeReadArray(results, kIDResultTable, list.pstResultList,
                std::min(static_cast<uint32_t>(list.dwNum), arrayLength(results)));
  return kZezeOk;
}

int32_t CDisplayZEZE::getMonitorLinkConfig(uint32_t udwTVWallID,
                                           tagTALVEXXWMonitorLinkCfg *pstMonitorLinkCfg) {
  if (pstMonitorLinkCfg == nullptr) return kZezeInvalidParam;
  std::string path;
  int rc = linkPath(__func__, *pstMonitorLinkCfg, udwTVWallID, path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLinkTable, *pstMonitorLinkCfg);
  return kZezeOk;
}

int32_t CDisplayZEZE::setMonitorLinkConfig(uint32_t udwTVWallID,
                                           tagTALVEXXWMonitorLinkCfg *pstMonitorLinkCfg) {
  if (pstMonitorLinkCfg == nullptr) return kZezeInvalidParam;
  std::string path;
  const int rc = linkPath(__func__, *pstMonitorLinkCfg, udwTVWallID, path);
  if (rc != kZezeOk) return rc;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, path, zezePrint(zezeWrite(kLinkTable, *pstMonitorLinkCfg))});
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeAlarmTasks() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kBasicTable", &kBasicTable},         {"kPointTable", &kPointTable},
      {"kAreaTable", &kAreaTable},           {"kSourceTable", &kSourceTable},
      {"kWindowTable", &kWindowTable},       {"kContentTable", &kContentTable},
      {"kLinkTable", &kLinkTable},           {"kTaskNumTable", &kTaskNumTable},
      {"kWindowNumTable", &kWindowNumTable}, {"kCountTable", &kCountTable},
      {"kIDCountTable", &kIDCountTable},     {"kIDResultTable", &kIDResultTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
