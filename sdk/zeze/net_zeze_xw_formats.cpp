// CNetZEZE: the video-wall operations whose output formats travel as names.
// Every format code is looked up before anything is sent: one unknown code
// refuses the whole request, so a device never receives half a list.
#include "sdk/base/log.h"
#include <algorithm>
#include <iterator>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_codes.h"

namespace ns_RirIRE {
namespace {

static_assert(TALVEX_XW_FORMAT_NAME_LEN >= kVideoModeNameSize, "a format name fits its field");

// Fills the name of each entry from its code; false at the first code
// without a name (the entries before it keep theirs).
template <class Entry, class Log>
bool nameFormats(Entry *entries, uint32_t count, Log log) {
  for (uint32_t i = 0; i < count; ++i) {
    if (getVideoModeName(entries[i].udwFormat, entries[i].szFormat) != 1) {
      log(i, entries[i].udwFormat);
      return false;
    }
  }
  return true;
}

}  // namespace

int32_t CNetZEZE::createMonitorResource(tagTALVEXXWMonitorResInfoList *pstMonitorResInfoList,
                                        tagTALVEXXWMonitorResultList *pstMonitorResultList) {
  if (pstMonitorResInfoList == nullptr || pstMonitorResultList == nullptr) return 102;
  tagTALVEXXWMonitorResInfoList &list = *pstMonitorResInfoList;
  if (list.udwNum != 0 && list.pstMonitorResInfoList == nullptr) return 102;
  if (!nameFormats(list.pstMonitorResInfoList, list.udwNum, [](uint32_t i, uint32_t code) {
        SDK_LOG_AS(4, "createMonitorResource",
                   "XW Create Monitor Resource fail, pstMonitorResInfoList[%u].udwFormat : %u", i,
                   code);
      })) {
    return 102;
  }
  return m_oZezeManager.createMonitorResource(pstMonitorResInfoList, pstMonitorResultList);
}

int32_t CNetZEZE::modifyMonitorResource(tagTALVEXXWMonitorInfoList *pstMonitorInfoList,
                                        uint32_t *pudwLastChange) {
  if (pstMonitorInfoList == nullptr || pudwLastChange == nullptr) return 102;
  tagTALVEXXWMonitorInfoList &list = *pstMonitorInfoList;
  if (list.udwNum != 0 && list.pstMonitorInfoList == nullptr) return 102;
  if (!nameFormats(list.pstMonitorInfoList, list.udwNum, [](uint32_t i, uint32_t code) {
        SDK_LOG_AS(4, "modifyMonitorResource",
                   "XW Modify Monitor Resource fail, pstMonitorInfoList[%u].udwFormat : %u", i,
                   code);
      })) {
    return 102;
  }
  return m_oZezeManager.modifyMonitorResource(pstMonitorInfoList, pudwLastChange);
}

namespace {

// Names the wall's own format and those of its first `n` special formats;
// false at the first code without a name, after its line.
template <class TopLog, class Log>
bool nameWallFormats(uint32_t format, char (&name)[TALVEX_XW_FORMAT_NAME_LEN],
                     tagTALVEXXWFormatSpec *specs, uint32_t n, TopLog topLog, Log entryLog) {
  if (getVideoModeName(format, name) != 1) {
    topLog(format);
    return false;
  }
  return nameFormats(specs, n, entryLog);
}

}  // namespace

int32_t CNetZEZE::createXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return 102;
  const uint32_t n = std::min<uint32_t>(pstCfg->udwFormatSpecNum, std::size(pstCfg->astFormatSpec));
  if (!nameWallFormats(
          pstCfg->udwFormat, pstCfg->szFormat, pstCfg->astFormatSpec, n,
          [](uint32_t code) {
            SDK_LOG_AS(4, "createXWTVWallCfg", "XW Create TVWall CFG fail, udwFormat : %u", code);
          },
          [](uint32_t i, uint32_t code) {
            SDK_LOG_AS(4, "createXWTVWallCfg",
                       "XW Create TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i, code);
          })) {
    return 102;
  }
  return m_oZezeManager.createXWTVWallCfg(pstCfg, pudwLastChange);
}

int32_t CNetZEZE::modifyXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return 102;
  const uint32_t n = std::min<uint32_t>(pstCfg->udwFormatSpecNum, std::size(pstCfg->astFormatSpec));
  if (!nameWallFormats(
          pstCfg->udwFormat, pstCfg->szFormat, pstCfg->astFormatSpec, n,
          [](uint32_t code) {
            SDK_LOG_AS(4, "modifyXWTVWallCfg", "XW Modify TVWall CFG fail, udwFormat : %u, userID ",
                       code);
          },
          [](uint32_t i, uint32_t code) {
            SDK_LOG_AS(4, "modifyXWTVWallCfg",
                       "XW Modify TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i, code);
          })) {
    return 102;
  }
  return m_oZezeManager.modifyXWTVWallCfg(pstCfg, pudwLastChange);
}

int32_t CNetZEZE::createXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return 102;
  if (pstCfg->udwFormatSpecNum != 0 && pstCfg->astFormatSpec == nullptr) return 102;
  if (!nameWallFormats(
          pstCfg->udwFormat, pstCfg->szFormat, pstCfg->astFormatSpec, pstCfg->udwFormatSpecNum,
          [](uint32_t code) {
            SDK_LOG_AS(4, "createXWTVWallCfg_V30", "XW Create TVWall CFG fail, udwFormat : %u",
                       code);
          },
          [](uint32_t i, uint32_t code) {
            SDK_LOG_AS(4, "createXWTVWallCfg_V30",
                       "XW Create TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i, code);
          })) {
    return 102;
  }
  return m_oZezeManager.createXWTVWallCfg_V30(pstCfg, pudwLastChange);
}

int32_t CNetZEZE::modifyXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return 102;
  if (pstCfg->udwFormatSpecNum != 0 && pstCfg->astFormatSpec == nullptr) return 102;
  if (!nameWallFormats(
          pstCfg->udwFormat, pstCfg->szFormat, pstCfg->astFormatSpec, pstCfg->udwFormatSpecNum,
          [](uint32_t code) {
            SDK_LOG_AS(4, "modifyXWTVWallCfg_V30",
                       "XW Modify TVWall CFG fail, udwFormat : %u, userID ", code);
          },
          [](uint32_t i, uint32_t code) {
            SDK_LOG_AS(4, "modifyXWTVWallCfg_V30",
                       "XW Modify TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i, code);
          })) {
    return 102;
  }
  return m_oZezeManager.modifyXWTVWallCfg_V30(pstCfg, pudwLastChange);
}

}  // namespace ns_RirIRE
