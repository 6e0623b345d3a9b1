// CNetZEZE: the video-wall operations whose output formats travel as names.
// Every format code is looked up before anything is sent: one unknown code
// refuses the whole request, so a device never receives half a list.
#include "sdk/base/log.h"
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

}  // namespace ns_RirIRE
