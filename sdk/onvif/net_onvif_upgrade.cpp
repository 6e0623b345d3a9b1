// Firmware upgrade and configuration file of the ONVIF device object. The
// standard way asks the device service for an upload address and posts the
// image there; the maker's way goes through the ZEZE side. The configuration
// file tries the ONVIF backup first.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/http/http.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_xml.h"
#include "sdk/records/talvex_system_config_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kUploadFailed = 19;
// A device that wants the image later than this is not waited for.
constexpr int32_t kMaxUploadDelayMs = 21000;

}  // namespace

int32_t CNetOnvif::upgradeDevFirmware(const char *szFilePath, int32_t *pdwDownTime) {
  if (szFilePath == nullptr || pdwDownTime == nullptr) return kInvalidParam;
  COnvifUpgradeInfo upgrade;
  const int rc = m_onvifManager.startFirmwareUpgrade(upgrade);
  if (rc != 0) {
    SDK_LOG(4, "Upgrade device firmware fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (upgrade.uploadDelayMs >= kMaxUploadDelayMs) {
    SDK_LOG(4, "Upload delay is too long, upload delay : %d", upgrade.uploadDelayMs);
    return kUploadFailed;
  }
  // The credentials go to the host the user logged in to, whatever host the
  // device names: a device must not be able to send them elsewhere.
  const CLoginInfo login = getLoginInfo();
  const std::string url = onvifLoginAddress(upgrade.uploadUrl, login);
  if (url.empty()) {
    SDK_LOG(4, "Http Post upgrade device firmware fail, retcode : %d, %s", kUploadFailed,
            logContext().c_str());
    return kUploadFailed;
  }
  if (upgrade.uploadDelayMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(upgrade.uploadDelayMs));
  }
  *pdwDownTime = upgrade.expectedDownTimeMs;
  // Digest is answered over plain HTTP, Basic only over HTTPS; a redirect
  // is not followed and counts as a failed upload.
  const int post =
      httpPostFile(url, szFilePath, login.m_strUserName.c_str(), login.m_strPassword.c_str());
  if (post != 0) {
    SDK_LOG(4, "Http Post upgrade device firmware fail, retcode : %d, %s", post,
            logContext().c_str());
    return kUploadFailed;
  }
  return 0;
}

int32_t CNetOnvif::upgradeDevice(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) {
  if (pstRequest == nullptr) return kInvalidParam;
  // The device itself: the type alone, no channels, no file.
  tagTALVEXUpgradeRequest work = {};
  work.dwUpgradeType = pstRequest->dwUpgradeType;
  return m_oZezeManager.upgradeDevice(&work, strTaskID);
}

int32_t CNetOnvif::uploadDevFirmware(const char *szFilePath, const char *szTaskID) {
  if (szFilePath == nullptr || szTaskID == nullptr) return kInvalidParam;
  return m_oZezeManager.uploadDevFirmware(std::string(szFilePath), std::string(szTaskID));
}

int32_t CNetOnvif::getConfigFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kInvalidParam;
  if (m_onvifManager.getConfigFile(szFilePath) == 0) return 0;
  return m_oZezeManager.getConfigFile(std::string(szFilePath));
}

int32_t CNetOnvif::setConfigFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kInvalidParam;
  if (m_onvifManager.setConfigFile(szFilePath) == 0) return 0;
  return m_oZezeManager.setConfigFile(std::string(szFilePath));
}

}  // namespace ns_RirIRE
