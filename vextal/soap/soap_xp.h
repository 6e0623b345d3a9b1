// The XP stream layer: RTSP streams of SOAP cameras and of recorders' RTSP
// URLs, received by the SDK's RTSP client (XZELO_RM_) and handed to the
// SDK's player (XPlayer_). Also the local port search and the stream URI's
// host and credentials.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vextal/core/sdk_sessions.h"
#include "vextal/soap/soap_session.h"

namespace vextal::soap {

constexpr int kXpStartFailed = 660;
constexpr int kXpNoStreamLeft = 259;
constexpr int kXpRmFailed = 657;
constexpr int kXpNoPort = 468;
constexpr int kXpNetFailure = 471;

using XpLogCb = void (*)(int level, int code, const char *file, int line, const char *text);
using XpReportCb = void (*)(uint64_t session, uint32_t code);

int MW_SDK_XP_Init();
int MW_SDK_XP_SetLogCB(XpLogCb cb);
int MW_SDK_XP_SetExceptionCB(XpReportCb cb);
// `host` is the address checked before the credentials went into `uri`:
// the stream is refused unless the URI still leads there.
int MW_SDK_XP_OpenUriStream(const char *uri, const char *localAddr, uint16_t localPort,
                            const char *host, int keepAlive, LiveNode *stream);
int MW_SDK_XP_NewStreamHandle(uint32_t *out);
int MW_SDK_XP_PauseStream(uint64_t session);
int MW_SDK_XP_PlayStream(uint64_t session, uint32_t speedIndex, int64_t start);
int MW_SDK_XP_CloseStream(LiveNode *stream);
int MW_SDK_XP_StartPlay(LiveNode *stream);
int MW_SDK_XP_StopPlay(LiveNode *stream);
void MW_SDK_XP_RmStreamOutputCallBack(uint64_t session, const char *data, uint32_t len);
// Bytes handed to the player so far (all streams).
uint64_t MW_SDK_XP_ForwardedBytes();

int MW_SDK_BindUsablePort(int kind, uint16_t first, uint16_t end, uint16_t *port, int *sock);
int MW_SDK_GetUsablePort(int kind, uint16_t first, uint16_t end, uint16_t *port);
int MW_SDK_GetIpFromUri(const char *uri, char host[64]);
int MW_SDK_AddAuthToUri(const SoapSession *session, char uri[256]);
// Puts `user` and `password` into the RTSP URL `uri` ("rtsp://user:password@"
// and what followed "rtsp://"), both percent-encoded, as the RTSP client
// decodes them: a ":", "@", "/" or "%" in a password cannot move the
// stream to another host nor change the password. kSoapParamInvalid, `uri`
// unchanged, when the result would not fit its 256 bytes.
int MW_SDK_PutCredentialsInUri(const char *user, const char *password, char uri[256]);
// The host an RTSP URL names, as its authority reads (after any user
// information); "" when there is none.
void MW_SDK_UriHost(const char *uri, char host[64]);
int MW_SDK_IsStrEmpty(const char *text);

}  // namespace vextal::soap
