#include "app/devices/zq_find_new_device_model.h"

#include <algorithm>

#include "app/devices/zq_device_account_batch.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

constexpr const char *kFindNewTimeBeanSetting = "TimeBeanSetting";

std::string findNewText(const char *key) { return platform::Localizer::localizedString(key); }

bool findNewContains(const std::string &text, const char *part) {
  return text.find(part) != std::string::npos;
}

// The services' main queue as a queue a group can notify.
class FindNewMainQueue : public platform::TaskQueue {
 public:
  explicit FindNewMainQueue(std::function<void(platform::Task)> main) : main_(std::move(main)) {}
  void async(platform::Task task) override { main_(std::move(task)); }

 private:
  std::function<void(platform::Task)> main_;
};

bool anyNotAdded(const ZQFindNewDeviceModel::List &list) {
  return std::any_of(list.begin(), list.end(), [](const auto &d) { return d && !d->isAdd; });
}

}  // namespace

ZQFindNewDeviceModel::ZQFindNewDeviceModel(ZQDeviceAddBatchServices services)
    : services_(std::move(services)) {}

void ZQFindNewDeviceModel::setDevices(const List &devices) {
  deviceList_.clear();
  for (const Found &d : devices)
    if (d) deviceList_.push_back(d);
  checkArray_.clear();
  ZQLaunchDaylightHooks::current().clearDaylightArray();
}

void ZQFindNewDeviceModel::setAccount(const std::string &userName, const std::string &password) {
  userName_ = userName;
  password_ = password;
}

ZQFindNewDeviceModel::Context ZQFindNewDeviceModel::context() const {
  return Context{services_, timeBean_, isNeedLoadDaylight_};
}

std::shared_ptr<ZQSystemTimeBean> ZQFindNewDeviceModel::Context::confirmedTimeBean() const {
  if (!services.storage) return nullptr;
  const platform::Value v = services.storage->defaults().object(kFindNewTimeBeanSetting);
  return v.isNull() ? nullptr : yyUnarchive<ZQSystemTimeBean>(v);
}

void ZQFindNewDeviceModel::reloadTimeBean() { timeBean_ = context().confirmedTimeBean(); }

std::string ZQFindNewDeviceModel::Context::pendingKey(const std::string &name) const {
  return (services.storage ? services.storage->readUserId() : std::string()) + name;
}

void ZQFindNewDeviceModel::Context::savePending(const std::string &name) const {
  if (!services.storage) return;
  const std::string key = pendingKey(name);
  services.storage->defaults().remove(key);
  if (timeBean) services.storage->defaults().set(key, yyArchive(*timeBean));
}

std::string ZQFindNewDeviceModel::pendingDaylightKey(const std::string &name) const {
  return context().pendingKey(name);
}

void ZQFindNewDeviceModel::saveDaylightSettingWithDeviceJqName(const std::string &name) const {
  context().savePending(name);
}

// ------------------------------------------------------------------ rows

ZQFindNewDeviceModel::Row ZQFindNewDeviceModel::row(int r) const {
  Row out;
  if (r == 0) {
    out.title = findNewText("全选");
    out.checked = selectedAll_;
    out.labelsHidden = true;
    out.checkEnabled = anyNotAdded(deviceList_);
    return out;
  }
  if (r < 0 || r > static_cast<int>(deviceList_.size())) return out;
  const ZQDiscoveryDeviceInfoBean &d = *deviceList_[static_cast<size_t>(r - 1)];
  const bool added = d.deviceAddStatus == findNewText("已添加");
  out.title = d.deviceName;
  out.checked = d.isSelected;
  out.status = d.deviceAddStatus;
  out.reason = d.deviceAddError;
  out.topOffset = !d.deviceAddError.empty() || added ? 4.5 : 13;
  out.statusColour = added ? ZQKitPalette::kScanBlue : ZQKitPalette::kAddFailed;
  out.checkHidden = added;
  if (added) deviceList_[static_cast<size_t>(r - 1)]->isAdd = true;
  return out;
}

void ZQFindNewDeviceModel::tick(int r, bool checked) {
  const size_t count = deviceList_.size();
  if (r >= 1) {
    if (r > static_cast<int>(count)) return;
    const Found &d = deviceList_[static_cast<size_t>(r - 1)];
    d->isSelected = checked;
    auto at = std::find(checkArray_.begin(), checkArray_.end(), d);
    if (checked && at == checkArray_.end()) checkArray_.push_back(d);
    if (!checked && at != checkArray_.end()) checkArray_.erase(at);
    if (count > 1) {
      for (size_t i = 0; i + 1 < count; ++i)
        if (deviceList_[i]->isSelected != deviceList_[i + 1]->isSelected) {
          selectedAll_ = false;
          break;
        }
    } else {
      selectedAll_ = d->isSelected;
    }
    if (count == checkArray_.size()) selectedAll_ = true;
    return;
  }
  if (r != 0) return;
  checkArray_.clear();
  selectedAll_ = checked;
  if (checked)
    for (const Found &d : deviceList_)
      if (!d->isAdd) checkArray_.push_back(d);
  for (const Found &d : deviceList_) d->isSelected = checked;
}

bool ZQFindNewDeviceModel::tapRow(int r) {
  if (r == 0) {
    if (!anyNotAdded(deviceList_)) return false;
    tick(0, !selectedAll_);
    return true;
  }
  if (r < 1 || r > static_cast<int>(deviceList_.size())) return false;
  const Found &d = deviceList_[static_cast<size_t>(r - 1)];
  if (d->isAdd) return false;
  tick(r, !d->isSelected);
  return true;
}

std::string ZQFindNewDeviceModel::addButtonTitle() const {
  return findNewText("添加") + "(" + std::to_string(checkArray_.size()) + ")";
}

// ------------------------------------------------------------- batches

void ZQFindNewDeviceModel::finishBatch(int64_t success, int64_t failure, bool cloud, Done done) {
  QMTKProgressHUD::dismiss();
  if (cloud) ZQLaunchDaylightHooks::current().fireDaylightTimer();
  services_.post(zqnotice::kEventAddNewDevice);
  QMTKToast::showWithText(ZQDeviceAccountBatch::totalsText(success, failure));
  // Failed devices stay ticked for another try.
  checkArray_.erase(std::remove_if(checkArray_.begin(), checkArray_.end(),
                                   [](const Found &d) { return d->isAdd; }),
                    checkArray_.end());
  if (checkArray_.empty()) selectedAll_ = false;
  if (done) done();
}

void ZQFindNewDeviceModel::Context::localAddOne(const Found &d, const std::string &user,
                                                const std::string &password,
                                                Counters &counters) const {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = d->deviceName;
  row->ip = d->ip;
  row->port = ZQDeviceAccountBatch::rowPort(d->port);
  row->serialNumber = d->deviceSN;
  row->activeCode = d->activeCode;
  row->cloudUserName = d->cloudUserName;
  row->deviceUserName = user;
  row->password = password;
  row->sdkTypeProtocol = "Default";
  const bool vms = findNewContains(d->deviceCategory, "VMS");
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);
  device->settleSdkKind({.found = vms ? ZQDeviceKind::VMSSDK : ZQDeviceKind::SDK2});
  ZQError error;
  services.addDevice(device, error);
  if (error.code != 0) {
    d->isAdd = false;
    d->deviceAddStatus = findNewText("添加失败");
    d->deviceAddError = services.deviceErrorText(error.code, vms ? 1 : 0);
    savePending(d->deviceSN);
    ++counters.failure;
    return;
  }
  ++counters.success;
  d->isAdd = true;
  d->deviceAddError.clear();
  d->deviceAddStatus = findNewText("已添加");
  if (!isNeedLoadDaylight) return;
  const auto rule = confirmedTimeBean();
  bool written = false;
  if (rule && vms) {
    services.vmsSetCloudState(true, device);
    written = services.vmsSetDeviceSystemTime(*rule, device);
  } else if (rule) {
    services.localLoginSDK3(device);
    services.setCloudState(true, device);
    written = services.setDeviceSystemTime(*rule, device);
    services.logoutSDK3(device);
  }
  if (device->lastErrorCode() != 0 || !written) {
    d->deviceAddError = findNewText("夏令时配置失败");
    savePending(d->deviceSN);
  }
}

void ZQFindNewDeviceModel::localDeviceLogin(Done done) {
  QMTKProgressHUD::showLoading();
  const Context ctx = context();
  const List devices = checkArray_;
  const std::string user = userName_, password = password_;
  std::weak_ptr<ZQFindNewDeviceModel> weak = weak_from_this();
  services_.background([ctx, devices, user, password, weak, done] {
    auto counters = std::make_shared<Counters>();
    // One device after the other: each add logs the device in.
    for (const Found &d : devices) ctx.localAddOne(d, user, password, *counters);
    ctx.services.main([weak, counters, done] {
      if (auto self = weak.lock())
        self->finishBatch(counters->success, counters->failure, false, done);
    });
  });
}

void ZQFindNewDeviceModel::cloudDeviceLogin(Done done) {
  QMTKProgressHUD::showLoading();
  auto group = platform::DispatchGroup::create();
  auto counters = std::make_shared<Counters>();
  const Context ctx = context();
  const size_t count = checkArray_.size();
  for (const Found &d : checkArray_) {
    group->enter();
    ctx.bindCloundDeviceWithDevice(d, counters, [group] { group->leave(); });
  }
  std::weak_ptr<ZQFindNewDeviceModel> weak = weak_from_this();
  group->notify(std::make_shared<FindNewMainQueue>(ctx.services.main),
                [weak, counters, count, done] {
                  if (auto self = weak.lock()) {
                    const int64_t failed = counters->failure;
                    self->finishBatch(static_cast<int64_t>(count) - failed, failed, true, done);
                  }
                });
}

void ZQFindNewDeviceModel::Context::bindCloundDeviceWithDevice(
    const Found &d, const std::shared_ptr<Counters> &counters, std::function<void()> leave) const {
  const std::string label = d->ip + "(" + d->deviceCategory + ")";
  const std::string code = d->activeCode;
  if (code.empty()) {
    ++counters->failure;
    d->deviceAddStatus = findNewText("添加失败");
    d->deviceAddError = findNewText("请输入有效的注册码");
    leave();
    return;
  }
  const Context ctx = *this;
  services.bindDevice(
      code, label,
      [ctx, d, counters, leave](const QMTKHttpResponse &r) {
        ++counters->failure;
        d->deviceAddStatus = findNewText("添加失败");
        d->deviceAddError = r.status == 2 ? r.info : ctx.services.httpErrorText(r.apiErrorCode);
        leave();
      },
      [ctx, d, leave](const QMTKHttpResponse &r) {
        d->deviceAddStatus = findNewText("已添加");
        d->deviceAddError.clear();
        d->isAdd = true;
        leave();
        const auto registered = zqReplyRecords<ZQCloudDeviceBean>(r);
        const std::string cloudName = registered.empty() ? "" : registered.front()->deviceJqName;
        ctx.savePending(cloudName);
        ctx.getCloudDevicePassword(cloudName);
      });
}

void ZQFindNewDeviceModel::Context::getCloudDevicePassword(const std::string &deviceJqName) const {
  const Context ctx = *this;
  services.getDeviceInfoList(
      deviceJqName, [](const QMTKHttpResponse &) {},
      [ctx](const QMTKHttpResponse &reply) {
        const auto records = zqReplyRecords<ZQCloudDeviceInfoBean>(reply);
        if (!records.empty()) {
          APP_LOG_INFO("[device login device] succeeded in obtaining device list information 04");
          const auto e = records.front();
          auto user = ctx.services.storage ? ctx.services.storage->readUserInfo() : nullptr;
          e->uid = user ? user->uid : "";
          e->lastRunTime = ctx.services.systemUpTime();
          e->setProtocolKind(e->DVRType == 10 ? ZQDeviceKind::SDK3 : ZQDeviceKind::SDK2);
          if (e->DVRType != 10)
            e->DVRType = ctx.services.getDeviceDVRType(e->deviceType, e->DVRType);
          e->isCacheInfo = false;
          if (e->keepLivingState == "true")
            ctx.services.background([ctx, e] { ctx.addCloudDevice(e); });
        }
        ctx.services.checkCloudDeviceInfoList(records);
      });
}

void ZQFindNewDeviceModel::Context::addCloudDevice(
    const std::shared_ptr<ZQCloudDeviceInfoBean> &e) const {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setCloudDeviceInfo(e);
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);
  device->settleSdkKind({.found = e->DVRType == 2 ? ZQDeviceKind::VMSSDK : ZQDeviceKind::SDK2});
  if (services.storage) {
    services.storage->writeCloudDeviceSdkTypeProtocol(
        e->DVRType == 10 ? zqDeviceKindText(ZQDeviceKind::SDK3) : "Default", *device);
    services.storage->writeCloudDeviceLiveStreamType(4, *device);
    services.storage->writeCloudDeviceRecordStreamType(3, *device);
  }
  ZQError error;
  services.addDevice(device, error);
  if (error.code != 0) {
    savePending(e->deviceJqName);
    ZQLaunchDaylightHooks::current().addToDaylightArray(device);
    return;
  }
  auto user = services.storage ? services.storage->readUserInfo() : nullptr;
  const std::string name = user ? user->username : "", password = user ? user->password : "";
  bool written = false;
  if (e->DVRType == 2) {
    services.vmsCloudLogin(device, name, password);
    if (device->lastErrorCode() != 0) {
      // The record's description leaves its dynamic password out.
      APP_LOG_ERROR(std::string(__func__) + " [Line " + std::to_string(__LINE__) +
                    "]\n\t[VMSSDK.0]:Login to Cloud Device Failed => ErrorCode : " +
                    std::to_string(device->lastErrorCode()) + " | " + e->description());
    } else if (timeBean) {
      written = services.vmsSetDeviceSystemTime(*timeBean, device);
    }
  } else {
    services.cloudLoginSDK3(device, name, password);
    if (device->lastErrorCode() != 0) {
      APP_LOG_ERROR(std::string(__func__) + " [Line " + std::to_string(__LINE__) +
                    "]\n\t[SDK3.0]:Login to Cloud Device Failed => ErrorCode : " +
                    std::to_string(device->lastErrorCode()) + " | " + e->description());
    } else {
      if (timeBean) written = services.setDeviceSystemTime(*timeBean, device);
      services.logoutSDK3(device);
    }
  }
  // The pending rule goes only once it is on the device; otherwise the
  // launch search's timer tries again.
  if (written) {
    if (services.storage) services.storage->defaults().remove(pendingKey(e->deviceJqName));
  } else if (timeBean) {
    ZQLaunchDaylightHooks::current().addToDaylightArray(device);
  }
}

void ZQFindNewDeviceModel::loginDevice(const platform::UserInfo &userInfo, Done done) {
  const platform::Value &info = userInfo.value("sender.userInfo");
  const platform::Value &local = info["isLocalDevice"];
  if (info.dict() && !local.isNull() && local.asBool()) {
    setAccount(info["userName"].asString(), info["password"].asString());
    localDeviceLogin(std::move(done));
    return;
  }
  cloudDeviceLogin(std::move(done));
}

void ZQFindNewDeviceModel::discoveryDevice(Done done) {
  deviceList_.clear();
  checkArray_.clear();
  std::weak_ptr<ZQFindNewDeviceModel> weak = weak_from_this();
  auto main = services_.main;
  auto handler = [weak, main,
                  done](std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> found) {
    main([weak, found, done] {
      auto self = weak.lock();
      if (!self) return;
      if (found)
        for (const auto &d : *found)
          self->deviceList_.push_back(std::make_shared<ZQDiscoveryDeviceInfoBean>(d));
      self->selectedAll_ = false;
      if (done) done();
    });
  };
  // A start waits for a running search: never on the main queue.
  services_.background([handler] {
    ZQLocalDeviceAutoSearchUtil::sharedInstance().discoveryLaunchSearchDeviceWithResultHandle(
        handler);
  });
}

void ZQFindNewDeviceModel::leave() { services_.post(zqnotice::kAddDeviceFinish); }
