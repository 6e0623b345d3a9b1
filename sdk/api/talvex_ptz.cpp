// PTZ movement, presets and the PTZ capability of a channel. The commands
// and speeds are the device's vocabulary; they are passed on unchanged.
#include <cstring>

#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;

extern "C" BOOL TALVEX_PTZControl_Other(void *lpUserID, uint32_t dwChannelID, uint32_t dwPTZCommand,
                                        uint32_t dwSpeed) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret =
      device->ctrlPTZMove(static_cast<int32_t>(dwChannelID), static_cast<int32_t>(dwPTZCommand),
                          static_cast<int32_t>(dwSpeed));
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret,
                      "Fail, retcode : %d, userID : %p, chl : %d, commond : %d, speed : %d", ret,
                      lpUserID, static_cast<int>(dwChannelID), static_cast<int>(dwPTZCommand),
                      static_cast<int>(dwSpeed));
  }
  return TRUE;
}

extern "C" BOOL TALVEX_GetPTZPresetList(void *lpUserID, uint32_t dwChannelID,
                                        tagTALVEXPresetList *pstPresetList) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstPresetList, "pstPresetList")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->getPTZPresetList(static_cast<int32_t>(dwChannelID), pstPresetList);
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d , userID : %p,channelID：%d", ret,
                      lpUserID, static_cast<int>(dwChannelID));
  }
  return TRUE;
}

extern "C" BOOL TALVEX_PTZPreset_Other(void *lpUserID, uint32_t dwChannelID,
                                       uint32_t dwPTZPresetCmd, const char *pszPresetName,
                                       uint32_t dwPresetID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  if (dwPTZPresetCmd == TALVEX_PTZ_PRESET_SET && pszPresetName == nullptr) {
    device.release();
    return TalvexInvalidParam(__FUNCTION__, "Invalid param, pszPresetName : %p",
                              static_cast<const void *>(pszPresetName));
  }
  tagTALVEXPresetInfo preset;
  std::memset(&preset, 0, sizeof preset);
  preset.dwPresetID = static_cast<int32_t>(dwPresetID);
  if (pszPresetName != nullptr) {
    std::strncpy(preset.szPresetName, pszPresetName, sizeof preset.szPresetName - 1);
  }
  const int32_t ret =
      device->ctrlPTZPreset(static_cast<int32_t>(dwChannelID), dwPTZPresetCmd, &preset);
  device.release();
  if (ret != 0) {
    return TalvexFail(
        __FUNCTION__, ret,
        "Fail, retcode : %d, userID : %p, chl : %d, preset commond : %d, preset ID : %d", ret,
        lpUserID, static_cast<int>(dwChannelID), static_cast<int>(dwPTZPresetCmd),
        static_cast<int>(dwPresetID));
  }
  return TRUE;
}

extern "C" BOOL TALVEX_GetPtzCapability(void *lpUserID, uint32_t dwChannelID,
                                        tagTALVEXPTZCapInfo *pstPTZCapInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstPTZCapInfo, "pstPTZCapInfo")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->getPTZCapability(static_cast<int32_t>(dwChannelID), pstPTZCapInfo);
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret, "Fail,retcode:%d, lpUserID:%p", ret, lpUserID);
  }
  return TRUE;
}
