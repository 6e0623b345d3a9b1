// The flat interface's device operations: find the user, pick the path by
// its protocol, translate the path's code into the SDK's table.
#include <cstring>

#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/core/sdk_devops.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/core/sdk_upgrade.h"
#include "vextal/base/vextal_sdk_api.h"

using namespace vextal;

namespace {

[[maybe_unused]] constexpr int kProtocolVmp = 0;
constexpr int kProtocolSoap = 1;

enum class Xlate { kVmp, kSoap, kAsIs };

int translate(int rc, Xlate how) {
  if (rc == 0) return 0;
  switch (how) {
    case Xlate::kVmp: return rc > 50000 ? SDK_DevErrToSdk(rc) : rc;
    case Xlate::kSoap: return SDK_SoapErrToSdk(rc);
    case Xlate::kAsIs: return rc;
  }
  return rc;
}

// Finds the user; logs `missText` and sets the lookup's code otherwise.
bool findUser(int32_t id, UserRef *user, const char *missText = "SDK_FindUserCB failed") {
  int rc = SDK_FindUserCB(static_cast<uint32_t>(id), user);
  if (rc == 0) return true;
  VX_LOG(rc, "%s", missText);
  SDK_SetLastError(rc);
  return false;
}

int finish(int code, const char *failText) {
  if (code == 0) return 1;
  VX_LOG(code, "%s", failText);
  SDK_SetLastError(code);
  return 0;
}

// The frame of a VMP-only operation: 8 for a SOAP user.
template <typename Op>
int vmpOnly(int32_t id, const char *failText, Op op,
            const char *missText = "SDK_FindUserCB failed") {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (!findUser(id, &user, missText)) return 0;
  if (user->protocol == kProtocolSoap) {
    SDK_SetLastError(kErrNotSupported);
    return 0;
  }
  return finish(translate(op(user), Xlate::kVmp), failText);
}

int soapOrUnsupported(int (*hook)(SdkUser *), SdkUser *user) {
  return hook ? hook(user) : kErrNotSupported;
}

}  // namespace

extern "C" {

int VEXTAL_QueryVideoChlDetailList(int32_t lUserID, tagVEXTALChannelList *pstList) {
  return vmpOnly(lUserID, "VMP_QueryVideoChlDetailList failed", [&](const UserRef &u) {
    vmp::VMP_GetChlType(u);
    return vmp::VMP_QueryVideoChlDetailList(u, pstList);
  });
}

int VEXTAL_BindAlarm(int32_t lUserID) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (!findUser(lUserID, &user)) return 0;
  int rc = user->protocol == kProtocolSoap
               ? soapOrUnsupported(SDK_SoapOps().SOAP_BindAlarm, user.get())
               : vmp::VMP_BindAlarm(user);
  if (rc == 0) return 1;
  SDK_SetLastError(rc);
  return 0;
}

int VEXTAL_UnbindAlarm(int32_t lUserID) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (!findUser(lUserID, &user)) return 0;
  int rc = user->protocol == kProtocolSoap
               ? soapOrUnsupported(SDK_SoapOps().SOAP_UnbindAlarm, user.get())
               : vmp::VMP_UnbindAlarm(user);
  if (rc == 0) return 1;
  SDK_SetLastError(rc);
  return 0;
}

int VEXTAL_PTZPreset(int32_t lUserID, int32_t lChannel, int32_t lAction, int32_t lPreset) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (!findUser(lUserID, &user)) return 0;
  int rc;
  if (user->protocol == kProtocolSoap) {
    auto hook = SDK_SoapOps().SOAP_PTZPreset;
    rc = hook ? translate(hook(lChannel, lAction, lPreset, user.get()), Xlate::kSoap)
              : kErrNotSupported;
  } else {
    rc = translate(vmp::VMP_PTZPreset(static_cast<uint32_t>(lChannel), lAction,
                                      static_cast<uint32_t>(lPreset), user),
                   Xlate::kVmp);
  }
  return finish(rc, "PTZPreset failed");
}

int VEXTAL_PTZControl(int32_t lUserID, int32_t lChannel, uint16_t usCommand, int32_t lStop,
                      int32_t lSpeed) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (SDK_FindUserCB(static_cast<uint32_t>(lUserID), &user) != 0) {
    VX_LOG(kErrNoUser, "SDK_FindUserCB failed");
    SDK_SetLastError(kErrNoUser);
    return 0;
  }
  int rc;
  if (user->protocol == kProtocolSoap) {
    auto hook = SDK_SoapOps().SOAP_PTZControl;
    rc = hook ? translate(hook(lChannel, usCommand, lStop, lSpeed, user.get()), Xlate::kSoap)
              : kErrNotSupported;
  } else {
    rc = translate(vmp::VMP_PTZControl(static_cast<uint32_t>(lChannel), usCommand, lStop,
                                       static_cast<uint8_t>(lSpeed), user),
                   Xlate::kVmp);
  }
  return finish(rc, "PTZControl failed");
}

int VEXTAL_FindLog(int32_t lUserID, const tagVEXTALLogCond *pstCond,
                   const tagVEXTALLogPage *pstPage, tagVEXTALLogCount *pstCount,
                   tagVEXTALOptLogInfo *pstRecords) {
  if (SDK_Client() == nullptr) return 0;
  if (pstCond == nullptr || pstPage == nullptr || pstCount == nullptr || pstRecords == nullptr) {
    VX_LOG(kErrNullPtr, "param is null");
    SDK_SetLastError(kErrNullPtr);
    return 0;
  }
  return vmpOnly(lUserID, "VMP_FindLog failed", [&](const UserRef &u) {
    return vmp::VMP_FindLog(u, *pstCond, *pstPage, pstCount, pstRecords);
  });
}

int VEXTAL_GetStreamCap(int32_t lUserID, int32_t lChannel, uint32_t *pulCap) {
  if (SDK_Client() == nullptr) return 0;
  VX_LOG(0, "lUserID %d", lUserID);
  return vmpOnly(lUserID, "VMP_GetStreamCap failed", [&](const UserRef &u) {
    return vmp::VMP_GetStreamCap(u, static_cast<uint32_t>(lChannel), pulCap);
  });
}

int VEXTAL_GetStreamCfg(int32_t lUserID, int32_t lChannel, tagVEXTALVideoCfg *pstCfg) {
  if (SDK_Client() == nullptr) return 0;
  VX_LOG(0, "lUserID %d", lUserID);
  return vmpOnly(lUserID, "VMP_GetStreamCap failed", [&](const UserRef &u) {
    return vmp::VMP_GetStreamCfg(u, static_cast<uint32_t>(lChannel), pstCfg);
  });
}

int VEXTAL_SetStreamCfg(int32_t lUserID, int32_t lChannel, const tagVEXTALVideoCfg *pstCfg) {
  return vmpOnly(
      lUserID, "SetStreamCfg failed",
      [&](const UserRef &u) {
        return vmp::VMP_SetStreamCfg(u, static_cast<uint32_t>(lChannel), pstCfg);
      },
      "UserCB is not exist");
}

int VEXTAL_GetAlarmOutTrigger(int32_t lUserID, tagVEXTALAlarmOutputList *pstList) {
  if (SDK_Client() == nullptr) return 0;
  VX_LOG(0, "lUserID %d", lUserID);
  return vmpOnly(lUserID, "GetAlarmOutputStatus failed", [&](const UserRef &u) {
    int rc = vmp::VMP_GetAlarmOutTrigger(u, pstList);
    if (rc != 0) VX_LOG(rc, "VMP_GetAlarmOutTrigger: ret %d", rc);
    return rc;
  });
}

int VEXTAL_SetAlarmOutTrigger(int32_t lUserID, const uint8_t *pbyResCode, uint8_t byAction) {
  return vmpOnly(
      lUserID, "VEXTAL_SetAlarmOutTrigger failed",
      [&](const UserRef &u) { return vmp::VMP_SetAlarmOutTrigger(u, pbyResCode, byAction); },
      "UserCB is not exist");
}

int VEXTAL_GetResID(int32_t lUserID, int32_t lChannel, int32_t lResType, char *pcResId) {
  if (SDK_Client() == nullptr) return 0;
  if (pcResId == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  return vmpOnly(lUserID, "VMP_GetResID failed", [&](const UserRef &u) {
    return vmp::VMP_GetResID(u, static_cast<uint32_t>(lChannel), static_cast<uint32_t>(lResType),
                             pcResId);
  });
}

int VEXTAL_ForceIFrame(int32_t lUserID, int32_t lChannel, int32_t lStream) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (!findUser(lUserID, &user, "UserCB is not exist")) return 0;
  int rc;
  if (user->protocol == kProtocolSoap) {
    auto hook = SDK_SoapOps().SOAP_ForceIFrame;
    rc = hook ? translate(hook(user.get(), 0, lStream - 1), Xlate::kSoap) : kErrNotSupported;
  } else {
    rc = translate(
        vmp::VMP_ForceIFrame(user, static_cast<uint32_t>(lChannel), static_cast<uint32_t>(lStream)),
        Xlate::kVmp);
  }
  return finish(rc, "VEXTAL_ForceIFrame failed");
}

int VEXTAL_SetNetworkDiag(int32_t lUserID, const tagVEXTALNetDiagInfo *pstDiag) {
  if (SDK_Client() == nullptr) return 0;
  if (pstDiag == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  char url[sizeof pstDiag->szUrl];
  std::memcpy(url, pstDiag->szUrl, sizeof url);
  url[sizeof url - 1] = 0;
  VX_LOG(0, "lUserID %d, diag[%u, %u, %u, %s]", lUserID, pstDiag->ulPacketSize,
         pstDiag->ulPacketCount, pstDiag->ulDuration, url);
  UserRef user;
  if (!findUser(lUserID, &user)) return 0;
  return finish(SDK_CLOUD_SetNetworkDiag(*user, *pstDiag), "SDK_CLOUD_SetNetworkDiag failed");
}

int VEXTAL_CheckDeviceVersion(int32_t lUserID, char *pcVersion) {
  if (SDK_Client() == nullptr) return -1;
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(lUserID), &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return rc;
  }
  if (pcVersion != nullptr) pcVersion[0] = 0;
  int rc = SDK_HTTP_CheckDeviceVersion(*user, pcVersion);
  // Both answers of a check that ran are a result: an empty text means up
  // to date, a version text that a newer one exists.
  if (rc == kErrNewest) rc = 0;
  if (rc != 0) {
    VX_LOG(rc, "SDK_HTTP_CheckDeviceVersion failed");
    SDK_SetLastError(rc);
  }
  return rc;
}

int VEXTAL_UpgradeDevice(int32_t lUserID) {
  if (SDK_Client() == nullptr) return 0;
  VX_LOG(0, "lUserID %d", lUserID);
  UserRef user;
  if (!findUser(lUserID, &user)) return 0;
  return finish(SDK_HTTP_UpgradeDevice(*user), "SDK_HTTP_UpgradeDevice failed");
}

}  // extern "C"
