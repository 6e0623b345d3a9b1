// Fisheye controls of a play handle and the player-wide hardware decoding
// switch.
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_internal.h"

using namespace ns_RirIRE;

extern "C" BOOL TALVEX_GetFishEyeParam(void *lpPlayHandle, tagTALVEXPointInfo *pstCenterPoint,
                                       uint32_t *pudwRadius, void *lpReserved) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pstCenterPoint, "pstCenterPoint") ||
      !TalvexCheckPtr(__func__, pudwRadius, "pudwRadius")) {
    return FALSE;
  }
  // The centre reaches the caller only on success.
  tagTALVEXPointInfo centre = *pstCenterPoint;
  const BOOL ok = TalvexOnSession(
      __func__, lpPlayHandle, kTalvexSessionFailText,
      [&](CNetMedia *media) { return media->getFishEyeParam(&centre, pudwRadius, lpReserved); });
  if (ok) *pstCenterPoint = centre;
  return ok;
}

extern "C" BOOL TALVEX_SetPtzAndFixMode(void *lpPlayHandle, int32_t dwPtzMode, int32_t dwFixMode) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setPtzAndFixMode(dwPtzMode, dwFixMode);
  });
}

extern "C" BOOL TALVEX_SetMouseMoveMode(void *lpPlayHandle, int32_t dwMode, int32_t dwFlags,
                                        int32_t dwWheelDelta, tagTALVEXPointInfo *pstPoint) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pstPoint, "pstPoint")) {
    return FALSE;
  }
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setMouseMoveMode(dwMode, dwFlags, static_cast<int16_t>(dwWheelDelta),
                                   pstPoint->dwX, pstPoint->dwY);
  });
}

extern "C" BOOL TALVEX_SetVideoCallBackMode(void *lpPlayHandle, int32_t dwMode) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle,
                         "Set video call back fail, retcode : %d, player Handler : %p",
                         [&](CNetMedia *media) { return media->setVideoCallbackMode(dwMode); });
}

extern "C" BOOL TALVEX_EnabledGPUDecodeEx(bool bEnable, tagTALVEXGPUAbleState *pstGpuAbleState) {
  if (!TalvexCheckPtr(__func__, pstGpuAbleState, "pstGpuAbleState")) return FALSE;
  const int rc = CNetMedia::enabledGPUDecodeEx(bEnable, pstGpuAbleState);
  if (rc != 0) return TalvexFail(__func__, -1, "Failed,retcode : %d", rc);
  return TRUE;
}
