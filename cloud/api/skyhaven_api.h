// The cloud SDK's flat interface.
#pragma once

#include <stdint.h>

// Repeating an identical typedef is allowed, so other flat headers may
// declare these as well.
typedef int BOOL;
typedef uint32_t UINT32;
typedef int32_t INT32;

// Channel and time span of a cloud-recording query.
struct tagSKYHAVENFindVideoTimeCond {
  UINT32 dwChannelID;
  double dBeginTime;  // seconds since 1970
  double dEndTime;
};

// The playlist of a cloud recording; the caller supplies the text buffer.
struct tagSKYHAVENVideoM3u8Info {
  double dBeginTime;
  double dEndTime;
  double dExpireTime;
  INT32 dwM3u8Len;  // size of pszM3u8 in bytes
  char *pszM3u8;
};

// Slots of the NAT record's port tables, one per service the cloud names.
enum {
  SKYHAVEN_PORT_HTTP = 0,
  SKYHAVEN_PORT_HTTPS = 1,
  SKYHAVEN_PORT_SDK = 2,
  SKYHAVEN_PORT_RTSP = 3,
};

// NAT information of a cloud device, filled in place (absent members keep
// the caller's values).
struct tagSKYHAVENDevNatInfo {
  INT32 dwLocalPort[255];
  INT32 dwNatPort[255];
  char szPublicIP[16];
  char szLocalIP[16];
  char szLoginUser[260];
  char szDynamicPasswd[64];
  char szSerialNum[64];
  char szStunIP[16];
  char szOnlineStatus[32];
  char szEncryptKey[16];
  char szCloudTime[16];
  char szSecretMode[8];
  char szServerAddr[260];
};

// One cloud account to log in with SKYHAVEN_Login. Callers zero the whole
// record; the strings are NUL-terminated within their fields.
struct tagSKYHAVENAccountInfo {
  char szCloudSrvUrl[64];
  char szUserName[64];
  char szPassWord[128];
  unsigned char bIsPresetAccount;   // the preset no-account login
  unsigned char bPassWordIsDigest;  // szPassWord is sent as it stands
  unsigned char bSkipLogin;         // register without a login request
  unsigned char byRes[256];
};

// One device of the account's device list.
struct tagSKYHAVENDevInfo {
  char szDevIP[16];
  char szDevUserName[260];
  char szDevName[260];
  char szDevModel[64];
  char szSerialNum[64];
  INT32 dwOrgID;
  INT32 dwDevPort;
  INT32 dwRes1;
  char szRes1[260];
  INT32 dwDevType;
  unsigned char bOnline;
  unsigned char bRes2;
  INT32 dwRes2;
  char szRes2[260];
  INT32 dwRes3;
  INT32 dwConnectMode;
  INT32 dwDistributeFlag;
  unsigned char byRes[132];
};

// One recorded span of a cloud recording.
struct tagSKYHAVENVideoTimeBlock {
  double dBeginTime;
  double dEndTime;
  unsigned char byRes[128];
};

// Where the caller reaches a connected cloud device. Zeroed by the caller.
struct tagSKYHAVENConnectInfo {
  char szDevIP[16];
  char szNatIP[16];
  UINT32 dwActualConnectMode;
  UINT32 dwHttpPort;
  UINT32 dwRtspPort;
  unsigned char byRes[480];
};

#ifdef __cplusplus
extern "C" {
#endif

// Life cycle and accounts. Every function but SKYHAVEN_GetLastError,
// SKYHAVEN_GetDDNSInfo and SKYHAVEN_SetT2UPayLoad needs SKYHAVEN_Init.
BOOL SKYHAVEN_Init(void);
BOOL SKYHAVEN_Cleanup(void);
void *SKYHAVEN_Login(struct tagSKYHAVENAccountInfo *pstAccountInfo);
BOOL SKYHAVEN_Logout(void *lpUserID);
BOOL SKYHAVEN_SetClientID(char *pszClientID);
BOOL SKYHAVEN_SetT2UPayLoad(UINT32 dwT2UPayload);
BOOL SKYHAVEN_GetNatIP(void *lpUserID, char *pszStunIp, char *pszIPAddr, INT32 *pdwPort);

// Device connections.
void *SKYHAVEN_Connect(void *lpUserID, char *pszDeviceName, UINT32 dwNetworkMode, UINT32 dwReserved,
                       UINT32 bSkipNatProbe, struct tagSKYHAVENDevNatInfo *pdwCount,
                       struct tagSKYHAVENConnectInfo *pstDevInfo);
BOOL SKYHAVEN_Disconnect(void *lpUserID);

// Device lists.
void *SKYHAVEN_FindCloudDevList(void *lpUserID);
BOOL SKYHAVEN_FindNextDevInfo(void *lpFindHandle, struct tagSKYHAVENDevInfo *pstDevInfo);
BOOL SKYHAVEN_FindCloseDevList(void *lpFindHandle);

// Relayed live streams (pszUrl and pszRequestID: 260 bytes).
BOOL SKYHAVEN_GetRtmpUrl(void *lpUserID, char *pszLiveID, UINT32 dwType, char *pszUrl);
BOOL SKYHAVEN_StartPullStream(void *lpUserID, char *pszLiveID, char *pszClientID,
                              char *pszRequestID);
BOOL SKYHAVEN_GetPushStreamStatus(void *lpUserID, char *pszLiveID, UINT32 *pdwStatus);
BOOL SKYHAVEN_StopPullStream(void *lpUserID, char *pszLiveID, char *pszRequestID);
BOOL SKYHAVEN_KeepAlivePullStream(void *lpUserID, char *pszClientId, UINT32 *pdwNextDelay);
BOOL SKYHAVEN_DeleteKeepAlivePullStreamParam(void *lpUserID, char *pszRequestId);
BOOL SKYHAVEN_CleanKeepAlivePullStreamParam(void *lpUserID);

// Asks the DDNS service at pszUrl for the current address (copied into
// pszDominIP, 260 bytes: at most 259 characters and a terminator) and port
// (written to *pudwPort) of the device registered as pszDominName. The
// password must be present but is not sent. Works without SKYHAVEN_Init.
// 1 on success; 0 with the address and port untouched on failure (last
// error 5 for a null argument, 54 for a failed lookup).
BOOL SKYHAVEN_GetDDNSInfo(char *pszUrl, char *pszDominName, char *pszPasswd, char *pszDominIP,
                          UINT32 *pudwPort);

// The cloud SDK's last error: -1 until a call fails, then the code of the
// last failure (successes leave it).
INT32 SKYHAVEN_GetLastError(void);

// The live ID of a channel's stream of a cloud device (pszLiveID: 260 bytes).
BOOL SKYHAVEN_GetLiveID(void *lpUserID, UINT32 dwChannelID, UINT32 dwSID, UINT32 dwCM, UINT32 dwLMC,
                        char *pszSerialNum, char *pszLiveID, UINT32 *pdwLiveModeServer);

// Registers a pulled stream for the cloud keep-alive.
BOOL SKYHAVEN_AddKeepAlivePullStreamParam(void *lpUserID, char *pszRequestId, char *pszLiveId);

// NAT record of a cloud device; it carries the cloud's time.
BOOL SKYHAVEN_GetDeviceNatInfo(void *lpUserID, char *pszDeviceName, INT32 dwNatQueryType,
                               INT32 dwNatQueryOption, struct tagSKYHAVENDevNatInfo *pstNatInfo);

// A find handle over the cloud-recording time blocks, or NULL.
void *SKYHAVEN_FindVideoTimeList(void *lpUserID, struct tagSKYHAVENFindVideoTimeCond *pstCond,
                                 char *pszSerialNum);

// The HLS playlist of a cloud recording.
BOOL SKYHAVEN_GetVideoM3u8Info(void *lpUserID, struct tagSKYHAVENFindVideoTimeCond *pstCond,
                               char *pszSerialNum, struct tagSKYHAVENVideoM3u8Info *pstVideoInfo);

#ifdef __cplusplus
}
#endif
