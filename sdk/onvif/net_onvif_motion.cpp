// Tamper and motion detection of a device logged in over ONVIF: the
// analytics module and rule of the kind are found by a keyword in their
// names, the items the record carries are changed, and both whole lists are
// written back.
#include <cstdint>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
constexpr int32_t kCells = TALVEX_MOTION_ROWS * TALVEX_MOTION_COLUMNS;
// 396 bits fill 49 bytes and the high half of a 50th.
constexpr uint32_t kCellBytes = 50;
// The longest decoded cell text looked at.
constexpr uint32_t kMaxCellText = 1024;

const char *keywordOf(int32_t alarmType) {
  switch (alarmType) {
    case 190:
    case 191: return "Tamper";
    case 200:
    case 201: return "Motion";
    case 202:
    case 203: return "Line";
    case 204:
    case 205: return "Field";
    default: return nullptr;
  }
}

int32_t findByName(const std::vector<COnvifAnalysisInfo> &list, const char *keyword) {
  int32_t i = 0;
  for (; i < static_cast<int32_t>(list.size()); ++i) {
    if (list[static_cast<size_t>(i)].name.find(keyword) != std::string::npos) return i;
  }
  return -1;
}

bool named(const COnvifSimpleItem &item, const char *part) {
  return item.name.find(part) != std::string::npos;
}

// Integer division by ten, halves going up.
int64_t halfUpDivideByTen(int64_t value) { return value / 10 + (value % 10 >= 5 ? 1 : 0); }

int32_t clampToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::string decimal(int32_t value) { return std::to_string(value); }

}  // namespace

std::string CNetOnvif::encodeMotionCells(const uint16_t (&cells)[18][22]) {
  unsigned char bits[kCellBytes] = {};
  for (int32_t k = 0; k < kCells; ++k) {
    if (cells[k / TALVEX_MOTION_COLUMNS][k % TALVEX_MOTION_COLUMNS] == 1) {
      bits[k / 8] |= static_cast<unsigned char>(0x80u >> (k % 8));
    }
  }
  unsigned char packed[kCellBytes + kCellBytes / 128 + 1] = {};
  const int packedLen = PackBits(bits, kCellBytes, packed);
  char text[2 * sizeof packed + 8] = {};
  const int n = Base64Encode(packed, static_cast<uint32_t>(packedLen), text);
  return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

bool CNetOnvif::decodeMotionCells(const std::string &text, uint16_t (&cells)[18][22]) {
  unsigned char packed[kMaxCellText] = {};
  const int packedLen = Base64Decode(text.c_str(), kMaxCellText, packed);
  if (packedLen <= 0) return false;
  unsigned char bits[kCellBytes] = {};
  const int produced = UnPackBits(packed, kCellBytes, static_cast<uint32_t>(packedLen), bits);
  int32_t k = 0;
  for (int byte = 0; byte < produced && k < kCells; ++byte) {
    for (int bit = 0; bit < 8 && k < kCells; ++bit, ++k) {
      cells[k / TALVEX_MOTION_COLUMNS][k % TALVEX_MOTION_COLUMNS] =
          static_cast<uint16_t>((bits[byte] >> (7 - bit)) & 1u);
    }
  }
  return true;
}

int32_t CNetOnvif::getAnalysisBasicInfo(int32_t channel, int32_t alarmType, int32_t &ruleIndex,
                                        int32_t &moduleIndex, std::string &token,
                                        std::vector<COnvifAnalysisInfo> &rules,
                                        std::vector<COnvifAnalysisInfo> &modules) {
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(channel), 0);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoAnalytics.token;
  }
  int32_t ret = m_onvifManager.getRules(token, rules);
  if (ret != 0) {
    SDK_LOG(4, "Get analysis basic info. Get rules fail, retcode : %d, %s", ret,
            channelLogContext(channel, ", alarm type : %d", alarmType).c_str());
    return ret;
  }
  ret = m_onvifManager.getAnalyticsModules(token, modules);
  if (ret != 0) {
    SDK_LOG(4, "Get analysis basic info. Get analytics modules fail, retcode : %d, %s", ret,
            channelLogContext(channel, ", alarm type : %d", alarmType).c_str());
    return ret;
  }
  bool found = false;
  if (const char *keyword = keywordOf(alarmType)) {
    ruleIndex = findByName(rules, keyword);
    moduleIndex = findByName(modules, keyword);
    found = ruleIndex >= 0 && moduleIndex >= 0;
  } else {
    found = !rules.empty() && !modules.empty();
  }
  if (!found) {
    SDK_LOG(4,
            "Get analysis basic info. No support Tamper Alarm rules or module, sign rule : %d, "
            "sign module : %d, %s",
            ruleIndex, moduleIndex,
            channelLogContext(channel, ", alarm type : %d", alarmType).c_str());
    return -1;
  }
  return 0;
}

// The analytics items each record carries, found and sent back by the
// rule set shared with the cross-line and intrusion rules.
int32_t CNetOnvif::getTamperAlarmCfg(int32_t dwChannel, tagTALVEXTamperAlarmCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, 190, "Get tamper alarm info", set)) return rc;
  for (const COnvifSimpleItem &item :
       set.modules[static_cast<size_t>(set.moduleIndex)].simpleItems) {
    if (named(item, "Sensitivity")) pstCfg->dwSensitivity = SafeAtoi(item.value.c_str());
  }
  return 0;
}

int32_t CNetOnvif::setTamperAlarmCfg(int32_t dwChannel, tagTALVEXTamperAlarmCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  const char *operation = "Set tamper alarm info";
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, 191, operation, set)) return rc;
  for (COnvifSimpleItem &item : set.modules[static_cast<size_t>(set.moduleIndex)].simpleItems) {
    if (named(item, "Sensitivity")) item.value = decimal(pstCfg->dwSensitivity);
  }
  return sendRuleSet(dwChannel, operation, set);
}

int32_t CNetOnvif::getMotionAlarmCfg(int32_t dwChannel, tagTALVEXMotionAlarmCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, 200, "Get motion alarm info", set)) return rc;
  for (const COnvifSimpleItem &item : set.rules[static_cast<size_t>(set.ruleIndex)].simpleItems) {
    if (named(item, "MinCount")) {
      pstCfg->dwMinCount = SafeAtoi(item.value.c_str());
    } else if (named(item, "AlarmOnDelay")) {
      pstCfg->dwAlarmDelay = SafeAtoi(item.value.c_str()) / 1000;
    } else if (named(item, "ActiveCell")) {
      decodeMotionCells(item.value, pstCfg->awCells);
    }
  }
  for (const COnvifSimpleItem &item :
       set.modules[static_cast<size_t>(set.moduleIndex)].simpleItems) {
    if (named(item, "Sensitivity")) pstCfg->dwSensitivity = SafeAtoi(item.value.c_str());
  }
  if (getLoginInfo().m_dwDeviceType == static_cast<uint32_t>(kTypeMakerIPC)) {
    // The device counts cells; the caller sees a percentage of all cells.
    pstCfg->dwMinCount =
        clampToInt(halfUpDivideByTen(static_cast<int64_t>(pstCfg->dwMinCount) * 1000 / kCells));
  }
  return 0;
}

int32_t CNetOnvif::setMotionAlarmCfg(int32_t dwChannel, tagTALVEXMotionAlarmCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  // Converted aside: the caller's record keeps its percentage, so that a
  // retry with the same record sends the same count.
  int32_t minCount = pstCfg->dwMinCount;
  if (getLoginInfo().m_dwDeviceType == static_cast<uint32_t>(kTypeMakerIPC)) {
    minCount =
        clampToInt(halfUpDivideByTen(halfUpDivideByTen(static_cast<int64_t>(minCount) * kCells)));
  }
  const char *operation = "Set motion alarm info";
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, 201, operation, set)) return rc;
  for (COnvifSimpleItem &item : set.rules[static_cast<size_t>(set.ruleIndex)].simpleItems) {
    if (named(item, "MinCount")) {
      item.value = decimal(minCount);
    } else if (named(item, "AlarmOnDelay")) {
      item.value = std::to_string(static_cast<int64_t>(pstCfg->dwAlarmDelay) * 1000);
    } else if (named(item, "ActiveCell")) {
      item.value = encodeMotionCells(pstCfg->awCells);
    }
  }
  for (COnvifSimpleItem &item : set.modules[static_cast<size_t>(set.moduleIndex)].simpleItems) {
    if (named(item, "Sensitivity")) item.value = decimal(pstCfg->dwSensitivity);
  }
  return sendRuleSet(dwChannel, operation, set);
}

}  // namespace ns_RirIRE
