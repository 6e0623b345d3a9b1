// Registration of a play handle's data, parsed-frame, picture and audio
// callbacks.
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_internal.h"

using namespace ns_RirIRE;

extern "C" BOOL TALVEX_SetPlayDataCallBack(void *lpPlayHandle, fPlayDataCallBack cbPlayDataCallBack,
                                           int32_t dwFlag, void *lpUserData) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "playhandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setPlayDataCB(cbPlayDataCallBack, dwFlag != 0, lpUserData);
  });
}

extern "C" BOOL TALVEX_SetPlayParseCB(void *lpPlayHandle, fPlayParseCallBack cbPlayParseCallBack,
                                      int32_t dwFlag, void *lpUserData) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "playhandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setPlayParseCB(cbPlayParseCallBack, dwFlag != 0, lpUserData);
  });
}

extern "C" BOOL TALVEX_SetPlayDecodeVideoCB_V30(void *lpPlayHandle,
                                                fDecodeVideoCallBackV30 cbDecodeVideo,
                                                int32_t dwFlag, void *lpUserData) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(
      __func__, lpPlayHandle, "fail, retcode : %d, play handle : %p", [&](CNetMedia *media) {
        return media->setPlayDecodeVideoCB_V30(cbDecodeVideo, dwFlag != 0, lpUserData);
      });
}

// A failed audio registration stores its code like the other three: a caller
// reading the last error after FALSE should not see an older failure.
extern "C" BOOL TALVEX_SetPlayDecodeAudioCB(void *lpPlayHandle, fDecodeAudioCallBack cbDecodeAudio,
                                            int32_t dwFlag, void *lpUserData) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "playhandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setPlayDecodeAudioCB(cbDecodeAudio, dwFlag != 0, lpUserData);
  });
}
