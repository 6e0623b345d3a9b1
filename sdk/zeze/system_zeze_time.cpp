// The system family's clock: system time, synchronisation mode, NTP server
// list and daylight saving, each device-wide and (for the V30 forms) per
// channel of a recorder, channel 255 standing for the device itself.
#include <cstring>
#include <ctime>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kTimePath = "/ZEZE/V1.0/System/Time";
constexpr const char *kSyncModePath = "/ZEZE/V1.0/System/Time/SyncMode";
constexpr const char *kNTPPath = "/ZEZE/V1.0/System/Time/NTP";
constexpr const char *kDSTPath = "/ZEZE/V1.0/System/Time/DST";
constexpr uint32_t kDeviceItself = 255;

struct TimeZoneSlot {
  int32_t code;
  const char *name;
};

// Slots 34 to 39 hold no zone.
constexpr TimeZoneSlot kTimeZones[40] = {
    {0, "GMT-12:00"},  {1, "GMT-11:00"},  {2, "GMT-10:00"},  {3, "GMT-09:00"},  {4, "GMT-08:00"},
    {5, "GMT-07:00"},  {6, "GMT-06:00"},  {7, "GMT-05:00"},  {8, "GMT-04:30"},  {9, "GMT-04:00"},
    {10, "GMT-03:30"}, {11, "GMT-03:00"}, {12, "GMT-02:00"}, {13, "GMT-01:00"}, {14, "GMT-00:00"},
    {15, "GMT+01:00"}, {16, "GMT+02:00"}, {17, "GMT+03:00"}, {18, "GMT+03:30"}, {19, "GMT+04:00"},
    {20, "GMT+04:30"}, {21, "GMT+05:00"}, {22, "GMT+05:30"}, {23, "GMT+05:45"}, {24, "GMT+06:00"},
    {25, "GMT+06:30"}, {26, "GMT+07:00"}, {27, "GMT+08:00"}, {28, "GMT+09:00"}, {29, "GMT+09:30"},
    {30, "GMT+10:00"}, {31, "GMT+11:00"}, {32, "GMT+12:00"}, {33, "GMT+13:00"}, {0, nullptr},
    {0, nullptr},      {0, nullptr},      {0, nullptr},      {0, nullptr},      {0, nullptr},
};

// The device-wide path, or its form under "/ZEZE/V1.0/Channels/<n>" for a
// channel of a recorder.
std::string channelPath(uint32_t udwChannel, const char *devicePath) {
  if (udwChannel == kDeviceItself) return devicePath;
  return formatText("/ZEZE/V1.0/Channels/%u%s", udwChannel, devicePath + std::strlen("/ZEZE/V1.0"));
}

constexpr ZezeField kFormatFields[] = {
    ZEZE_FIELD(tagTALVEXSystemTimeInfo, udwDateFormat, "DateFormat", UInt32),
    ZEZE_FIELD(tagTALVEXSystemTimeInfo, udwHourFormat, "HourFormat", UInt32),
};
constexpr ZezeTable kFormats{kFormatFields, sizeof(tagTALVEXSystemTimeInfo)};

constexpr ZezeField kSyncModeFields[] = {
    ZEZE_FIELD(tagTALVEXTimeSyncModeInfo, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kSyncMode{kSyncModeFields, sizeof(tagTALVEXTimeSyncModeInfo)};

constexpr ZezeField kNTPServerFields[] = {
    ZEZE_FIELD(tagTALVEXNTPServerInfo, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(tagTALVEXNTPServerInfo, llAddressType, "AddressType", Int64),
    ZEZE_FIELD(tagTALVEXNTPServerInfo, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(tagTALVEXNTPServerInfo, szDomainName, "DomainName", Text),
    ZEZE_FIELD(tagTALVEXNTPServerInfo, llPort, "Port", Int64),
    ZEZE_FIELD(tagTALVEXNTPServerInfo, llSynchronizeInterval, "SynchronizeInterval", Int64),
};
constexpr ZezeTable kNTPServer{kNTPServerFields, sizeof(tagTALVEXNTPServerInfo)};

constexpr ZezeField kDSTRuleFields[] = {
    ZEZE_FIELD(tagTALVEXSystemTimeDST, dwMonth, "Month", Int32),
    ZEZE_FIELD(tagTALVEXSystemTimeDST, dwWeekNum, "WeekNum", Int32),
    ZEZE_FIELD(tagTALVEXSystemTimeDST, dwWeekDay, "WeekDay", Int32),
    ZEZE_FIELD(tagTALVEXSystemTimeDST, dwHour, "Hour", Int32),
};
constexpr ZezeTable kDSTRule{kDSTRuleFields, sizeof(tagTALVEXSystemTimeDST)};

// The body's order; "BeginTime" and "EndTime" are read apart (each must be
// there, and Sunday is mapped).
constexpr ZezeField kDSTFields[] = {
    ZEZE_FIELD(tagTALVEXDSTCfgInfo, bEnabled, "Enabled", Flag),
    ZEZE_OBJECT(tagTALVEXDSTCfgInfo, stDSTBeginTime, "BeginTime", kDSTRule),
    ZEZE_OBJECT(tagTALVEXDSTCfgInfo, stDSTEndTime, "EndTime", kDSTRule),
    ZEZE_FIELD(tagTALVEXDSTCfgInfo, dwDSTBias, "DSTBias", Int32),
};
constexpr ZezeTable kDST{kDSTFields, sizeof(tagTALVEXDSTCfgInfo)};
constexpr ZezeField kDSTEnabledField[] = {kDSTFields[0]};
constexpr ZezeTable kDSTEnabled{kDSTEnabledField, sizeof(tagTALVEXDSTCfgInfo)};
constexpr ZezeField kDSTBiasField[] = {kDSTFields[3]};
constexpr ZezeTable kDSTBias{kDSTBiasField, sizeof(tagTALVEXDSTCfgInfo)};

// The zone's name: every name of the table is shorter than the field, so a
// longer text, cut to it, still matches none.
struct ZoneName {
  char text[16];
};
constexpr ZezeField kZoneNameFields[] = {ZEZE_FIELD(ZoneName, text, "TimeZone", Text)};
constexpr ZezeTable kZoneName{kZoneNameFields, sizeof(ZoneName)};

struct DeviceTime {
  int64_t seconds;
};
constexpr ZezeField kDeviceTimeFields[] = {ZEZE_FIELD(DeviceTime, seconds, "DeviceTime", Int64)};
constexpr ZezeTable kDeviceTime{kDeviceTimeFields, sizeof(DeviceTime)};

// The body of a time set.
struct TimeBody {
  char zone[16];
  int64_t deviceTime;
  uint32_t dateFormat;
  uint32_t hourFormat;
};
constexpr ZezeField kTimeBodyFields[] = {
    ZEZE_FIELD(TimeBody, zone, "TimeZone", Text),
    ZEZE_FIELD(TimeBody, deviceTime, "DeviceTime", Int64),
    ZEZE_FIELD(TimeBody, dateFormat, "DateFormat", UInt32),
    ZEZE_FIELD(TimeBody, hourFormat, "HourFormat", UInt32),
};
constexpr ZezeTable kTimeBody{kTimeBodyFields, sizeof(TimeBody)};

// The count of an NTP list as it is read and sent; the servers go apart.
constexpr ZezeField kNTPCountFields[] = {
    ZEZE_FIELD(tagTALVEXNTPCfgExInfo, llNum, "Num", Int64),
};
constexpr ZezeTable kNTPCount{kNTPCountFields, sizeof(tagTALVEXNTPCfgExInfo)};

// The device numbers Sunday 7, the records 0.
constexpr int32_t kDeviceSunday = 7;

// `when` broken down in this process's zone as standard time: the inverse of
// the set's conversion, which takes the fields as standard time. In summer
// the local time runs ahead of standard time by the zone's shift, so a time
// read as local time would come back that much later than it was set.
bool standardTimeOf(time_t when, struct tm &out) {
  struct tm local = {};
  if (localtime_r(&when, &local) == nullptr) return false;
  long shift = 0;
  if (local.tm_isdst > 0) {
    struct tm asStandard = local;
    asStandard.tm_isdst = 0;
    const time_t standardInstant = mktime(&asStandard);
    if (standardInstant != static_cast<time_t>(-1))
      shift = static_cast<long>(standardInstant - when);
  }
  const time_t fields = when + local.tm_gmtoff - shift;
  return gmtime_r(&fields, &out) != nullptr;
}

TimeBody timeBodyOf(const tagTALVEXSystemTimeInfo &info) {
  TimeBody body{};
  for (const TimeZoneSlot &slot : kTimeZones) {
    if (slot.name != nullptr && slot.code == info.dwTimeZone) {
      copyField(body.zone, slot.name);
      break;
    }
  }
  // The fields are the caller's standard time: the summer-time flag is 0.
  const tagTALVEXTime &t = info.stTime;
  struct tm local = {};
  local.tm_year = t.dwYear - 1900;
  local.tm_mon = t.dwMonth - 1;
  local.tm_mday = t.dwDay;
  local.tm_hour = t.dwHour;
  local.tm_min = t.dwMinute;
  local.tm_sec = t.dwSecond;
  local.tm_isdst = 0;
  body.deviceTime = static_cast<int64_t>(mktime(&local));
  body.dateFormat = info.udwDateFormat;
  body.hourFormat = info.udwHourFormat;
  return body;
}

// The servers the record counts, at most what it holds.
void writeNTPServers(cJSON *body, const tagTALVEXNTPCfgExInfo &info) {
  int64_t m = info.llNum < 0 ? 0 : info.llNum;
  if (m > TALVEX_MAX_NTP_SERVERS) m = TALVEX_MAX_NTP_SERVERS;
  zezeAttach(body, "NTPServerInfos",
             zezeWriteArray(kNTPServer, info.astNTPServerInfos, static_cast<uint32_t>(m)));
}

}  // namespace

// ---- system time ------------------------------------------------------------------

int32_t CSystemZEZE::parseSystemTimeCfg(const cJSON *pJsData,
                                        tagTALVEXSystemTimeInfo *pstSystemTimeInfo) {
  if (pJsData == nullptr) {
    SDK_LOG(4, "Invalid param, pJsData : %p", static_cast<const void *>(pJsData));
    return kZezeInvalidParam;
  }
  if (pstSystemTimeInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstSystemTimeInfo : %p", static_cast<void *>(pstSystemTimeInfo));
    return kZezeInvalidParam;
  }
  ZoneName zone{};
  zezeRead(pJsData, kZoneName, zone);
  for (const TimeZoneSlot &slot : kTimeZones) {
    if (slot.name != nullptr && std::strcmp(zone.text, slot.name) == 0) {
      pstSystemTimeInfo->dwTimeZone = slot.code;
      break;
    }
  }
  DeviceTime seconds{};
  zezeRead(pJsData, kDeviceTime, seconds);
  struct tm local = {};
  if (standardTimeOf(static_cast<time_t>(seconds.seconds), local)) {
    tagTALVEXTime &t = pstSystemTimeInfo->stTime;
    t.dwYear = local.tm_year + 1900;
    t.dwMonth = local.tm_mon + 1;
    t.dwDay = local.tm_mday;
    t.dwHour = local.tm_hour;
    t.dwMinute = local.tm_min;
    t.dwSecond = local.tm_sec;
  }
  zezeRead(pJsData, kFormats, *pstSystemTimeInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::buildSystemTimeCfg(const tagTALVEXSystemTimeInfo *pstSystemTimeInfo,
                                        cJSON *pJsBody) {
  if (pstSystemTimeInfo == nullptr || pJsBody == nullptr) return kZezeInvalidParam;
  const TimeBody body = timeBodyOf(*pstSystemTimeInfo);
  zezeWriteFields(pJsBody, kTimeBody, &body);
  return kZezeOk;
}

int32_t CSystemZEZE::getSystemTimeCfg(tagTALVEXSystemTimeInfo *pstInfo) {
  return getTimeAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::getSystemTimeCfgV30(uint32_t udwChannel, tagTALVEXSystemTimeInfo *pstInfo) {
  return getTimeAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::getTimeAt(uint32_t udwChannel, tagTALVEXSystemTimeInfo *pstInfo,
                               const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {fn, ZezeVerb::Get, channelPath(udwChannel, kTimePath)}, reply);
  if (rc != kZezeOk) return rc;
  // A reply that parsed is the device's answer, however little it held.
  parseSystemTimeCfg(reply.data, pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::setSyncTime(tagTALVEXSystemTimeInfo *pstInfo) {
  return setTimeAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::setSyncTimeV30(uint32_t udwChannel, tagTALVEXSystemTimeInfo *pstInfo) {
  return setTimeAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::setTimeAt(uint32_t udwChannel, tagTALVEXSystemTimeInfo *pstInfo,
                               const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {fn, ZezeVerb::Put, channelPath(udwChannel, kTimePath),
                         zezePrint(zezeWrite(kTimeBody, timeBodyOf(*pstInfo)))});
}

// ---- synchronisation mode -----------------------------------------------------------

int32_t CSystemZEZE::getDeviceTimeSyncmode(tagTALVEXTimeSyncModeInfo *pstInfo) {
  return getSyncModeAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::getDeviceTimeSyncmodeV30(uint32_t udwChannel,
                                              tagTALVEXTimeSyncModeInfo *pstInfo) {
  return getSyncModeAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::getSyncModeAt(uint32_t udwChannel, tagTALVEXTimeSyncModeInfo *pstInfo,
                                   const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {fn, ZezeVerb::Get, channelPath(udwChannel, kSyncModePath)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kSyncMode, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::setDeviceTimeSyncmode(tagTALVEXTimeSyncModeInfo *pstInfo) {
  return setSyncModeAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::setDeviceTimeSyncmodeV30(uint32_t udwChannel,
                                              tagTALVEXTimeSyncModeInfo *pstInfo) {
  return setSyncModeAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::setSyncModeAt(uint32_t udwChannel, tagTALVEXTimeSyncModeInfo *pstInfo,
                                   const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {fn, ZezeVerb::Put, channelPath(udwChannel, kSyncModePath),
                         zezePrint(zezeWrite(kSyncMode, *pstInfo))});
}

// ---- NTP servers ----------------------------------------------------------------------

int32_t CSystemZEZE::parseNTPCfgList(const cJSON *pJsData, tagTALVEXNTPCfgExInfo *pstNTPCfgExInfo) {
  if (pJsData == nullptr) {
    SDK_LOG(4, "Invalid param, pJsData : %p", static_cast<const void *>(pJsData));
    return kZezeInvalidParam;
  }
  if (pstNTPCfgExInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstNTPCfgExInfo : %p", static_cast<void *>(pstNTPCfgExInfo));
    return kZezeInvalidParam;
  }
  zezeRead(pJsData, kNTPCount, *pstNTPCfgExInfo);
  const cJSON *list = zezeMember(pJsData, "NTPServerInfos");
  if (list == nullptr) {
    SDK_LOG(4, "Parse pJsNTPList fail,NTPList is NULL");
    return kZezeJsonError;
  }
  zezeReadArray(list, kNTPServer, pstNTPCfgExInfo->astNTPServerInfos, TALVEX_MAX_NTP_SERVERS);
  return kZezeOk;
}

int32_t CSystemZEZE::buildNTPCfgList(const tagTALVEXNTPCfgExInfo *pstNTPCfgExInfo, cJSON *pJsBody) {
  if (pstNTPCfgExInfo == nullptr || pJsBody == nullptr) return kZezeInvalidParam;
  zezeWriteFields(pJsBody, kNTPCount, pstNTPCfgExInfo);
  writeNTPServers(pJsBody, *pstNTPCfgExInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::getNTPCfgList(tagTALVEXNTPCfgExInfo *pstInfo) {
  return getNTPAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::getNTPCfgListV30(uint32_t udwChannel, tagTALVEXNTPCfgExInfo *pstInfo) {
  return getNTPAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::getNTPAt(uint32_t udwChannel, tagTALVEXNTPCfgExInfo *pstInfo, const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {fn, ZezeVerb::Get, channelPath(udwChannel, kNTPPath)}, reply);
  if (rc != kZezeOk) return rc;
  return parseNTPCfgList(reply.data, pstInfo);
}

int32_t CSystemZEZE::setNTPCfgList(tagTALVEXNTPCfgExInfo *pstInfo) {
  return setNTPAt(kDeviceItself, pstInfo, __func__);
}

int32_t CSystemZEZE::setNTPCfgListV30(uint32_t udwChannel, tagTALVEXNTPCfgExInfo *pstInfo) {
  return setNTPAt(udwChannel, pstInfo, __func__);
}

int32_t CSystemZEZE::setNTPAt(uint32_t udwChannel, tagTALVEXNTPCfgExInfo *pstInfo, const char *fn) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kNTPCount, *pstInfo);
  writeNTPServers(body, *pstInfo);
  return zezeRun(*this, {fn, ZezeVerb::Put, channelPath(udwChannel, kNTPPath), zezePrint(body)});
}

// ---- daylight saving -------------------------------------------------------------------

int32_t CSystemZEZE::getDSTCfg(tagTALVEXDSTCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kDSTPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kDSTEnabled, *pstInfo);
  struct Rule {
    const char *member;
    tagTALVEXSystemTimeDST &into;
    const char *missing;
  } rules[] = {{"BeginTime", pstInfo->stDSTBeginTime, "Parse BeginTime info fail"},
               {"EndTime", pstInfo->stDSTEndTime, "Parse EndTime info fail"}};
  for (Rule &r : rules) {
    const cJSON *rule = zezeMember(reply.data, r.member);
    if (rule == nullptr) {
      SDK_LOG(4, "%s", r.missing);
      return kZezeJsonError;
    }
    zezeRead(rule, kDSTRule, r.into);
    if (r.into.dwWeekDay == kDeviceSunday) r.into.dwWeekDay = 0;
  }
  zezeRead(reply.data, kDSTBias, *pstInfo);
  return kZezeOk;
}

// The device's Sunday (7) goes into the body only: the caller's record keeps
// the record's own numbering, so a record that is set twice stays the same.
int32_t CSystemZEZE::setDSTCfg(tagTALVEXDSTCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXDSTCfgInfo sent = *pstInfo;
  for (tagTALVEXSystemTimeDST *rule : {&sent.stDSTBeginTime, &sent.stDSTEndTime}) {
    if (rule->dwWeekDay == 0) rule->dwWeekDay = kDeviceSunday;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, kDSTPath, zezePrint(zezeWrite(kDST, sent))});
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeTime() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFormats", &kFormats},   {"kSyncMode", &kSyncMode}, {"kNTPServer", &kNTPServer},
      {"kDSTRule", &kDSTRule},   {"kDST", &kDST},           {"kDSTEnabled", &kDSTEnabled},
      {"kDSTBias", &kDSTBias},   {"kZoneName", &kZoneName}, {"kDeviceTime", &kDeviceTime},
      {"kTimeBody", &kTimeBody}, {"kNTPCount", &kNTPCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
