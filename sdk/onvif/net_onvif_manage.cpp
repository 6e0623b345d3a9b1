// Relay outputs, recording capability, alarm snapshots, file transfers and
// management information of the ONVIF device object. Most of the work is
// the ONVIF or the ZEZE manager's; addresses the device reports are moved
// onto the address the SDK logged in with where the device sits behind a
// mapping.
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_text.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/records/talvex_system_manage_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kInputAlarmType = 3;
constexpr size_t kUrlSize = 512;
// The custom-file record: the local path, then the MD5 text.
constexpr size_t kCustomPathSize = 128;
constexpr size_t kCustomMd5Size = 64;
// The address record: the address text, then the HTTP and RTSP ports.
constexpr size_t kAddrTextSize = 32;

}  // namespace

std::string CNetOnvif::mappedUrl(const std::string &url) {
  const CLoginInfo login = getLoginInfo();
  return ReplaceUrlHostPort(url, login.m_strServerIP, static_cast<int32_t>(login.m_dwIPType),
                            static_cast<int32_t>(login.m_dwPort));
}

int32_t CNetOnvif::getAlarmOutputList(CAlarmOutputQryList *pQuery) {
  if (pQuery == nullptr) return kInvalidParam;
  std::vector<tagTALVEXAlarmOutputInfo> outputs;
  const int rc = m_onvifManager.getOutPutCfgs(outputs);
  if (rc != 0) {
    SDK_LOG(4, "Get alarm output cfg fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  const bool recorder = type == kTypeRecorder || type == kTypeRecorder2;
  for (tagTALVEXAlarmOutputInfo &output : outputs) {
    if (recorder) {
      char name[sizeof output.szName + 1] = {};
      memcpy(name, output.szName, sizeof output.szName);
      outPutToken2ChannelID(name, output.dwChannel);
    }
    pQuery->m_lstAlarmOutput.push_back(output);
  }
  return 0;
}

int32_t CNetOnvif::getRecordingCap(bool *pbSupport) {
  if (pbSupport == nullptr) return kInvalidParam;
  if (!m_onvifManager.isSupportRecording()) {
    *pbSupport = false;
    return 0;
  }
  *pbSupport = true;
  if (m_dwManufacturer != 1) return 0;
  int32_t count = 0;
  const int rc = m_onvifManager.getRecordingSummary(count);
  if (rc != 0) {
    SDK_LOG(4, "Get Recording Summary fail, retcode : %d, %s", rc, logContext().c_str());
    *pbSupport = false;
    return rc;
  }
  if (count <= 0) *pbSupport = false;
  return 0;
}

int32_t CNetOnvif::getAlarmSnapShotURL(tagTALVEXAlarmSnapShotCond *pstCond,
                                       CAlarmPicQryList *pQuery) {
  if (pstCond == nullptr || pQuery == nullptr) return kInvalidParam;
  const int32_t rc = pstCond->enAlarmType == kInputAlarmType
                         ? m_oZezeManager.getAlarmInputSnapShotURL(pstCond, pQuery)
                         : m_oZezeManager.getAlarmSnapShotURL(pstCond, pQuery);
  if (rc != 0) {
    SDK_LOG(4, "Get Alarm SnapShot URLs fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (getLoginInfo().m_dwConnectMode != 0) {
    for (tagTALVEXAlarmSnapShotPicInfo &pic : pQuery->m_lstPicInfo) {
      copyText(pic.szURL, mappedUrl(std::string(pic.szURL, strnlen(pic.szURL, sizeof(pic.szURL)))));
    }
  }
  return 0;
}

int32_t CNetOnvif::saveSnapShotFile(tagTALVEXPicFileInfo *pstPicFileInfo) {
  if (pstPicFileInfo == nullptr) return kInvalidParam;
  copyText(pstPicFileInfo->szURL,
           mappedUrl(std::string(pstPicFileInfo->szURL,
                                 strnlen(pstPicFileInfo->szURL, sizeof(pstPicFileInfo->szURL)))));
  return m_oZezeManager.saveSnapShotFile(pstPicFileInfo);
}

int32_t CNetOnvif::downloadFileStream(tagTALVEXFileStreamInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  const CLoginInfo login = getLoginInfo();
  const std::string path(pstInfo->szUrl, strnlen(pstInfo->szUrl, sizeof(pstInfo->szUrl)));
  char url[kUrlSize] = {};
  snprintf(url, sizeof(url), "HTTP://%s:%hu%s", login.m_strServerIP.c_str(),
           static_cast<unsigned short>(login.m_dwPort), path.c_str());
  if (login.m_dwConnectMode != 0) copyText(pstInfo->szUrl, mappedUrl(path));
  return m_oZezeManager.downloadFileStream(url, pstInfo);
}

int32_t CNetOnvif::uploadCustomFile(void *pstCustomFile) {
  if (pstCustomFile == nullptr) return kInvalidParam;
  const char *record = static_cast<const char *>(pstCustomFile);
  return m_oZezeManager.uploadCustomFile(
      std::string(record, strnlen(record, kCustomPathSize)),
      std::string(record + kCustomPathSize, strnlen(record + kCustomPathSize, kCustomMd5Size)));
}

int32_t CNetOnvif::importFile(int32_t dwChannel, const char *szFilePath) {
  if (szFilePath == nullptr) return kInvalidParam;
  return m_oZezeManager.importFile(dwChannel, std::string(szFilePath));
}

int32_t CNetOnvif::getDevAddrInfo(void *pstAddrInfo) {
  if (pstAddrInfo == nullptr) return kInvalidParam;
  char *record = static_cast<char *>(pstAddrInfo);
  const std::string address = getLoginInfo().m_strServerIP;
  const size_t len = address.size() < kAddrTextSize - 1 ? address.size() : kAddrTextSize - 1;
  memcpy(record, address.data(), len);
  record[len] = '\0';
  const int32_t ports[2] = {m_dwHttpPort, m_dwRtspPort};
  memcpy(record + kAddrTextSize, ports, sizeof(ports));
  return 0;
}

}  // namespace ns_RirIRE
