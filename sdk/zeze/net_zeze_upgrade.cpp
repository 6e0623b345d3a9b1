// CNetZEZE: the time, upgrade and file slots that do more than forward one
// request: the daylight-saving part of a time set, the upgrade with its
// firmware upload, one channel's upgrade state, and the plain texts of the
// file operations.
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

namespace {

// The daylight-saving part of a time record, as the DST set takes it.
tagTALVEXDSTCfgInfo dstOf(const tagTALVEXSystemTimeInfo &time) {
  tagTALVEXDSTCfgInfo dst = {};
  dst.bEnabled = time.bEnableDST & 1;
  dst.stDSTBeginTime = time.stDSTBeginTime;
  dst.stDSTEndTime = time.stDSTEndTime;
  dst.dwDSTBias = time.dwDSTBias;
  return dst;
}

template <size_t N>
std::string boundedText(const char *field) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

// ---- time --------------------------------------------------------------------------

int32_t CNetZEZE::setSystemTimeCfg(tagTALVEXSystemTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  int32_t rc = m_oZezeManager.setSyncTime(pstInfo);
  if (rc != 0) {
    SDK_LOG(4, "Set system time info fail, retcode : %d, userID : %p", rc,
            static_cast<void *>(this));
    return rc;
  }
  tagTALVEXDSTCfgInfo dst = dstOf(*pstInfo);
  rc = m_oZezeManager.setDSTCfg(&dst);
  if (rc != 0) {
    SDK_LOG(4, "Set DST config info fail, retcode : %d, userID : %p", rc,
            static_cast<void *>(this));
    return rc;
  }
  return 0;
}

// The time of one channel; daylight saving is the device's own setting.
int32_t CNetZEZE::setSyncTimeV30(uint32_t udwChannel, tagTALVEXSystemTimeInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  int32_t rc = m_oZezeManager.setSyncTimeV30(udwChannel, pstInfo);
  if (rc != 0) {
    SDK_LOG(4, "Set system time info fail, retcode : %d, userID : %p", rc,
            static_cast<void *>(this));
    return rc;
  }
  tagTALVEXDSTCfgInfo dst = dstOf(*pstInfo);
  rc = m_oZezeManager.setDSTCfg(&dst);
  if (rc != 0) {
    SDK_LOG(4, "Set DST config info fail, retcode : %d, userID : %p", rc,
            static_cast<void *>(this));
    return rc;
  }
  return 0;
}

// ---- upgrade -------------------------------------------------------------------------

int32_t CNetZEZE::upgradeDevice(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) {
  if (pstRequest == nullptr) return kZezeInvalidParam;
  tagTALVEXUpgradeRequest work = {};
  std::memcpy(&work, pstRequest, sizeof work);
  const int32_t rc = m_oZezeManager.upgradeDevice(&work, strTaskID);
  if (rc != 0) {
    SDK_LOG(4, "Upgrade device fail, retcode : %d, %s", rc, logContext().c_str());
  }
  return rc;
}

int32_t CNetZEZE::uploadDevFirmware(const char *szFilePath, const char *szTaskID) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  return m_oZezeManager.uploadDevFirmware(szFilePath, szTaskID ? szTaskID : "");
}

// ---- files ----------------------------------------------------------------------------

int32_t CNetZEZE::getConfigFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  return m_oZezeManager.getConfigFile(szFilePath);
}

int32_t CNetZEZE::setConfigFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  return m_oZezeManager.setConfigFile(szFilePath);
}

// The custom-file record: the local path (128 bytes), then the MD5 text.
int32_t CNetZEZE::uploadCustomFile(void *pstCustomFile) {
  if (pstCustomFile == nullptr) return kZezeInvalidParam;
  constexpr size_t kPathSize = 128;
  constexpr size_t kMd5Size = 64;
  const char *record = static_cast<const char *>(pstCustomFile);
  return m_oZezeManager.uploadCustomFile(boundedText<kPathSize>(record),
                                         boundedText<kMd5Size>(record + kPathSize));
}

}  // namespace ns_RirIRE
