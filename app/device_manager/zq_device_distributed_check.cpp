// The check of distributed devices: a device kept alive by another server
// than the app's is asked of that server, and its answer merged into the
// listed record in place. The requests carry the account's credentials, so
// they go only to servers on the allow-list.

#include <algorithm>
#include <atomic>

#include "app/device_manager/zq_device_info_manager.h"

void ZQDeviceInfoManager::checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records) {
  if (services_.appModel == 1 || !settings().readDistributedFlag()) return;
  CloudList toCheck;
  for (const auto &c : records)
    if (c && !c->keepLiveServerAddress.empty() &&
        c->keepLiveServerAddress != services_.appCloudHost)
      toCheck.push_back(c);
  // One count per request still out, and one for the loop that sends them:
  // the deletion runs once, after the last of them.
  auto outstanding =
      std::make_shared<std::atomic<int64_t>>(static_cast<int64_t>(toCheck.size()) + 1);
  auto leave = [this, outstanding] {
    if (--*outstanding != 0) return;
    services_.runInBackground([this] {
      // A refresh that runs meanwhile has marked every record unconfirmed
      // until its merge: deleting then would drop devices the account has.
      reloadCloudDeviceLock.lock();
      DeviceList all;
      {
        std::lock_guard<std::mutex> g(dicLock_);
        for (auto &[key, d] : deviceInfoDic_) all.push_back(d);
      }
      deleteInValidDeviceInfosWithOldDeviceInfos(all);
      reloadCloudDeviceLock.unlock();
    });
  };
  auto api = services_.httpApi;
  services_.runInBackground([this, toCheck, api, leave] {
    for (const auto &c : toCheck) {
      const std::string name = c->deviceJqName, server = c->keepLiveServerAddress;
      if (!api || name.empty() || !isAllowedKeepAliveServer(server)) {
        if (name.empty())
          log("Request single cloud device information error = = > device name is empty");
        leave();
        continue;
      }
      api->getSingleDeviceInfoWithDeviceName(
          name, server,
          [this, name, leave](int32_t code) {
            log("Failed to verify distributed device information = > " + name +
                " error:" + std::to_string(code));
            leave();
          },
          [this, c, name, leave](CloudList answer) {
            if (answer.empty() || !answer.front())
              log("Failed to verify distributed device information = > result quantity is empty " +
                  name);
            else
              mergeDistributedRecord(c, answer);
            leave();
          });
    }
    leave();
  });
}

void ZQDeviceInfoManager::mergeDistributedRecord(
    const std::shared_ptr<ZQCloudDeviceInfoBean> &verified, const CloudList &answer) {
  std::shared_ptr<ZQCloudDeviceInfoBean> taken;
  if (answer.size() == 2) {
    // A device listed twice: once as shared per channel, once whole. Take
    // the one of the same kind as the record being verified.
    const bool wantPermissions = !verified->permissionArray.empty();
    for (const auto &a : answer)
      if (a && a->permissionArray.empty() != wantPermissions) {
        taken = a;
        break;
      }
    if (!taken) {
      log("Verify that the distributed device information has no corresponding shared device "
          "information = >" +
          verified->deviceJqName);
      return;
    }
  } else {
    taken = answer.front();
  }
  ZQAppStorage &store = settings();
  if (auto user = store.readUserInfo()) taken->uid = user->uid;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(taken);
  d->setDigestAuthCounts(0);
  if (taken->DVRType == 10)
    taken->setProtocolKind(ZQDeviceKind::SDK3);
  else
    taken->sdkTypeProtocol = store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*d);
  if (taken->DVRType != 10) taken->DVRType = getDeviceDVRType(taken->deviceType, taken->DVRType);
  taken->setCloudTime(taken->cloudTime().first, uptimeNow());
  // List order -1: each record keeps the place it has.
  if (!taken->isShareCloudDevice()) {
    d->setCloudDevListOrder(-1);
    addOrUpdateCloudDeviceInfo(d);
  } else if (!taken->permissionArray.empty()) {
    DeviceList saves;
    for (const auto &p : taken->permissionArray) {
      if (!p) continue;
      auto shared = shareDeviceInfoWithDeviceInfo(d, p);
      shared->setCloudDevListOrder(-1);
      addOrUpdateCloudDeviceInfo(shared, &saves);
    }
    saveTempDeviceInfos(std::move(saves));
  } else {
    auto shared = shareDeviceInfoWithDeviceInfo(d, nullptr);
    shared->setCloudDevListOrder(-1);
    addOrUpdateCloudDeviceInfo(shared);
  }
}
