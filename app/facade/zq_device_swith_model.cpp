#include "app/facade/zq_device_swith_model.h"

#include <cstdint>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/base/vextal_sdk_api.h"

using zqfacade::format;

namespace {

using Device = ZQDeviceSwithModel::Device;
using Panes = ZQDeviceSwithModel::Panes;

void logLine(const std::string &line) { zqfacade::log(line); }

long long handleNumber(const void *handle) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

// The name the switch's log lines end with: the cloud record's, else that of
// the first record shown for a function share.
std::string displayName(const Device &device) {
  if (!device) return "";
  if (auto cloud = device->cloudDeviceInfo()) return cloud->deviceName;
  if (auto share = device->shareDeviceInfo())
    if (share->showInfoArray && share->showInfoArray->count() > 0)
      if (auto first = share->showInfoArray->objectAtIndex(0)) return first->getDeviceName();
  return "";
}

Device controllerOf(const Device &device) {
  return ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
}

// The function share's control record as its share record names it.
Device controlInfoOf(const Device &device) {
  if (!device || !device->isFuncShareDevice()) return nullptr;
  auto share = device->shareDeviceInfo();
  return share ? share->controlInfo.lock() : nullptr;
}

bool talks(const Device &device) { return device && device->talkHandle() != nullptr; }

// The records shown for a control record.
std::vector<Device> showInfosOf(const Device &control) {
  std::vector<Device> out;
  auto share = control ? control->shareDeviceInfo() : nullptr;
  if (!share || !share->showInfoArray) return out;
  for (int64_t i = 0; i < share->showInfoArray->count(); ++i)
    if (auto d = share->showInfoArray->objectAtIndex(static_cast<unsigned long>(i)))
      out.push_back(d);
  return out;
}

// A pane shows the device: the same device id, or for a function share a
// shown record whose control record has that id.
bool paneShows(const ZQDeviceSwithModel::Pane &pane, const Device &device,
               const std::string &deviceId) {
  if (!pane.deviceInfo) return false;
  if (pane.deviceInfo->deviceId() == deviceId) return true;
  if (!device->isFuncShareDevice()) return false;
  auto control = controlInfoOf(pane.deviceInfo);
  return control && control->deviceId() == deviceId;
}

void countConnMode(int32_t deviceType, int32_t mode) {
  ZQPublicUtil::storage().saveP2pLoginTypeWithDeviceType(deviceType, mode);
}

// The path of the pending new login ("VMSSDK", "SDK3", "SDK2", or "" when
// none waits); the "SDK3" and platform logins get their alarm callback here.
ZQDeviceKind pendingLoginKind(const std::shared_ptr<ZQDeviceInfoBean> &r) {
  void *sdk3 = r->pstLoginCBInfoSDK3().lpUserID;
  if (sdk3 && r->DVRType() == 2) {
    ZQTalvexSDK::setSDKAlarmCallBackWithVms(sdk3);
    return ZQDeviceKind::VMSSDK;
  }
  if (sdk3 && r->sdkKind() == ZQDeviceKind::SDK3) {
    ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(sdk3);
    return ZQDeviceKind::SDK3;
  }
  if (r->pstLoginCBInfoSDK2().lpUserID != 0 && r->sdkKind() == ZQDeviceKind::SDK2)
    return ZQDeviceKind::SDK2;
  return ZQDeviceKind::None;
}

}  // namespace

bool ZQDeviceSwithModel::hasPendingSwitch(const ZQDeviceInfoBean &deviceInfo) {
  return deviceInfo.pstLoginCBInfoSDK3().lpUserID != nullptr ||
         deviceInfo.pstLoginCBInfoSDK2().lpUserID != 0;
}

bool ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(
    const ZQSdk3LoginCBInfo &SDK3LoginCBInfo, const ZQSdk2LoginCBInfo &SDK2LoginCBInfo,
    void *lpCloudUserID, const Device &deviceInfo) {
  (void)lpCloudUserID;
  if (!deviceInfo || deviceInfo->isLocalDevice() || deviceInfo->isDemoDevice()) {
    deviceInfoLoginCallBackErrorAndLogOutWithDeviceInfo(deviceInfo, SDK3LoginCBInfo,
                                                        SDK2LoginCBInfo);
    return false;
  }
  const std::string name = displayName(deviceInfo);
  const ZQDeviceKind sdkType = deviceInfo->sdkKind();
  // A new login on the other SDK than the one the device uses is useless.
  if (SDK3LoginCBInfo.lpUserID && sdkType == ZQDeviceKind::SDK2) {
    const BOOL result = TALVEX_Logout(SDK3LoginCBInfo.lpUserID);
    deviceInfo->setPstLoginCBInfoSDK3({});
    logLine(format("[QPLLOGIN]Strun Logout Success talking = %d (%s)", result, name.c_str()));
    return false;
  }
  if (SDK2LoginCBInfo.lpUserID != 0 &&
      (sdkType == ZQDeviceKind::SDK3 || deviceInfo->DVRType() == 2)) {
    const int result = VEXTAL_Logout(SDK2LoginCBInfo.lpUserID);
    deviceInfo->setPstLoginCBInfoSDK2({});
    logLine(format("[QPLLOGIN] SDK2 Strun Logout Success talking = %d (%s)", result != 0 ? 1 : 0,
                   name.c_str()));
    return false;
  }
  deviceInfo->setPstLoginCBInfoSDK3(SDK3LoginCBInfo);
  deviceInfo->setPstLoginCBInfoSDK2(SDK2LoginCBInfo);
  if (deviceInfo->isSupportZEZE() && SDK3LoginCBInfo.lpUserID) {
    const int32_t dvrType = deviceInfo->DVRType();
    const int32_t type = dvrType == 0 ? 1 : dvrType == 1 ? 101 : 0;
    const BOOL ok = TALVEX_SetDeviceType(SDK3LoginCBInfo.lpUserID, type);
    logLine(format("[QPLLOGIN]SetDeviceType isSuccess = %d (%s)", ok, name.c_str()));
  }
  if (switchCopyIDToUserID(deviceInfo)) return true;
  logLine(format("[QPLLOGIN]loadingSwitch SDK3 = %lld locadingSwitchSDK2 = %d (%s)",
                 handleNumber(SDK3LoginCBInfo.lpUserID), SDK2LoginCBInfo.lpUserID, name.c_str()));
  startLiveSwitchManage();
  return false;
}

void ZQDeviceSwithModel::deviceInfoLoginCallBackErrorAndLogOutWithDeviceInfo(
    const Device &deviceInfo, const ZQSdk3LoginCBInfo &SDK3LoginCBInfo,
    const ZQSdk2LoginCBInfo &SDK2LoginCBInfo) {
  int result = 0;
  if (SDK3LoginCBInfo.lpUserID) {
    result = TALVEX_Logout(SDK3LoginCBInfo.lpUserID);
    if (deviceInfo) deviceInfo->setPstLoginCBInfoSDK3({});
  } else if (SDK2LoginCBInfo.lpUserID != 0) {
    result = VEXTAL_Logout(SDK2LoginCBInfo.lpUserID);
    if (deviceInfo) deviceInfo->setPstLoginCBInfoSDK2({});
  }
  std::string listed;
  if (auto cloud = deviceInfo ? deviceInfo->cloudDeviceInfo() : nullptr)
    listed =
        displayName(ZQDeviceInfoManager::sharedInstance().deviceInfoByregCode(cloud->deviceJqName));
  logLine(format("[QPLLOGIN]Strun Logout Success deviceInfo Error = %d  (%s)(%s)", result,
                 displayName(deviceInfo).c_str(), listed.c_str()));
}

bool ZQDeviceSwithModel::switchCopyIDToUserID(const Device &deviceInfo) {
  auto r = controllerOf(deviceInfo);
  if (!r || r->isDemoDevice() || !hasPendingSwitch(*r)) return false;
  const Panes live = ZQCurrentPanes::getLiveCellList();
  const Panes records = ZQCurrentPanes::getRecordCellList();
  const bool free = deviceInfoisLivingOrRecordingWithliveCellList(live, records, r);
  logLine("\n");
  logLine(format("[QPLLOGIN]:isCanSwitch = %d liveCount = %lu recordCount = %lu (%s)", free,
                 static_cast<unsigned long>(live.size()),
                 static_cast<unsigned long>(records.size()), displayName(r).c_str()));
  if (!free) return false;
  const ZQDeviceKind kind = pendingLoginKind(r);
  if (kind == ZQDeviceKind::None) return false;
  return switchDeviceIDwithSDKTpye(kind, r);
}

bool ZQDeviceSwithModel::switchRecordCopyUserID(const Device &deviceInfo) {
  auto r = controllerOf(deviceInfo);
  if (!r || r->isDemoDevice()) {
    logLine(format("[QPLLOGIN] Record: deviceError (%s)", displayName(deviceInfo).c_str()));
    return false;
  }
  if (!hasPendingSwitch(*r)) return false;
  const Panes records = ZQCurrentPanes::getRecordCellList();
  const bool free = deviceInfoisRcordingWithRecordCellList(records, r);
  logLine(format("[QPLLOGIN]Record:isCanSwitch = %d recordCellList = %lu(%s)", free,
                 static_cast<unsigned long>(records.size()), displayName(r).c_str()));
  if (!free) return false;
  const ZQDeviceKind kind = pendingLoginKind(r);
  if (kind == ZQDeviceKind::None) return false;
  return switchDeviceIDwithSDKTpye(kind, r);
}

bool ZQDeviceSwithModel::switchDeviceIDwithSDKTpye(ZQDeviceKind sdkTpye, const Device &deviceInfo) {
  auto ctl = controllerOf(deviceInfo);
  if (!ctl || !deviceInfo) return false;
  // Another move of this record runs; the pending login stays for later.
  if (!ctl->switchLock.tryLock()) return false;
  bool moved = false;
  const ZQSdk3LoginCBInfo sdk3 = ctl->pstLoginCBInfoSDK3();
  const ZQSdk2LoginCBInfo sdk2 = ctl->pstLoginCBInfoSDK2();
  if (sdkTpye == ZQDeviceKind::VMSSDK && sdk3.lpUserID) {
    void *old = ctl->userId2();
    deviceInfo->setUserId2(sdk3.lpUserID);
    deviceInfo->setIp(sdk3.szDevIP);
    deviceInfo->setPort(static_cast<int32_t>(sdk3.dwDevPort));
    switchEndAndLogOutWithDeviceInfo(ctl, old, 0, ZQDeviceKind::VMSSDK);
    moved = true;
  } else if (sdkTpye == ZQDeviceKind::SDK3 && sdk3.lpUserID) {
    void *old = ctl->userId1();
    ctl->setUserId1(sdk3.lpUserID);
    ctl->setIp(sdk3.szDevIP);
    ctl->setPort(static_cast<int32_t>(sdk3.dwDevPort));
    if (deviceInfo->isFuncShareDevice())
      for (const auto &show : showInfosOf(ctl)) show->funcShareInfoUpdateLoginResultInfo(*ctl);
    switchEndAndLogOutWithDeviceInfo(ctl, old, 0, ZQDeviceKind::SDK3);
    moved = true;
  } else if (sdkTpye == ZQDeviceKind::SDK2 && sdk2.lpUserID != 0) {
    const int32_t old = ctl->userId();
    ctl->setUserId(sdk2.lpUserID);
    ctl->setIp(sdk2.szDevIP);
    ctl->setPort(static_cast<int32_t>(sdk2.dwDevPort));
    ctl->setSDK2byP2PType(1);
    if (deviceInfo->isFuncShareDevice()) {
      auto share = deviceInfo->shareDeviceInfo();
      if (share && share->deviceShareType == 1)
        deviceInfo->setSDK2byP2PType(1);
      else if (auto control = controlInfoOf(deviceInfo))
        control->setSDK2byP2PType(1);
      for (const auto &show : showInfosOf(ctl)) show->funcShareInfoUpdateLoginResultInfo(*ctl);
    }
    switchEndAndLogOutWithDeviceInfo(ctl, nullptr, old, ZQDeviceKind::SDK2);
    moved = true;
  }
  ctl->switchLock.unlock();
  return moved;
}

void ZQDeviceSwithModel::switchEndAndLogOutWithDeviceInfo(const Device &deviceInfo,
                                                          void *SDK3handle, int32_t SDK2handle,
                                                          ZQDeviceKind sdkTpye) {
  if (!deviceInfo) return;
  auto ctl = controllerOf(deviceInfo);
  const std::string name = displayName(deviceInfo);
  if (sdkTpye == ZQDeviceKind::SDK3 || sdkTpye == ZQDeviceKind::VMSSDK) {
    const BOOL result = TALVEX_Logout(SDK3handle);
    const long long pending = ctl ? handleNumber(ctl->pstLoginCBInfoSDK3().lpUserID) : 0;
    logLine("\n");
    if (sdkTpye == ZQDeviceKind::SDK3)
      logLine(format("[QPLLOGIN]:LgRst = %d userID  = %lld CBackID = %lld OldID = %lld SDK3(%s)",
                     result, handleNumber(deviceInfo->userId1()), pending, handleNumber(SDK3handle),
                     name.c_str()));
    else
      logLine(format("[QPLLOGIN]LgRst = %d userID  = %lld CBackID = %lld OldID = %lld VMS(%s)",
                     result, handleNumber(deviceInfo->userId2()), pending, handleNumber(SDK3handle),
                     name.c_str()));
    if (ctl) ctl->setPstLoginCBInfoSDK3({});
  } else if (sdkTpye == ZQDeviceKind::SDK2) {
    const int result = VEXTAL_Logout(SDK2handle);
    const int32_t pending = ctl ? ctl->pstLoginCBInfoSDK2().lpUserID : 0;
    logLine("\n");
    logLine(format("[QPLLOGIN]LgRst = %d userID  = %lld CallBackID = %lld OldID = %d  SDK2:(%s)",
                   result != 0 ? 1 : 0, static_cast<long long>(deviceInfo->userId()),
                   static_cast<long long>(pending), SDK2handle, name.c_str()));
    if (ctl) ctl->setPstLoginCBInfoSDK2({});
  }
  for (const auto &pane : ZQCurrentPanes::getLiveCellList()) {
    if (!pane.deviceInfo || !pane.channelInfo || !pane.deviceInfo->isSame(*deviceInfo)) continue;
    if (auto p = pane.channelInfo->previewInfoBean()) {
      p->setCopyStreamHandle1(-1);
      p->setCopyStreamHandle2(nullptr);
    }
  }
}

bool ZQDeviceSwithModel::deviceInfoisLivingOrRecordingWithliveCellList(const Panes &liveCellList,
                                                                       const Panes &recordCellList,
                                                                       const Device &deviceInfo) {
  if (!deviceInfo) return false;
  const std::string id = deviceInfo->deviceId();
  for (const auto &pane : liveCellList)
    if (paneShows(pane, deviceInfo, id)) return false;
  for (const auto &pane : recordCellList)
    if (paneShows(pane, deviceInfo, id)) return false;
  return voiceintercomIsCanSwitch(deviceInfo);
}

bool ZQDeviceSwithModel::deviceInfoisRcordingWithRecordCellList(const Panes &recordCellList,
                                                                const Device &deviceInfo) {
  if (!deviceInfo) return false;
  const std::string id = deviceInfo->deviceId();
  const ZQDeviceKind sdkType = deviceInfo->sdkKind();
  const bool funcShare = deviceInfo->isFuncShareDevice();
  auto control = controllerOf(deviceInfo);
  for (const auto &pane : recordCellList) {
    if (!pane.deviceInfo || !pane.channelInfo) continue;
    auto p = pane.channelInfo->previewInfoBean();
    if (!p) continue;
    if (funcShare && control && controllerOf(pane.deviceInfo) == control &&
        (p->recordStreamHandleSDK2() != 0 || p->recordStreamHandleSDK3() != nullptr))
      return false;
    if (pane.deviceInfo->deviceId() != id) continue;
    if ((sdkType == ZQDeviceKind::SDK2 && p->recordStreamHandleSDK2() != 0) ||
        (sdkType == ZQDeviceKind::SDK3 && p->recordStreamHandleSDK3() != nullptr) ||
        (deviceInfo->DVRType() == 2 && p->recordStreamHandleVMS() != nullptr))
      return false;
  }
  return voiceintercomIsCanSwitch(deviceInfo);
}

bool ZQDeviceSwithModel::voiceintercomIsCanSwitch(const Device &deviceInfo) {
  if (!deviceInfo) return true;
  if (!deviceInfo->isFuncShareDevice()) return !talks(deviceInfo);
  auto ctl = controllerOf(deviceInfo);
  if (talks(ctl)) return false;
  for (const auto &show : showInfosOf(ctl))
    if (talks(show)) return false;
  return true;
}

void ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(const Device &deviceInfo) {
  if (!deviceInfo) return;
  auto cloud = deviceInfo->cloudDeviceInfo();
  const int32_t cloudType = cloud ? cloud->DVRType : 0;
  // -1 until the SDK tells; a failed query keeps what the one before gave.
  uint32_t mode = static_cast<uint32_t>(-1);
  if (void *handle = deviceInfo->userId1()) {
    TALVEX_GetCloudDevConnMode(handle, &mode);
    countConnMode(cloudType, static_cast<int32_t>(mode));
  }
  if (void *handle = deviceInfo->userId2()) {
    TALVEX_GetCloudDevConnMode(handle, &mode);
    countConnMode(cloudType, static_cast<int32_t>(mode));
  }
  if (deviceInfo->userId() != -1) countConnMode(deviceInfo->DVRType(), deviceInfo->SDK2byP2PType());
}
