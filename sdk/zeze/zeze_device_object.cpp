#include "sdk/zeze/zeze_device_object.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/dynamic_password.h"
#include "sdk/base/url.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/core/single_object.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/passive_decode.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kNotFound = 11;
constexpr int32_t kFail = -1;
// Single-channel devices report one device-wide upgrade state.
constexpr uint32_t kSingleCamera = 1;
constexpr uint32_t kSingleDevice = 2;
constexpr int32_t kUpgradeFromFile = 3;
constexpr size_t kSnapPathSize = 260;

}  // namespace

bool PassiveRealplayPort(const char *url, int32_t &port) {
  const char *colon = std::strrchr(url, ':');
  if (colon == nullptr && url[0] != '\0') return false;
  const long parsed = std::strtol(colon != nullptr ? colon + 1 : url, nullptr, 10);
  port = static_cast<int32_t>(std::clamp<long>(parsed, INT32_MIN, INT32_MAX));
  return true;
}

CLoginInfo CZezeDeviceObject::loginInfoCopy() {
  CReadLockGuard guard(m_oLoginInfoLock);
  return m_oLoginInfo;
}

std::string CZezeDeviceObject::addressForLog() {
  CReadLockGuard guard(m_oLoginInfoLock);
  return m_oLoginInfo.m_strServerIP;
}

std::string CZezeDeviceObject::logContext() {
  return DeviceLogContext(addressForLog(), static_cast<void *>(this));
}

std::string CZezeDeviceObject::logContext(int32_t channel) {
  return DeviceLogContext(addressForLog(), "chl", channel, static_cast<void *>(this));
}

std::string CZezeDeviceObject::logContext(const char *label, int32_t value) {
  return DeviceLogContext(addressForLog(), label, value, static_cast<void *>(this));
}

// ---- device information ----------------------------------------------------------

int32_t CZezeDeviceObject::getDevManageInfo(tagTALVEXDevManageInfo *pstDevManageInfo) {
  if (pstDevManageInfo == nullptr) return kZezeInvalidParam;
  // The family fills up to 64 bytes; the record's fields are that long.
  static_assert(sizeof(pstDevManageInfo->szActivationCode) == 64);
  static_assert(sizeof(pstDevManageInfo->szSerialNumber) == 64);
  int32_t rc = m_oZezeManager.getDevActiveCode(pstDevManageInfo->szActivationCode);
  if (rc != 0) {
    SDK_LOG(4, "Get Device ActiveCode fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  rc = m_oZezeManager.getDevSerailNum(pstDevManageInfo->szSerialNumber);
  if (rc != 0) {
    SDK_LOG(4, "Get Device SerailNum fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  return 0;
}

// ---- dynamic password ----------------------------------------------------------

void CZezeDeviceObject::setDynamicPasswdInfo(const char *pszDevSN, const char *pszTag,
                                             const char *pszKey) {
  {
    CWriteLockGuard guard(m_oDynamicLock);
    m_strDynKey = pszKey != nullptr ? pszKey : "";
    m_strDynTag = pszTag != nullptr ? pszTag : "";
    m_strCloudDevSN = pszDevSN != nullptr ? pszDevSN : "";
  }
  m_bDynamicPasswd = true;
}

bool CZezeDeviceObject::isDynamicPasswd() { return m_bDynamicPasswd; }

int32_t CZezeDeviceObject::dynamicPasswdNow(std::string &password) {
  CSingleObject *sdk = GetSingleObject();
  const std::string cloudTime = sdk != nullptr ? sdk->getCloudSrvTime() : std::string();
  std::string tag, key, serial;
  {
    CReadLockGuard guard(m_oDynamicLock);
    tag = m_strDynTag;
    key = m_strDynKey;
    serial = m_strCloudDevSN;
  }
  return CalcDynamicPasswd(tag, key, cloudTime, serial, password);
}

std::string CZezeDeviceObject::cloudDevSerial() {
  CReadLockGuard guard(m_oDynamicLock);
  return m_strCloudDevSN;
}

// ---- passive decode ---------------------------------------------------------------

int32_t CZezeDeviceObject::startPassiveDecode(tagTALVEXXWDisplayerID *pstDisplayerID,
                                              tagTALVEXXWStreamInfo *pstStreamInfo,
                                              uint32_t *pudwTaskNo) {
  if (pstDisplayerID == nullptr || pstStreamInfo == nullptr || pudwTaskNo == nullptr) {
    return kZezeInvalidParam;
  }
  const std::string ip = addressForLog();
  const char *field = pstStreamInfo->stVideoInSource.szURL;
  const std::string url(field, strnlen(field, sizeof pstStreamInfo->stVideoInSource.szURL));
  int32_t port = 0;
  const bool portRead = PassiveRealplayPort(url.c_str(), port);
  if (m_ePassiveCheck == PassiveAddressCheck::BeforeStart && !portRead) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(url).c_str());
    return kZezeInvalidParam;
  }
  int32_t rc = m_oZezeManager.startXWRealPlay(pstDisplayerID, pstStreamInfo, pudwTaskNo);
  if (rc != 0) {
    SDK_LOG(4, "start XW RealPlay fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  const uint32_t task = *pudwTaskNo;
  {
    CWriteLockGuard guard(m_oXWDisplayerLock);
    m_mapXWDisplayerID.emplace(task, *pstDisplayerID);
  }
  {
    CReadLockGuard guard(m_oPassiveSocketLock);
    if (m_mapPassiveSocket.count(task) != 0) return 0;
  }
  if (!portRead) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(url).c_str());
    return kZezeInvalidParam;
  }
  // The channel would be opened to the device's address, this port and the
  // source's transport mode.
  int32_t handle = 0;
  rc = StubReturnZero();
  if (rc != 0) {
    SDK_LOG(4, "create socket fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  CWriteLockGuard guard(m_oPassiveSocketLock);
  m_dwPassivePort = port;
  m_mapPassiveSocket.emplace(task, CPassiveSocketInfo{handle, port});
  return 0;
}

int32_t CZezeDeviceObject::sendPassiveData(uint32_t udwTaskNo, tagTALVEXXWPassiveData *pstData) {
  if (pstData == nullptr) return kZezeInvalidParam;
  CPassiveSocketInfo channel;
  {
    CReadLockGuard guard(m_oPassiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) return kFail;
    channel = it->second;
  }
  const std::string ip = addressForLog();
  const int rc = StubReturnZeroEx(channel.dwSocket, reinterpret_cast<intptr_t>(ip.c_str()),
                                  channel.dwPort, pstData->udwDataType, pstData->udwDataLen,
                                  reinterpret_cast<intptr_t>(pstData->pbyData));
  if (rc != 0) {
    SDK_LOG(4, "Send data fail, retcode : %d, IP : %s", rc, ip.c_str());
    return rc;
  }
  return 0;
}

int32_t CZezeDeviceObject::stopPassiveDecode(uint32_t udwTaskNo) {
  tagTALVEXXWDisplayerID pane{};
  {
    CWriteLockGuard guard(m_oXWDisplayerLock);
    auto it = m_mapXWDisplayerID.find(udwTaskNo);
    if (it == m_mapXWDisplayerID.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find ID info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return kFail;
    }
    pane = it->second;
    m_mapXWDisplayerID.erase(it);
  }
  int32_t handle = -1;
  {
    CWriteLockGuard guard(m_oPassiveSocketLock);
    auto it = m_mapPassiveSocket.find(udwTaskNo);
    if (it == m_mapPassiveSocket.end()) {
      SDK_LOG(4, "Stop passive decode fail, Not find socket info. taskno:%d",
              static_cast<int>(udwTaskNo));
      return kFail;
    }
    handle = it->second.dwSocket;
    m_mapPassiveSocket.erase(it);
  }
  const int32_t rc = m_oZezeManager.stopXWRealPlay(&pane, udwTaskNo);
  StubReturnArg(reinterpret_cast<void *>(static_cast<intptr_t>(handle)));
  if (rc != 0) {
    SDK_LOG(4, "Stop passive decode fail, iRet:%d, taskno:%d", rc, static_cast<int>(udwTaskNo));
  }
  return 0;
}

// ---- snapshot file ----------------------------------------------------------------

int32_t CZezeDeviceObject::saveSnapShotFileByURL(void *pstSnapShotFileReq) {
  auto *req = static_cast<tagTALVEXPicFileInfo *>(pstSnapShotFileReq);
  if (req == nullptr) return kZezeInvalidParam;
  char file[kSnapPathSize] = {};
  const int n = std::snprintf(file, sizeof file, "%.*s.jpg",
                              static_cast<int>(strnlen(req->szFileName, sizeof req->szFileName)),
                              req->szFileName);
  if (n < 0 || static_cast<size_t>(n) >= sizeof file) {
    // A cut name would write somewhere the caller did not ask for.
    SDK_LOG(4, "Save SnapShotFile fail, file name too long : %d", n);
    return kZezeInvalidParam;
  }
  CreateDirectory(file);
  const std::string url(req->szURL, strnlen(req->szURL, sizeof req->szURL));
  return m_oZezeManager.saveSnapShotFileByURL(url.c_str(), file);
}

// ---- upgrade ----------------------------------------------------------------------

int32_t CZezeDeviceObject::upgradeDeviceChl(tagTALVEXUpgradeRequest *pstRequest,
                                            std::string &strTaskID) {
  if (pstRequest == nullptr) return kZezeInvalidParam;
  const std::string file(pstRequest->szFilePath,
                         strnlen(pstRequest->szFilePath, sizeof pstRequest->szFilePath));
  const bool fromFile = pstRequest->dwUpgradeType == kUpgradeFromFile;
  if (pstRequest->dwChannelNum == 0) {
    int32_t rc = m_oZezeManager.upgradeDevice(pstRequest, strTaskID);
    if (rc != 0) {
      SDK_LOG(4, "Upgrade device fail, retcode : %d, %s", rc, logContext().c_str());
      return rc;
    }
    if (!fromFile) return 0;
    rc = m_oZezeManager.uploadDevFirmware(file, strTaskID);
    if (rc != 0) {
      SDK_LOG(4, "Upgrade device. Upload file fail, retcode : %d, %s", rc, logContext().c_str());
    }
    return rc;
  }
  int32_t rc = m_oZezeManager.upgradeDevChl(pstRequest, strTaskID);
  if (rc != 0) {
    SDK_LOG(4, "Upgrade device by Channel fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (!fromFile) return 0;
  rc = m_oZezeManager.uploadFirmwareChl(file, strTaskID);
  if (rc != 0) {
    SDK_LOG(4, "Upgrade device. Upload file by Channel fail, retcode : %d, %s", rc,
            logContext().c_str());
  }
  return rc;
}

int32_t CZezeDeviceObject::getUpgradeStatusByChl(uint32_t udwChannelID,
                                                 tagTALVEXUpgradeStatus *pstStatus) {
  if (pstStatus == nullptr) return kZezeInvalidParam;
  if (udwChannelID == 0) return m_oZezeManager.getUpgradeStatus(pstStatus);
  CUpgradeStatusQryList list;
  const int32_t rc = getUpgradeStatusList(&list);
  if (rc != 0) return rc;
  for (const tagTALVEXUpgradeStatus &status : list.m_lstStatus) {
    if (status.dwChannelID == static_cast<int32_t>(udwChannelID)) {
      *pstStatus = status;
      return 0;
    }
  }
  SDK_LOG(4, "Get updgrade status by chl fail, not find the chlID : %d, %s",
          static_cast<int32_t>(udwChannelID), logContext().c_str());
  return kNotFound;
}

int32_t CZezeDeviceObject::getUpgradeStatusList(CUpgradeStatusQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  const uint32_t type = loginInfoCopy().m_dwDeviceType;
  if (type != kSingleCamera && type != kSingleDevice) {
    return m_oZezeManager.getUpgradeStatusList(pQuery);
  }
  tagTALVEXUpgradeStatus status = {};
  const int32_t rc = m_oZezeManager.getUpgradeStatus(&status);
  if (rc != 0) {
    SDK_LOG(4, "Get updgrade statuses fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  pQuery->m_lstStatus.push_back(status);
  return 0;
}

}  // namespace ns_RirIRE
