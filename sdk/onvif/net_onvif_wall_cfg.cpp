// TV-wall configurations and monitor resources of a decoder logged in over
// ONVIF (ZEZE requests whose video modes are checked and named first), and
// its serial ports, numbered by the device object in the order the device
// first listed them.
#include <cstring>
#include <list>
#include <string>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/zeze_codes.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kFail = -1;
// Limits both the positions taken from one device listing and the entries written to the caller's
// record.
constexpr uint32_t kMaxComPorts = TALVEX_XW_SERIAL_INFO_MAX;

// Names every entry's mode; -1 when all are known, else the position of
// the first unknown code (entries before it keep their names).
template <typename Entry>
int64_t nameEntryFormats(Entry *entries, uint32_t count) {
  // The 64-bit result has room for every uint32_t position as well as -1. With a count of 0 the
  // loop never touches entries, so a null pointer is fine then.
  for (uint32_t i = 0; i < count; ++i) {
    if (getVideoModeName(entries[i].udwFormat, entries[i].szFormat) != 1) return i;
  }
  return -1;
}

// Works for both the plain and the V30 record. The wall's own mode is checked before the specs, so
// when it is unknown no spec gets a name. The create flag changes just the log text.
template <typename Cfg>
int32_t nameWallFormats(Cfg &cfg, tagTALVEXXWFormatSpec *specs, uint32_t count, bool create) {
  // A null spec array is accepted when there is nothing to read from it.
  if (count > 0 && specs == nullptr) return kInvalidParam;
  if (getVideoModeName(cfg.udwFormat, cfg.szFormat) != 1) {
    if (create) {
      SDK_LOG(4, "XW Create TVWall CFG fail, udwFormat : %u", cfg.udwFormat);
    } else {
      SDK_LOG(4, "XW Modify TVWall CFG fail, udwFormat : %u, userID ", cfg.udwFormat);
    }
    return kInvalidParam;
  }
  const int64_t bad = nameEntryFormats(specs, count);
  if (bad < 0) return 0;
  // The position is below count here, so it fits in 32 bits and specs[i] is the entry that failed.
  const auto i = static_cast<uint32_t>(bad);
  if (create) {
    SDK_LOG(4, "XW Create TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i,
            specs[i].udwFormat);
  } else {
    SDK_LOG(4, "XW Modify TVWall CFG fail, astFormatSpec[%u].udwFormat : %u", i,
            specs[i].udwFormat);
  }
  return kInvalidParam;
}

// For the record whose specs sit in a fixed array: a count above TALVEX_XW_FORMAT_SPEC_MAX is cut
// to that size, so the naming loop stays within the array.
uint32_t fixedSpecCount(const tagTALVEXXWTVWallCfg &cfg) {
  return cfg.udwFormatSpecNum > TALVEX_XW_FORMAT_SPEC_MAX ? TALVEX_XW_FORMAT_SPEC_MAX
                                                          : cfg.udwFormatSpecNum;
}

}  // namespace

// The mode names are written into the caller's record, which is then handed to the request. A
// refusal sends nothing, though names set before the unknown code remain in the record.
int32_t CNetOnvif::createXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr) return kInvalidParam;
  if (int32_t rc = nameWallFormats(*pstCfg, pstCfg->astFormatSpec, fixedSpecCount(*pstCfg), true)) {
    return rc;
  }
  return m_oZezeManager.createXWTVWallCfg(pstCfg, pudwLastChange);
}

int32_t CNetOnvif::modifyXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr) return kInvalidParam;
  if (int32_t rc =
          nameWallFormats(*pstCfg, pstCfg->astFormatSpec, fixedSpecCount(*pstCfg), false)) {
    return rc;
  }
  return m_oZezeManager.modifyXWTVWallCfg(pstCfg, pudwLastChange);
}

// Applies the same check as createXWTVWallCfg, with the wall mode first and then the specs in
// order, to the V30 record and its own request.
int32_t CNetOnvif::createXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstTVWallCfg,
                                         uint32_t *pudwLastChange) {
  if (pstTVWallCfg == nullptr) return kInvalidParam;
  if (int32_t rc = nameWallFormats(*pstTVWallCfg, pstTVWallCfg->astFormatSpec,
                                   pstTVWallCfg->udwFormatSpecNum, true)) {
    return rc;
  }
  return m_oZezeManager.createXWTVWallCfg_V30(pstTVWallCfg, pudwLastChange);
}

int32_t CNetOnvif::modifyXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstTVWallCfg,
                                         uint32_t *pudwLastChange) {
  if (pstTVWallCfg == nullptr) return kInvalidParam;
  if (int32_t rc = nameWallFormats(*pstTVWallCfg, pstTVWallCfg->astFormatSpec,
                                   pstTVWallCfg->udwFormatSpecNum, false)) {
    return rc;
  }
  return m_oZezeManager.modifyXWTVWallCfg_V30(pstTVWallCfg, pudwLastChange);
}

// Names every monitor's mode before the request, so one unknown code holds back the whole batch. A
// zero count passes the checks and goes on to the request with nothing named.
int32_t CNetOnvif::createMonitorResource(tagTALVEXXWMonitorResInfoList *pstMonitorResInfoList,
                                         tagTALVEXXWMonitorResultList *pstMonitorResultList) {
  if (pstMonitorResInfoList == nullptr) return kInvalidParam;
  tagTALVEXXWMonitorResInfo *entries = pstMonitorResInfoList->pstMonitorResInfoList;
  if (pstMonitorResInfoList->udwNum > 0 && entries == nullptr) return kInvalidParam;
  const int64_t bad = nameEntryFormats(entries, pstMonitorResInfoList->udwNum);
  if (bad >= 0) {
    SDK_LOG(4, "XW Create Monitor Resource fail, pstMonitorResInfoList[%u].udwFormat : %u",
            static_cast<uint32_t>(bad), entries[bad].udwFormat);
    return kInvalidParam;
  }
  return m_oZezeManager.createMonitorResource(pstMonitorResInfoList, pstMonitorResultList);
}

// Follows the same all-or-nothing rule as createMonitorResource: with modes 11 and 0, the first
// monitor gets its name, the second stops the call with 102 and nothing is sent.
int32_t CNetOnvif::modifyMonitorResource(tagTALVEXXWMonitorInfoList *pstMonitorInfoList,
                                         uint32_t *pudwLastChange) {
  if (pstMonitorInfoList == nullptr) return kInvalidParam;
  tagTALVEXXWMonitorInfo *entries = pstMonitorInfoList->pstMonitorInfoList;
  if (pstMonitorInfoList->udwNum > 0 && entries == nullptr) return kInvalidParam;
  const int64_t bad = nameEntryFormats(entries, pstMonitorInfoList->udwNum);
  if (bad >= 0) {
    SDK_LOG(4, "XW Modify Monitor Resource fail, pstMonitorInfoList[%u].udwFormat : %u",
            static_cast<uint32_t>(bad), entries[bad].udwFormat);
    return kInvalidParam;
  }
  return m_oZezeManager.modifyMonitorResource(pstMonitorInfoList, pudwLastChange);
}

// Merges the device's port tokens into a table by position and reports the positions as COM IDs.
// Just the IDs are filled in; a port's type comes from getXWSerialCfgInfo, which needs this call
// to have run first. The display ID plays no part.
int32_t CNetOnvif::getXWSerialInfoList(int32_t /*dwDisplayerID*/,
                                       tagstTALVEXXWSerialInfoList *pstSerialList) {
  if (pstSerialList == nullptr) return kInvalidParam;
  std::list<std::string> tokens;
  const int rc = m_onvifManager.getSerialInfoList(tokens);
  if (rc != 0) {
    SDK_LOG(4, "Get XW Device Com List fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  int32_t id = 0;
  for (const std::string &token : tokens) {
    if (static_cast<uint32_t>(id) >= kMaxComPorts) break;
    CWriteLockGuard guard(m_comTokenLock);
    // An ID already in the table keeps its token. If the device later puts "Other" first, COM 0
    // still stands for the token stored there earlier, and IDs from a longer earlier listing stay
    // valid keys.
    m_mapComToken.emplace(id++, token);
  }
  // The count is the entries written: the record holds sixteen.
  CReadLockGuard guard(m_comTokenLock);
  uint32_t n = 0;
  for (const auto &entry : m_mapComToken) {
    if (n >= kMaxComPorts) break;
    pstSerialList->astSerialInfo[n++].udwID = static_cast<uint32_t>(entry.first);
  }
  pstSerialList->udwNum = n;
  return 0;
}

// Resolves the COM ID through the table that getXWSerialInfoList builds, then asks the device for
// that port. An ID not in the table gives kFail without a request.
int32_t CNetOnvif::getXWSerialCfgInfo(tagTALVEXXWSerialCfg *pstCfg) {
  if (pstCfg == nullptr) return kInvalidParam;
  const auto id = static_cast<int32_t>(pstCfg->udwID);
  std::string token;
  bool found = false;
  {
    // The lock covers just the lookup and the copy of the token. It is released at the end of this
    // block, so the device call below doesn't hold up a listing that needs the write lock.
    CReadLockGuard guard(m_comTokenLock);
    auto it = m_mapComToken.find(id);
    if (it != m_mapComToken.end()) {
      token = it->second;
      found = true;
    }
  }
  if (!found) {
    SDK_LOG(4, "Can not find the COM ID res, %s, COMID : %d", logContext().c_str(), id);
    return kFail;
  }
  int32_t type = 0;
  const int rc = m_onvifManager.getSerialCfgInfo(token, type);
  if (rc != 0) {
    SDK_LOG(4, "Get XW Com Cfg fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  // Reached after a successful reply only, so on any failure udwType keeps the caller's value.
  pstCfg->udwType = static_cast<uint32_t>(type);
  SDK_LOG(3, "getXWComCfgInfo success, %s, udwComD : %d, strComToken : %s", logContext().c_str(),
          id, token.c_str());
  return 0;
}

}  // namespace ns_RirIRE
