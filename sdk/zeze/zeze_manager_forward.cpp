// Manager operations that do more than forward: channel numbers taken from
// a record, second tries with the VMS family, the TV-wall readers that turn
// the display family's format names into codes, and the path of each kind
// of channel list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/zeze_manager.h"

namespace ns_RirIRE {

// The mapped channel goes into a copy: the caller's record keeps its own
// number, so a record reused for a second call is not mapped twice.
int32_t CZezeManager::getRecordStreamUrlByCond(const tagTALVEXPlayBackInfo *pstCond,
                                               std::string &strUrl) {
  if (pstCond == nullptr) return m_oMediaZEZE.getRecordStreamUrlByCond(pstCond, strUrl);
  tagTALVEXPlayBackInfo stCond = *pstCond;
  stCond.dwChannelID = convertToZezeChnID(stCond.dwChannelID);
  return m_oMediaZEZE.getRecordStreamUrlByCond(&stCond, strUrl);
}

int32_t CZezeManager::getRecordDownloadUrl(const tagTALVEXPlayBackInfo *pstCond,
                                           std::string &strUrl) {
  if (pstCond == nullptr) return m_oMediaZEZE.getRecordDownloadUrl(pstCond, strUrl);
  tagTALVEXPlayBackInfo stCond = *pstCond;
  stCond.dwChannelID = convertToZezeChnID(stCond.dwChannelID);
  return m_oMediaZEZE.getRecordDownloadUrl(&stCond, strUrl);
}

int32_t CZezeManager::getSmartRecordStreamUrl(const tagTALVEXPlayBackInfo *pstCond,
                                              std::string &strUrl) {
  if (pstCond == nullptr) return m_oMediaZEZE.getSmartRecordStreamUrl(pstCond, strUrl);
  tagTALVEXPlayBackInfo stCond = *pstCond;
  stCond.dwChannelID = convertToZezeChnID(stCond.dwChannelID);
  return m_oMediaZEZE.getSmartRecordStreamUrl(&stCond, strUrl);
}

// A missing record has no channel to map: the family answers it like any
// other bad argument.
int32_t CZezeManager::ctrlManualRecord(int32_t dwAction, const tagTALVEXManualRecordCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  return m_oMediaZEZE.ctrlManualRecord(convertToZezeChnID(pstCfg->dwChannelID), dwAction);
}

int32_t CZezeManager::getTrafficStatistic(const tagTALVEXTrafficStatisticsCond *pstCond,
                                          std::vector<uint32_t> &vecEnterCount,
                                          std::vector<uint32_t> &vecExitCount) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return m_oSmartZEZE.getTrafficStatistic(convertToZezeChnID(pstCond->dwChannelID), pstCond,
                                          vecEnterCount, vecExitCount);
}

int32_t CZezeManager::getAlarmInfoList(const tagTALVEXAlarmFindCond *pstCond,
                                       CAlarmQryList *pList) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return m_oSystemZEZE.getAlarmInfoList(convertToZezeChnID(pstCond->dwChannelID), pstCond, pList);
}

int32_t CZezeManager::createXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (m_oDisplayZEZE.createXWTVWallCfg(pstCfg, pudwLastChange) == 0) return 0;
  return m_oUnfiledZEZE.createXWTVWallCfg(pstCfg);
}

int32_t CZezeManager::modifyXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (m_oDisplayZEZE.modifyXWTVWallCfg(pstCfg, pudwLastChange) == 0) return 0;
  if (pstCfg == nullptr) return kZezeInvalidParam;
  // The configuration's first field is the TV-wall ID.
  uint32_t udwTVWallID = 0;
  std::memcpy(&udwTVWallID, static_cast<const void *>(pstCfg), sizeof udwTVWallID);
  return m_oUnfiledZEZE.modifyXWTVWallCfg(udwTVWallID, pstCfg);
}

int32_t CZezeManager::createXWSceneInfo(uint32_t udwTVWallID, tagTALVEXXWSceneInfo *pstScene,
                                        uint32_t *pudwLastChange) {
  if (m_oDisplayZEZE.createXWSceneInfo(udwTVWallID, pstScene, pudwLastChange) == 0) return 0;
  return m_oUnfiledZEZE.createXWSceneInfo(udwTVWallID, pstScene, pudwLastChange);
}

int32_t CZezeManager::getXWSceneCfgList(uint32_t udwTVWallID,
                                        std::vector<tagTALVEXXWSceneInfoShort> &vecScenes) {
  const int32_t first = m_oDisplayZEZE.getXWSceneCfgList(udwTVWallID, vecScenes);
  // 11: the device answered and has no scenes; asking the VMS side is moot.
  if (first == 0 || first == 11) return first;
  return m_oUnfiledZEZE.getXWSceneCfgList(udwTVWallID, vecScenes);
}

int32_t CZezeManager::resetPassengerFlow(int32_t dwChannelID) {
  if (m_oSmartZEZE.resetPassengerFlow(convertToZezeChnID(dwChannelID)) == 0) return 0;
  return m_oUnfiledZEZE.resetPassengerFlow(convertToZezeChnID(dwChannelID));
}

int32_t CZezeManager::uploadFirmwareChl(std::string strFilePath, std::string strTaskID) {
  if (m_oSystemZEZE.uploadFirmwareChl(strFilePath, strTaskID) == 0) return 0;
  return m_oUnfiledZEZE.uploadFirmwareChl(strFilePath, strTaskID);
}

// ---- TV-wall readers: names of output formats turned into codes ----

namespace {

// The code of a format name (255 when the table has no such name).
bool wallFormatCode(const char *name, size_t size, uint32_t &code) {
  return getVideoModeCode(std::string(name, strnlen(name, size)), code);
}

}  // namespace

int32_t CZezeManager::getXWTVWallCfgList(tagTALVEXXWTVWallCfgList *pstList) {
  const int32_t first = m_oDisplayZEZE.getXWTVWallCfgList(pstList);
  // 11: the device answered and has no walls; asking the VMS side is moot.
  if (first == 11) return first;
  if (first != 0) return m_oUnfiledZEZE.getXWTVWallCfgList(pstList);
  for (tagTALVEXXWTVWallCfg &w : pstList->lstTVWallCfg) {
    if (!wallFormatCode(w.szFormat, sizeof w.szFormat, w.udwFormat)) {
      SDK_LOG(4, "XW Get TVWall List fail, szFormat : %.*s", static_cast<int>(sizeof w.szFormat),
              w.szFormat);
    }
    const uint32_t n = std::min<uint32_t>(w.udwFormatSpecNum, std::size(w.astFormatSpec));
    for (uint32_t i = 0; i < n; ++i) {
      tagTALVEXXWFormatSpec &s = w.astFormatSpec[i];
      if (!wallFormatCode(s.szFormat, sizeof s.szFormat, s.udwFormat)) {
        SDK_LOG(4, "XW Get TVWall List fail, astFormatSpec[%u].szFormat : %p", i,
                static_cast<const void *>(s.szFormat));
      }
    }
  }
  return 0;
}

int32_t CZezeManager::getXWTVWallCfg(uint32_t udwTVWallID, tagTALVEXXWTVWallCfg *pstCfg) {
  if (m_oDisplayZEZE.getXWTVWallCfg(udwTVWallID, pstCfg) != 0) {
    return m_oUnfiledZEZE.getXWTVWallCfg(udwTVWallID, pstCfg);
  }
  if (!wallFormatCode(pstCfg->szFormat, sizeof pstCfg->szFormat, pstCfg->udwFormat)) {
    SDK_LOG(4, "XW Get TVWall CFG fail, szFormat : %.*s", static_cast<int>(sizeof pstCfg->szFormat),
            pstCfg->szFormat);
    return kZezeInvalidParam;
  }
  return 0;
}

int32_t CZezeManager::getXWTVWallCfgList_V30(tagTALVEXXWTVWallCfgV30List *pstList) {
  const int32_t rc = m_oDisplayZEZE.getXWTVWallCfgList_V30(pstList);
  if (rc != 0) return rc;
  for (tagTALVEXXWTVWallCfgV30 &w : pstList->lstTVWallCfg) {
    if (!wallFormatCode(w.szFormat, sizeof w.szFormat, w.udwFormat)) {
      SDK_LOG(4, "XW Get TVWall List fail, szFormat : %.*s", static_cast<int>(sizeof w.szFormat),
              w.szFormat);
      return kZezeInvalidParam;
    }
    for (uint32_t i = 0; w.astFormatSpec != nullptr && i < w.udwFormatSpecNum; ++i) {
      tagTALVEXXWFormatSpec &s = w.astFormatSpec[i];
      if (!wallFormatCode(s.szFormat, sizeof s.szFormat, s.udwFormat)) {
        SDK_LOG(4, "XW Get TVWall List fail, astFormatSpec[%u].szFormat : %p", i,
                static_cast<const void *>(s.szFormat));
        return kZezeInvalidParam;
      }
    }
  }
  return 0;
}

int32_t CZezeManager::getXWTVWallCfg_V30(uint32_t udwTVWallID, tagTALVEXXWTVWallCfgV30 *pstCfg) {
  const int32_t rc = m_oDisplayZEZE.getXWTVWallCfg_V30(udwTVWallID, pstCfg);
  if (rc != 0) return rc;
  if (!wallFormatCode(pstCfg->szFormat, sizeof pstCfg->szFormat, pstCfg->udwFormat)) {
    SDK_LOG(4, "XW Get TVWall CFG fail, szFormat : %.*s", static_cast<int>(sizeof pstCfg->szFormat),
            pstCfg->szFormat);
    return kZezeInvalidParam;
  }
  return 0;
}

namespace {

// Channels a page of the paged kinds asks for.
constexpr int32_t kChnPageSize = 500;

}  // namespace

int32_t CZezeManager::getDevChnList(uint32_t udwDevID, uint32_t udwChnType, CDevChnQryList *pList) {
  if (pList == nullptr) return kZezeInvalidParam;
  pList->m_udwChnType = udwChnType;
  static const char *const kPaths[9][2] = {
      {"/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=%d&Offset=",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos?DevID=%d&Limit=%d&Offset="},
      {"/ZEZE/V1.0/IO/InputSwitches/BasicInfos", "/ZEZE/V1.0/IO/InputSwitches/BasicInfos?DevID=%d"},
      {"/ZEZE/V1.0/IO/OutputSwitches/BasicInfos",
       "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/DecodeDetailInfos",
       "/ZEZE/V1.0/Channels/System/DecodeDetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/AudioDetailInfos?Limit=%d&Offset=",
       "/ZEZE/V1.0/Channels/System/AudioDetailInfos?DevID=%d&Limit=%d&Offset="},
      {nullptr, nullptr},
      {"/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos", "/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/PACS/Door/DetailInfos", "/ZEZE/V1.0/PACS/Door/DetailInfos?DevID=%d"},
      {"/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos",
       "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos?DevID=%d"},
  };
  int32_t ret = -1;
  if (udwChnType > kDevChnXWEncode || kPaths[udwChnType][0] == nullptr) {
    if (udwDevID != 0) {
      SDK_LOG(4, "Get channel list failed, invalid channel type: %d", udwChnType);
    } else {
      SDK_LOG(4, "Get channel list, invalid channel type: %d", udwChnType);
    }
  } else {
    char szPath[1024];
    const char *fmt = kPaths[udwChnType][udwDevID != 0 ? 1 : 0];
    const bool paged = udwChnType == kDevChnEncode || udwChnType == kDevChnAudio;
    if (udwDevID == 0) {
      std::snprintf(szPath, sizeof szPath, fmt, kChnPageSize);
    } else if (paged) {
      std::snprintf(szPath, sizeof szPath, fmt, static_cast<int>(udwDevID), kChnPageSize);
    } else {
      std::snprintf(szPath, sizeof szPath, fmt, static_cast<int>(udwDevID));
    }
    switch (udwChnType) {
      case kDevChnEncode: ret = getEncodeChnList(szPath, pList); break;
      case kDevChnAlarmIn: ret = getAlarmInChnList(szPath, pList); break;
      case kDevChnAlarmOut: ret = getAlarmOutChnList(szPath, pList); break;
      case kDevChnDecode: ret = getDecodeChnList(szPath, pList); break;
      case kDevChnAudio: ret = getAudioChnList(szPath, pList); break;
      case kDevChnAlarmPoint: ret = getAlarmPointChnList(szPath, pList); break;
      case kDevChnDoor: ret = getDoorChnList(szPath, pList); break;
      default: ret = getXWEncodeChnList(szPath, pList); break;
    }
  }
  if (ret != 0) {
    SDK_LOG(4, "GetChannelListEx failed, retcode: %d, channel type: %d ", ret, udwChnType);
    return ret;
  }
  return 0;
}

}  // namespace ns_RirIRE
