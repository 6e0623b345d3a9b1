// Focus, IR-cut filter and defogging of a channel's video source, and the
// device's disks, on the ONVIF device object. Each imaging write changes one
// setting: the imaging service writes the device's own settings back with
// only that one replaced.
#include <algorithm>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_device_info_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
// setImagingSettings kinds.
constexpr int32_t kSetFocus = 1;
constexpr int32_t kSetDefogging = 3;
constexpr int32_t kSetIrCut = 4;
// ONVIF AutoFocusMode.
constexpr int32_t kOnvifFocusAuto = 0;
constexpr int32_t kOnvifFocusManual = 1;
// The SDK's focus modes.
constexpr int32_t kFocusAuto = 1;
constexpr int32_t kFocusManual = 2;
constexpr int32_t kIrCutModes = 3;
constexpr int32_t kDiskStatusOther = 7;

const char *const kDiskStatus[] = {"Empty",     "Unformat", "Formating", "Run",
                                   "Hibernate", "Abnormal", "Unknown"};

}  // namespace

int32_t CNetOnvif::getFocusInfo(int32_t dwChannel, tagTALVEXFocusInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Get focus info. ", token)) return rc;
  COnvifImagingSettings settings;
  const int rc = m_onvifManager.getImagingSettings(token, settings);
  if (rc != 0) {
    SDK_LOG(4, "Get focus info. Get imaging settings fail, retcode : %d, %s", rc,
            logContext(dwChannel).c_str());
    return rc;
  }
  pstInfo->dwFocusMode = settings.focusMode == kOnvifFocusManual ? kFocusManual : kFocusAuto;
  return 0;
}

int32_t CNetOnvif::setFocusInfo(int32_t dwChannel, tagTALVEXFocusInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Set focus info. ", token)) return rc;
  COnvifImagingSettings settings;
  settings.focusMode = pstInfo->dwFocusMode == kFocusManual ? kOnvifFocusManual : kOnvifFocusAuto;
  return m_onvifManager.setImagingSettings(token, kSetFocus, settings);
}

int32_t CNetOnvif::getIrCutFilterInfo(int32_t dwChannel, tagTALVEXIrCutFilterInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Get Ir Cut Filter Info. ", token)) return rc;
  COnvifImagingSettings settings;
  const int rc = m_onvifManager.getImagingSettings(token, settings);
  if (rc != 0) {
    SDK_LOG(4, "Get Ir Cut Filter Info. Get imaging settings fail, retcode : %d, %s", rc,
            logContext("channel ID", dwChannel).c_str());
    return rc;
  }
  if (settings.irCutFilterMode < 0 || settings.irCutFilterMode >= kIrCutModes) {
    SDK_LOG(4, "Get Ir Cut Filter Info. Invalid param, not find IrCutFilterMode : %d, %s",
            settings.irCutFilterMode, logContext("channel ID", dwChannel).c_str());
    return kInvalidParam;
  }
  pstInfo->dwIrCutFilterMode = settings.irCutFilterMode;
  return 0;
}

int32_t CNetOnvif::setIrCutFilterInfo(int32_t dwChannel, tagTALVEXIrCutFilterInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Set Ir Cut Filter Info. ", token)) return rc;
  if (pstInfo->dwIrCutFilterMode < 0 || pstInfo->dwIrCutFilterMode >= kIrCutModes) {
    SDK_LOG(4, "Set Ir Cut Filter Info. Invalid param, not find IrCutFilterMode : %d, %s",
            pstInfo->dwIrCutFilterMode, logContext("channel ID", dwChannel).c_str());
    return kInvalidParam;
  }
  COnvifImagingSettings settings;
  settings.irCutFilterMode = pstInfo->dwIrCutFilterMode;
  return m_onvifManager.setImagingSettings(token, kSetIrCut, settings);
}

int32_t CNetOnvif::getDefoggingInfo(int32_t dwChannel, tagTALVEXDefoggingInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Get Defogging Info. ", token)) return rc;
  COnvifImagingSettings settings;
  const int rc = m_onvifManager.getImagingSettings(token, settings);
  if (rc != 0) {
    SDK_LOG(4, "Get Defogging Info. Get imaging settings fail, retcode : %d, %s", rc,
            logContext("channel ID", dwChannel).c_str());
    return rc;
  }
  if (settings.defoggingMode == "ON") {
    pstInfo->dwDefoggingMode = 0;
    pstInfo->fDefoggingLevel = settings.defoggingLevel;
  } else if (settings.defoggingMode == "OFF") {
    pstInfo->dwDefoggingMode = 1;
  } else {
    SDK_LOG(4, "Get Defogging Info. Invalid param, not find DefoggingMode : %s, %s",
            settings.defoggingMode.c_str(), logContext("channel ID", dwChannel).c_str());
    return kInvalidParam;
  }
  return 0;
}

int32_t CNetOnvif::setDefoggingInfo(int32_t dwChannel, tagTALVEXDefoggingInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  std::string token;
  if (int32_t rc = videoSourceToken(dwChannel, "Set Defogging Info. ", token)) return rc;
  COnvifImagingSettings settings;
  if (pstInfo->dwDefoggingMode == 0) {
    settings.defoggingMode = "ON";
  } else if (pstInfo->dwDefoggingMode == 1) {
    settings.defoggingMode = "OFF";
  } else {
    SDK_LOG(4, "Set Defogging Info. Invalid param, not find DefoggingMode : %d, %s",
            pstInfo->dwDefoggingMode, logContext("channel ID", dwChannel).c_str());
    return kInvalidParam;
  }
  settings.defoggingLevel = pstInfo->fDefoggingLevel;
  return m_onvifManager.setImagingSettings(token, kSetDefogging, settings);
}

int32_t CNetOnvif::getDiskInfoList(tagTALVEXDiskInfoList *pstList) {
  if (pstList == nullptr) return kInvalidParam;
  std::list<COnvifDisksInfo> disks;
  const int rc = m_onvifManager.getDisksInfo(disks);
  if (rc != 0) {
    SDK_LOG(4, "Get disks info fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  int32_t n = 0;
  for (const COnvifDisksInfo &disk : disks) {
    if (n >= TALVEX_MAX_DISK_NUM) break;
    tagTALVEXDiskInfo &out = pstList->astDisks[n++];
    out.dwCabinetIndex = disk.cabinetIndex;
    out.dwSlotIndex = disk.slotIndex;
    out.dwTotalCapacity = disk.totalCapacity;
    out.dwUsedCapacity = disk.usedCapacity;
    out.dwStatus = kDiskStatusOther;
    for (int32_t code = 0; code < static_cast<int32_t>(sizeof(kDiskStatus) / sizeof(*kDiskStatus));
         ++code) {
      if (disk.status == kDiskStatus[code]) {
        out.dwStatus = code;
        break;
      }
    }
    const size_t len = std::min(disk.manufacturer.size(), sizeof(out.szManufacturer) - 1);
    memcpy(out.szManufacturer, disk.manufacturer.data(), len);
    out.szManufacturer[len] = '\0';
  }
  pstList->dwSize = n;
  return 0;
}

}  // namespace ns_RirIRE
