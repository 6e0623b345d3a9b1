// CNetZEZE: the device information slots that convert what the families
// read (identity texts, output switch states, storage containers), keep the
// session's password in step after a password change (the management
// identity is read by the base, CZezeDeviceObject).
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/base/log.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

namespace {

// Copies at most `limit` characters of `src` (itself bounded by its array)
// and a NUL; the destination's bytes after that stay as they were.
template <size_t N, size_t M>
void copyText(char (&dst)[N], const char (&src)[M], size_t limit) {
  static_assert(N > 0);
  const size_t n = std::min({strnlen(src, M), limit, N - 1});
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

template <size_t N>
void copyBounded(char (&dst)[N], const char *src, size_t srcSize) {
  const size_t n = std::min(strnlen(src, srcSize), N - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

// ---- identity ----------------------------------------------------------------------

int32_t CNetZEZE::getDeviceInfo(tagTALVEXDeviceCfg *pstDeviceCfg) {
  if (pstDeviceCfg == nullptr) return kZezeInvalidParam;
  auto *info = new (std::nothrow) tagTALVEXDeviceBaseInfo();
  if (info == nullptr) return -1;
  const int32_t rc = m_oZezeManager.getDeviceInfo(info);
  if (rc == 0) {
    copyText(pstDeviceCfg->szDeviceModel, info->szDeviceModel, 63);
    copyText(pstDeviceCfg->szSerialNumber, info->szSerialNumber, 31);
    copyText(pstDeviceCfg->szFirmwareVersion, info->szFirmwareVersion, 63);
    copyText(pstDeviceCfg->szDeviceName, info->szDeviceName, 63);
    copyText(pstDeviceCfg->szManufacturer, info->szManufacturer, 63);
  }
  delete info;
  return rc;
}

// ---- output switches ---------------------------------------------------------------

// Channel 0 asks for every output; another channel for the outputs whose ID
// names that channel. Without one the caller's list is left as it was.
int32_t CNetZEZE::getAlarmOutputStatusList(int32_t dwChannelID,
                                           tagTALVEXAlarmOutputStatusList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  tagstTALVEXManualAlarmStatusList local = {};
  const int32_t rc = m_oZezeManager.getOutputSwitchesAlarmStatusList(&local);
  if (rc != 0) {
    SDK_LOG(4, "Get Channel manual alarm status cfgs fail, retcode : %d, %s dwChannelID : %d", rc,
            logContext().c_str(), dwChannelID);
    return rc;
  }
  constexpr int32_t capacity = static_cast<int32_t>(std::size(local.astStatus));
  const int32_t count = std::clamp(local.dwNum, 0, capacity);
  int32_t taken = 0;
  tagstTALVEXManualAlarmStatus kept[std::size(local.astStatus)] = {};
  for (int32_t i = 0; i < count; ++i) {
    const tagstTALVEXManualAlarmStatus &e = local.astStatus[i];
    if (dwChannelID != 0 && e.dwChannel != dwChannelID) continue;
    kept[taken++] = e;
  }
  if (dwChannelID != 0 && taken == 0) {
    SDK_LOG(4,
            "Get Channel manual alarm status cfgs fail,not find, retcode : %d, %s dwChannelID : %d",
            -1, logContext().c_str(), dwChannelID);
    return -1;
  }
  std::copy(kept, kept + taken, pstList->astStatus);
  pstList->dwSize = taken;
  return 0;
}

// ---- storage -------------------------------------------------------------------------

namespace {

struct DiskSink {
  tagTALVEXDiskInfoList &out;
  template <class Entry>
  void add(int32_t cabinet, const Entry *entries, uint32_t count, size_t capacity) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, capacity));
    for (uint32_t i = 0; i < n && out.dwSize < TALVEX_MAX_DISK_NUM; ++i) {
      const Entry &e = entries[i];
      tagTALVEXDiskInfo &d = out.astDisks[out.dwSize++];
      d = {};
      d.dwCabinetIndex = cabinet;
      d.dwSlotIndex = static_cast<int32_t>(e.udwID);
      d.dwTotalCapacity = static_cast<int32_t>(e.udwTotalCapacity);
      d.dwUsedCapacity = e.udwTotalCapacity > e.udwRemainCapacity
                             ? static_cast<int32_t>(e.udwTotalCapacity - e.udwRemainCapacity)
                             : 0;
      d.dwStatus = static_cast<int32_t>(e.udwStatus);
      if constexpr (requires { e.szManufacturer; }) {
        copyBounded(d.szManufacturer, e.szManufacturer, sizeof e.szManufacturer);
      }
    }
  }
};

}  // namespace

// Every container kind in one list; the count is the entries filled, never
// more than the list holds.
int32_t CNetZEZE::getDiskInfoList(tagTALVEXDiskInfoList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  auto *all = new (std::nothrow) tagstTALVEXStorageContainerInfoList();
  if (all == nullptr) return -1;
  const int32_t rc = m_oZezeManager.getStorageContainerInfoList(all);
  if (rc == 0) {
    pstList->dwSize = 0;
    DiskSink sink{*pstList};
    const tagstTALVEXStorageContainerInfoList &l = *all;
    sink.add(0, l.astLocalHDD, l.udwLocalHDDNum, std::size(l.astLocalHDD));
    sink.add(1, l.astSD, l.udwSDNum, std::size(l.astSD));
    sink.add(2, l.astArray, l.udwArrayNum, std::size(l.astArray));
    sink.add(3, l.astExtendCabinet1HDD, l.udwExtendCabinet1HDDNum,
             std::size(l.astExtendCabinet1HDD));
    sink.add(4, l.astExtendCabinet2HDD, l.udwExtendCabinet2HDDNum,
             std::size(l.astExtendCabinet2HDD));
    sink.add(5, l.astNAS, l.udwNASNum, std::size(l.astNAS));
    sink.add(6, l.asteSATA, l.udweSATANum, std::size(l.asteSATA));
    sink.add(7, l.astIPSAN, l.udwIPSANNum, std::size(l.astIPSAN));
  }
  delete all;
  return rc;
}

// ---- passwords -----------------------------------------------------------------------

// A change of the logged-in account's own password is the one the session
// and the next login use from now on.
int32_t CNetZEZE::modifyUser(tagTALVEXUserModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return kZezeInvalidParam;
  const int32_t rc = m_oZezeManager.modifyUser(pstModifyInfo);
  if (rc != 0) return rc;
  if (pstModifyInfo->bIsModifyPassword && !pstModifyInfo->bIsModifyOtherUser) {
    const std::string password(
        pstModifyInfo->szNewPassword,
        strnlen(pstModifyInfo->szNewPassword, sizeof pstModifyInfo->szNewPassword));
    CLoginInfo copy;
    {
      CWriteLockGuard guard(m_oLoginInfoLock);
      m_oLoginInfo.m_strPassword = password;
      copy = m_oLoginInfo;
    }
    m_oZezeManager.setLoginInfo(copy);
  }
  return 0;
}

// The families take the new password at once; the login record keeps the
// old one for the next login.
int32_t CNetZEZE::modifyPassword(tagTALVEXUserPasswordInfo *pstPasswordInfo) {
  if (pstPasswordInfo == nullptr) return kZezeInvalidParam;
  const int32_t rc = m_oZezeManager.modifyPassword(pstPasswordInfo);
  if (rc != 0) return rc;
  CLoginInfo copy = m_oZezeManager.getLoginInfo();
  copy.m_strPassword.assign(
      pstPasswordInfo->szNewPassword,
      strnlen(pstPasswordInfo->szNewPassword, sizeof pstPasswordInfo->szNewPassword));
  m_oZezeManager.setLoginInfo(copy);
  return 0;
}

// ---- files -----------------------------------------------------------------------------

int32_t CNetZEZE::importFile(int32_t dwChannel, const char *szFilePath) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  return m_oZezeManager.importFile(dwChannel, std::string(szFilePath));
}

}  // namespace ns_RirIRE
