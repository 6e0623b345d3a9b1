// The maintenance calls: each checks its handle and pointers, runs one
// device operation under a counted reference, and reports the outcome.
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_frame.h"

using namespace ns_RirIRE;

namespace {

// The frame shared by every call after its pointer checks: the device
// lookup, the operation, the reference given back before anything is
// logged, and the failure line with the code and the handle.
template <class Op>
BOOL RunOnDevice(const char *function, void *lpUserID, const char *failFormat, Op &&op) {
  CTalvexDeviceGuard device(lpUserID, function);
  if (!device) return FALSE;
  const int32_t ret = op(device.get());
  device.release();
  if (ret == 0) return TRUE;
  return TalvexFail(function, ret, failFormat, ret, lpUserID);
}

constexpr const char *kFail = "Fail, retcode : %d, userID : %p";

}  // namespace

extern "C" BOOL TALVEX_Reboot(void *lpUserID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Reboot fail, retcode : %d, userID : %p",
                     [](CZevAdoice *d) { return d->reboot(); });
}

extern "C" BOOL TALVEX_GetSystemTimeCfg(void *lpUserID,
                                        tagTALVEXSystemTimeInfo *pstSystemTimeInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstSystemTimeInfo, "pstSystemTimeInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->getSystemTimeCfg(pstSystemTimeInfo); });
}

extern "C" BOOL TALVEX_SetSystemTimeCfg(void *lpUserID,
                                        tagTALVEXSystemTimeInfo *pstSystemTimeInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstSystemTimeInfo, "pstSystemTimeInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Set system time cfg fail, retcode : %d, userID : %p",
                     [&](CZevAdoice *d) { return d->setSystemTimeCfg(pstSystemTimeInfo); });
}

extern "C" BOOL TALVEX_GetCurrentUserRightList(void *lpUserID,
                                               tagTALVEXUserRightList *pstUserRightList) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstUserRightList, "pstUserRightList")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->getCurrentUserRightList(pstUserRightList); });
}

extern "C" BOOL TALVEX_GetUpgradeInfo(void *lpUserID, int32_t dwChannelID,
                                      tagTALVEXUpgradeInfo *pstUpgradeInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstUpgradeInfo, "pstUpgradeInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail, [&](CZevAdoice *d) {
    // Only the device's own firmware can be asked about.
    if (dwChannelID != 0) return kTalvexErrNotServed;
    return d->getUpgradeInfo(pstUpgradeInfo);
  });
}

extern "C" BOOL TALVEX_UpgradeDeviceChl(void *lpUserID, tagTALVEXUpgradeChlInfo *pstUpgradeInfo,
                                        char *pszTaskNo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstUpgradeInfo, "pstUpgradeInfo")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pszTaskNo, "pszTaskNo")) return FALSE;
  std::string taskNo;
  const BOOL ok = RunOnDevice(__FUNCTION__, lpUserID, kFail, [&](CZevAdoice *d) {
    return d->upgradeDeviceChl(pstUpgradeInfo, taskNo);
  });
  // The device's text is cut to the documented buffer, never past it.
  if (ok && !taskNo.empty()) {
    const size_t n = std::min(taskNo.size(), static_cast<size_t>(TALVEX_UPGRADE_TASK_NO_LEN - 1));
    std::memcpy(pszTaskNo, taskNo.data(), n);
    pszTaskNo[n] = '\0';
  }
  return ok;
}

extern "C" BOOL TALVEX_GetUpgradeStatus(void *lpUserID, int32_t dwChannelID,
                                        tagTALVEXUpgradeStatus *pstUpgradeStatus) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstUpgradeStatus, "pstUpgradeStatus")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret =
      device->getUpgradeStatusByChl(static_cast<uint32_t>(dwChannelID), pstUpgradeStatus);
  device.release();
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, userID : %p, chl : %d", ret, lpUserID,
                    dwChannelID);
}

extern "C" BOOL TALVEX_GetInputSwitchInfo(void *lpUserID, int32_t dwChannelID,
                                          int32_t dwSwitchIndex,
                                          tagTALVEXInputSwitchInfo *pstInputSwitchInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstInputSwitchInfo, "pstInputSwitchInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Failed, retcode: %d, userID: %p", [&](CZevAdoice *d) {
    return d->getInputSwitchInfo(dwChannelID, dwSwitchIndex, pstInputSwitchInfo);
  });
}

extern "C" BOOL TALVEX_SetNetworkDiagnosis(void *lpUserID, tagTALVEXNetworkDiag *pstNetworkDiag) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstNetworkDiag, "pstNetworkDiag")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->setNetworkDiagnosis(pstNetworkDiag); });
}

extern "C" BOOL TALVEX_GetDiskFullStrategy(void *lpUserID, uint32_t *pudwStorStrategy) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pudwStorStrategy, "pudwStorStrategy")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p,",
                     [&](CZevAdoice *d) { return d->getDiskFullStrategy(pudwStorStrategy); });
}

extern "C" BOOL TALVEX_SetDiskFullStrategy(void *lpUserID, uint32_t udwStorStrategy) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Fail, retcode : %d, userID : %p,",
                     [&](CZevAdoice *d) { return d->setDiskFullStrategy(udwStorStrategy); });
}

extern "C" BOOL TALVEX_GetDSTCfgInfo(void *lpUserID, tagTALVEXDSTCfgInfo *pstDSTCfgInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDSTCfgInfo, "pstDSTCfgInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->getDSTCfg(pstDSTCfgInfo); });
}

extern "C" BOOL TALVEX_SetDSTCfgInfo(void *lpUserID, tagTALVEXDSTCfgInfo *pstDSTCfgInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDSTCfgInfo, "pstDSTCfgInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->setDSTCfg(pstDSTCfgInfo); });
}

extern "C" BOOL TALVEX_GetNetWorkCloudInfo(void *lpUserID, tagTALVEXMyCloudInfo *pstMyCloudInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMyCloudInfo, "pstMyCloudInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->getNetWorkCloudInfo(pstMyCloudInfo); });
}

extern "C" BOOL TALVEX_SetNetWorkCloudInfo(void *lpUserID, tagTALVEXMyCloudInfo *pstMyCloudInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstMyCloudInfo, "pstMyCloudInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->setNetWorkCloudInfo(pstMyCloudInfo); });
}

extern "C" BOOL TALVEX_SaveSnapShotFile(void *lpUserID, tagTALVEXPicFileInfo *pstPicFileInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstPicFileInfo, "pstPicFileInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, "Save Snapshot File fail, retcode : %d, userID : %p",
                     [&](CZevAdoice *d) { return d->saveSnapShotFile(pstPicFileInfo); });
}

extern "C" BOOL TALVEX_GetOrgChnInfo(void *lpUserID, int32_t dwOrgID,
                                     tagTALVEXOrgChnShortInfo *pstOrgChnShortInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstOrgChnShortInfo, "pstOrgChnShortInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID, kFail,
                     [&](CZevAdoice *d) { return d->getOrgChnInfo(dwOrgID, pstOrgChnShortInfo); });
}

extern "C" BOOL TALVEX_GetDevManageInfo(void *lpUserID, tagTALVEXDevManageInfo *pstDevManageInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstDevManageInfo, "pstDevManageInfo")) return FALSE;
  return RunOnDevice(__FUNCTION__, lpUserID,
                     "Get Device Manage Info fail, retcode : %d, userID : %p",
                     [&](CZevAdoice *d) { return d->getDevManageInfo(pstDevManageInfo); });
}

extern "C" BOOL TALVEX_SetDeviceType(void *lpUserID, int32_t dwDeviceType) {
  if (lpUserID == nullptr) {
    return TalvexInvalidParam(__FUNCTION__, "TALVEX_SetDeviceType. Invalid param, lpUserID : %p",
                              lpUserID);
  }
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceRef(lpUserID) : nullptr;
  if (device == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrNoDevice,
                      "TALVEX_SetDeviceType. Invalid lpUserID : %p", lpUserID);
  }
  const int32_t ret = device->setDeviceType(dwDeviceType);
  sdk->releaseDeviceRef(device);
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Set Device Type fail, retcode : %d, userID : %p", ret,
                    lpUserID);
}
