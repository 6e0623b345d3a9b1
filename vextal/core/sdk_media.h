// The stream paths behind the flat interface: VMP live view, recording
// search and playback, the hooks of the SOAP and RTSP-URL paths, and the
// stops the logout runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/base/vextal_sdk_api.h"

namespace vextal {

// The SOAP interface layer and its stream client, installed by the program
// that links them; empty hooks make those paths fail with 8.
struct StreamNeighbours {
  // Live view of a SOAP camera; internal code, the handle out.
  int (*soapRealPlay)(SdkUser *user, LiveNode *stream, uint32_t *handle) = nullptr;
  // A recorder's RTSP URL through the stream client; internal code.
  int (*soapPlayUri)(SdkUser *user, LiveNode *stream, const char *uri, uint32_t *handle) = nullptr;
  int (*soapStopPlay)(SdkUser *user, LiveNode *stream) = nullptr;
  // The stream client's close of an RTSP-URL stream.
  int (*xpCloseStream)(LiveNode *stream) = nullptr;
  // 1 done, 0 failed, 5 invalid.
  int (*soapPlayBackControl)(VodNode *vod, SdkUser *user, uint32_t code, const void *in, void *out,
                             uint32_t *outLen) = nullptr;
};
StreamNeighbours &SDK_StreamNeighbours();

// Starts the player and registers its report and run-message handlers;
// 0 or 407.
int SDK_StartMedia();
// The one stream-message callback of all streams.
void SDK_SetPlayerMsgCallBack(VEXTAL_PlayerMsgCallBack fn);
// The player's report handler (type 1: {port, code}).
void SDK_PlayerReport(uint32_t type, void *body);

int VMP_RealPlay(const UserRef &user, LiveNode &live, const char *devAddr, uint16_t devPort,
                 uint32_t *liveId);
int VMP_StopRealPlay(const UserRef &user, LiveNode &live);
int VMP_StopVoiceCom(const UserRef &user, uint32_t talkHandle);

int32_t VMP_FindFile(const UserRef &user, const tagVEXTALFindCond &cond);
int32_t VMP_FindFileEx(const UserRef &user, const tagVEXTALFindCond &cond);
int VMP_FindNextFile(tagVEXTALFindData *out, VodFind &find);

int32_t VMP_PlayBackByTime(const UserRef &user, const tagVEXTALPlayBackInfo &req,
                           const char *devAddr, uint16_t devPort);
int VMP_StopPlayBack(const UserRef &user, VodNode &vod);
int VMP_PlayBackControl(VodNode &vod, const UserRef &user, uint32_t code, const void *in, void *out,
                        uint32_t *outLen);

// The logout's stops: every live stream of the user in one pass (each
// removed even when its stop fails), with `playbacks` every playback too,
// and the user's searches and voice talks. Returns the live streams
// stopped.
int SDK_StopUserStreams(const UserRef &user, bool playbacks);

}  // namespace vextal
