// Protocol ports, system time and manual recording of the ONVIF device
// object. The device speaks POSIX TZ texts and UTC; the SDK speaks a zone
// code, local time and a daylight-saving rule. The conversions are pure so
// that they can be checked against the C library's own reading of a TZ text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "sdk/base/code_tables.h"
#include "sdk/base/log.h"
#include "sdk/base/time_zone.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_system_config_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kFail = -1;
// A zone text shorter than this names no offset.
constexpr size_t kMinZoneText = 4;
// A DST zone given by letters alone is one hour ahead of standard time.
constexpr int32_t kDefaultDstMinutes = 60;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t &y, int32_t &m, int32_t &d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

int64_t secondsOf(const tagTALVEXTime &t) {
  return daysFromCivil(t.dwYear, t.dwMonth, t.dwDay) * 86400 + t.dwHour * 3600 + t.dwMinute * 60 +
         t.dwSecond;
}

tagTALVEXTime timeOf(int64_t seconds) {
  tagTALVEXTime t = {};
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  civilFromDays(days, t.dwYear, t.dwMonth, t.dwDay);
  t.dwHour = static_cast<int32_t>(rest / 3600);
  t.dwMinute = static_cast<int32_t>(rest / 60 % 60);
  t.dwSecond = static_cast<int32_t>(rest % 60);
  return t;
}

bool validRule(const tagTALVEXSystemTimeDST &r) {
  return r.dwMonth >= 1 && r.dwMonth <= 12 && r.dwWeekNum >= 1 && r.dwWeekNum <= 5 &&
         r.dwWeekDay >= 0 && r.dwWeekDay <= 6 && r.dwHour >= 0 && r.dwHour <= 24;
}

// Wall-clock seconds of a rule's change in `year` (week 5 is the last).
int64_t ruleSeconds(int32_t year, const tagTALVEXSystemTimeDST &r) {
  const int64_t first = daysFromCivil(year, r.dwMonth, 1);
  // 1970-01-01 was a Thursday (4).
  const int64_t firstWeekday = ((first % 7) + 7 + 4) % 7;
  int64_t day = first + (r.dwWeekDay - firstWeekday + 7) % 7 + (r.dwWeekNum - 1) * 7;
  const int32_t nextYear = r.dwMonth == 12 ? year + 1 : year;
  const int32_t nextMonth = r.dwMonth == 12 ? 1 : r.dwMonth + 1;
  const int64_t next = daysFromCivil(nextYear, nextMonth, 1);
  while (day >= next) day -= 7;
  return day * 86400 + r.dwHour * 3600;
}

// The zone's minutes west of UTC and the table's code for them (255 when
// the table has no such zone). 0, or GetTimeZoneInfo's failure.
int zoneOfText(const std::string &text, int32_t &code, int32_t &minutes) {
  int32_t baseCode = 0;
  const int rc = GetTimeZoneInfo(text, baseCode, minutes);
  if (rc != 0) return rc;
  int32_t count = 0;
  const NumberTextRow *rows = getOnvifTimeZoneTable(&count);
  const NumberTextRow *row = findRowByNumber(rows, count, minutes);
  code = row != nullptr ? row->code : kTimeZoneCodeUnknown;
  return 0;
}

}  // namespace

std::string CNetOnvif::formatDSTZoneText(int32_t zoneMinutes, int32_t dstOffset) {
  const int32_t diff = zoneMinutes - dstOffset;
  const int32_t magnitude = diff < 0 ? -diff : diff;
  char text[32] = {};
  snprintf(text, sizeof(text), "CDT%s%d:%d", diff < 0 ? "-" : "", magnitude / 60, magnitude % 60);
  return text;
}

bool CNetOnvif::buildTimeZoneText(const tagTALVEXSystemTimeInfo &info, std::string &text,
                                  int32_t &zoneMinutes) {
  text.clear();
  zoneMinutes = 0;
  int32_t count = 0;
  const NumberTextRow *rows = getOnvifTimeZoneTable(&count);
  const NumberTextRow *found = findRowByCode(rows, count, info.dwTimeZone);
  if (found == nullptr) return false;
  zoneMinutes = found->number;
  text = found->text;
  if ((info.bEnableDST & 1) != 0) {
    char rule[96] = {};
    const tagTALVEXSystemTimeDST &b = info.stDSTBeginTime;
    const tagTALVEXSystemTimeDST &e = info.stDSTEndTime;
    snprintf(rule, sizeof(rule), "%s,M%d.%d.%d/%d,M%d.%d.%d/%d",
             formatDSTZoneText(zoneMinutes, info.dwDSTBias).c_str(), b.dwMonth, b.dwWeekNum,
             b.dwWeekDay, b.dwHour, e.dwMonth, e.dwWeekNum, e.dwWeekDay, e.dwHour);
    text += rule;
  }
  return true;
}

bool CNetOnvif::insideDstRule(const tagTALVEXTime &t, const tagTALVEXSystemTimeDST &begin,
                              const tagTALVEXSystemTimeDST &end) {
  if (!validRule(begin) || !validRule(end) || t.dwMonth < 1 || t.dwMonth > 12) return false;
  const int64_t now = secondsOf(t);
  const int64_t from = ruleSeconds(t.dwYear, begin);
  const int64_t to = ruleSeconds(t.dwYear, end);
  if (from == to) return false;
  // A southern rule runs over the turn of the year.
  return from < to ? (now >= from && now < to) : (now >= from || now < to);
}

void CNetOnvif::localTimeToUtc(const tagTALVEXSystemTimeInfo &info, int32_t zoneMinutes,
                               COnvifSystemTimeInfo &out) {
  int64_t seconds = secondsOf(info.stTime) + static_cast<int64_t>(zoneMinutes) * 60;
  // While daylight saving is in force the wall clock runs ahead of the
  // zone's standard time by the shift; without taking it off, what was set
  // would read back one shift later.
  if ((info.bEnableDST & 1) != 0 &&
      insideDstRule(info.stTime, info.stDSTBeginTime, info.stDSTEndTime)) {
    seconds -= static_cast<int64_t>(info.dwDSTBias) * 60;
  }
  const tagTALVEXTime utc = timeOf(seconds);
  out.utcYear = utc.dwYear;
  out.utcMonth = utc.dwMonth;
  out.utcDay = utc.dwDay;
  out.utcHour = utc.dwHour;
  out.utcMinute = utc.dwMinute;
  out.utcSecond = utc.dwSecond;
}

int32_t CNetOnvif::readTimeZoneText(const std::string &tz, bool dst,
                                    tagTALVEXSystemTimeInfo &info) {
  if (!dst) {
    int32_t code = 0, minutes = 0;
    const int rc = zoneOfText(tz, code, minutes);
    if (rc != 0) {
      SDK_LOG(4, "Get system time. Get time zone info fail, retcode : %d, %s", rc,
              logContext().c_str());
      info.dwTimeZone = kTimeZoneCodeUnknown;
    } else {
      info.dwTimeZone = code;
    }
    return 0;
  }
  std::string zone, dstZone, rule;
  if (DevideTimeZoneInfo(tz, zone, dstZone, rule) != 0) info.dwTimeZone = kTimeZoneCodeUnknown;
  int32_t code = 0, zoneMinutes = 0;
  int rc = zoneOfText(zone, code, zoneMinutes);
  if (rc != 0) {
    SDK_LOG(4, "Get system time. Get time zone info fail, retcode : %d, %s", rc,
            logContext().c_str());
    info.dwTimeZone = kTimeZoneCodeUnknown;
  } else {
    info.dwTimeZone = code;
  }
  DstRule parsed;
  rc = GetDSTInfo(rule, parsed);
  if (rc != 0) {
    SDK_LOG(4, "Get system time. Get DST info fail, retcode : %d, %s", rc, logContext().c_str());
    return kFail;
  }
  info.stDSTBeginTime = {parsed.beginMonth, parsed.beginWeek, parsed.beginWeekday,
                         parsed.beginHour};
  info.stDSTEndTime = {parsed.endMonth, parsed.endWeek, parsed.endWeekday, parsed.endHour};
  size_t letters = 0;
  while (letters < dstZone.size() && dstZone[letters] >= 'A' && dstZone[letters] <= 'Z') ++letters;
  if (letters == dstZone.size()) {
    info.dwDSTBias = kDefaultDstMinutes;
    return 0;
  }
  int32_t dstCode = 0, dstMinutes = 0;
  rc = zoneOfText(dstZone, dstCode, dstMinutes);
  if (rc != 0) {
    SDK_LOG(4, "Get system time. Get time zone info fail, retcode : %d, %s", rc,
            logContext().c_str());
    info.dwTimeZone = kTimeZoneCodeUnknown;
    return 0;
  }
  info.dwDSTBias = zoneMinutes > dstMinutes ? zoneMinutes - dstMinutes : dstMinutes - zoneMinutes;
  return 0;
}

int32_t CNetOnvif::getUpnpNatState(tagTALVEXUpnpNatState *pstState) {
  if (pstState == nullptr) return kInvalidParam;
  return readNetworkPorts(*pstState);
}

int32_t CNetOnvif::setUpnpNatState(tagTALVEXUpnpNatState *pstState) {
  if (pstState == nullptr) return kInvalidParam;
  std::list<COnvifProtocols> protocols;
  const int32_t n = pstState->size < 0                       ? 0
                    : pstState->size > TALVEX_MAX_UPNP_PORTS ? TALVEX_MAX_UPNP_PORTS
                                                             : pstState->size;
  for (int32_t i = 0; i < n; ++i) {
    COnvifProtocols p;
    p.protocolType = pstState->ports[i].protocolType;
    p.enabled = pstState->ports[i].enable & 1;
    p.port = pstState->ports[i].port;
    protocols.push_back(p);
  }
  return m_onvifManager.setNetworkProtocols(protocols);
}

int32_t CNetOnvif::getSystemTimeCfg(tagTALVEXSystemTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  COnvifSystemTimeInfo device;
  const int rc = m_onvifManager.getSystemTime(device);
  if (rc != 0) {
    SDK_LOG(4, "Get system time fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (device.timeZone.size() < kMinZoneText) {
    SDK_LOG(4, "Get system time. Invalid param, time zone size : %d < %d",
            static_cast<int>(device.timeZone.size()), static_cast<int>(kMinZoneText));
    return kFail;
  }
  if (readTimeZoneText(device.timeZone, device.daylightSavings, *pstInfo) != 0) return kFail;
  pstInfo->bEnableDST = device.daylightSavings ? 1 : 0;
  if (device.localYear != 0) {
    pstInfo->stTime = {device.localYear, device.localMonth,  device.localDay,
                       device.localHour, device.localMinute, device.localSecond};
    return 0;
  }
  // A device that gives UTC alone: its local time from the zone it named.
  int32_t code = 0, minutes = 0;
  std::string zone = device.timeZone, dstZone, rule;
  if (device.daylightSavings) DevideTimeZoneInfo(device.timeZone, zone, dstZone, rule);
  if (zoneOfText(zone, code, minutes) != 0) minutes = 0;
  const tagTALVEXTime utc = {device.utcYear, device.utcMonth,  device.utcDay,
                             device.utcHour, device.utcMinute, device.utcSecond};
  tagTALVEXTime local = timeOf(secondsOf(utc) - static_cast<int64_t>(minutes) * 60);
  if (device.daylightSavings) {
    const tagTALVEXTime shifted =
        timeOf(secondsOf(local) + static_cast<int64_t>(pstInfo->dwDSTBias) * 60);
    if (insideDstRule(shifted, pstInfo->stDSTBeginTime, pstInfo->stDSTEndTime)) local = shifted;
  }
  pstInfo->stTime = local;
  return 0;
}

int32_t CNetOnvif::setSystemTimeCfg(tagTALVEXSystemTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  COnvifSystemTimeInfo device;
  device.dateTimeType = 0;
  device.daylightSavings = (pstInfo->bEnableDST & 1) != 0;
  int32_t zoneMinutes = 0;
  buildTimeZoneText(*pstInfo, device.timeZone, zoneMinutes);
  localTimeToUtc(*pstInfo, zoneMinutes, device);
  return m_onvifManager.setSystemTime(device);
}

int32_t CNetOnvif::ctrlManualRecord(int32_t dwAction, const tagTALVEXManualRecordCfg *pstCfg) {
  if (pstCfg == nullptr) return kInvalidParam;
  COnvifManualRecordCfg cfg;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoIn *videoIn = getChnVideoIn(pstCfg->dwChannelID);
    if (videoIn == nullptr) return kInvalidParam;
    CVideoInParam *param = getVideoInParam(videoIn, 0);
    if (param == nullptr) return kInvalidParam;
    cfg.videoSourceToken = param->videoSourceCfgToken;
  }
  if (pstCfg->dwRecordType == 0) {
    cfg.recordStoreType = "Manual";
  } else if (pstCfg->dwRecordType == 1) {
    cfg.recordStoreType = "Normal";
  }
  return m_onvifManager.ctrlManualRecord(dwAction == 1, cfg);
}

}  // namespace ns_RirIRE
