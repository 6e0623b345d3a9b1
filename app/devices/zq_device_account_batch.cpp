#include "app/devices/zq_device_account_batch.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

std::string accountText(const char *key) { return platform::Localizer::localizedString(key); }

bool contains(const std::string &text, const char *part) {
  return text.find(part) != std::string::npos;
}

// A recorder or platform that may go to the account: announced with a
// code, bound to nobody.
bool goesToCloud(const ZQDiscoveryDeviceInfoBean &d) {
  return !d.activeCode.empty() && d.cloudUserName.empty() &&
         (contains(d.deviceCategory, "NVR") || contains(d.deviceCategory, "VMS"));
}

}  // namespace

ZQDeviceAccountBatch::ZQDeviceAccountBatch(ZQDeviceAddBatchServices services)
    : services_(std::move(services)), shared_(std::make_shared<Shared>()) {
  shared_->queue =
      std::make_shared<platform::OperationQueue>(kMaxConcurrentOperations, "device-account-batch");
}

void ZQDeviceAccountBatch::loadData(const List &devices) {
  cloud_.clear();
  local_.clear();
  const bool signedIn = services_.storage && services_.storage->isLogin();
  for (const Found &d : devices) {
    if (!d) continue;
    if (signedIn && goesToCloud(*d))
      cloud_.push_back(d);
    else
      local_.push_back(d);
  }
}

int64_t ZQDeviceAccountBatch::successNum() const { return shared_->success; }
int64_t ZQDeviceAccountBatch::errorNum() const { return shared_->error; }

std::string ZQDeviceAccountBatch::cloudSerialNumber(const std::string &deviceSN,
                                                    const std::string &mac) {
  // A MAC shorter than the suffix is taken whole: the suffix never reaches
  // before the text's start.
  const size_t from = mac.size() > kMacSuffixLength ? mac.size() - kMacSuffixLength : 0;
  return deviceSN + mac.substr(from);
}

std::string ZQDeviceAccountBatch::totalsText(int64_t success, int64_t failure) {
  const std::string format = accountText("%台成功，%台失败");
  const int64_t values[] = {success, failure};
  std::string out;
  size_t next = 0;
  for (char c : format) {
    if (c == '%' && next < 2) {
      out += std::to_string(values[next++]);
    } else {
      out += c;
    }
  }
  return out;
}

int32_t ZQDeviceAccountBatch::rowPort(int64_t discoveredPort) {
  return discoveredPort > 0 && discoveredPort <= 65535 ? static_cast<int32_t>(discoveredPort) : 80;
}

void ZQDeviceAccountBatch::addLocalDeviceInfo(const Found &d, const std::string &userName,
                                              const std::string &password) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = d->deviceName;
  row->ip = d->ip;
  row->port = rowPort(d->port);
  row->serialNumber = d->deviceSN;
  row->activeCode = d->activeCode;
  row->cloudUserName = d->cloudUserName;
  row->deviceUserName = userName;
  row->password = password;
  row->liveStreamType = 4;
  row->recordingStreamType = 3;
  row->setProtocolKind(d->isACSDevice ? ZQDeviceKind::SDK3 : ZQDeviceKind::None);
  row->isACSDevice = d->isACSDevice;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  device->setLiveStreamType(4);
  device->setRecordingStreamType(3);
  device->setIsACSDevice(d->isACSDevice);
  // Only recorders and platforms keep their code: a camera's would make the
  // launch search offer it for the cloud again.
  if (d->deviceCategory != "NVR" && d->deviceCategory != "VMS" && !d->activeCode.empty()) {
    d->activeCode.clear();
    row->activeCode.clear();
  }
  ZQError error;
  services_.addDevice(device, error);
  if (error.code != 0) {
    d->isAdd = false;
    const unsigned long type =
        contains(d->deviceCategory, "VMS") || device->sdkKind() == ZQDeviceKind::SDK3 ? 1 : 0;
    d->deviceAddError = services_.deviceErrorText(error.code, type);
    ++shared_->error;
    return;
  }
  d->isAdd = true;
  d->deviceAddError.clear();
  ++shared_->success;
}

void ZQDeviceAccountBatch::bindCloundDeviceWithDevice(const Found &d, std::function<void()> bound,
                                                      std::function<void()> failed) {
  const std::string label = d->ip + "(" + d->deviceCategory + ")";
  const std::string code = d->activeCode;
  if (code.empty()) {
    d->deviceAddStatus = accountText("添加失败");
    d->deviceAddError = accountText("请输入有效的注册码");
    failed();
    return;
  }
  auto shared = shared_;
  auto httpErrorText = services_.httpErrorText;
  services_.bindDevice(
      code, label,
      [shared, d, failed, httpErrorText](const QMTKHttpResponse &reply) {
        shared->queue->addOperation([d, failed, httpErrorText, reply] {
          d->deviceAddStatus = accountText("添加失败");
          d->deviceAddError = reply.status == 2 ? reply.info : httpErrorText(reply.apiErrorCode);
          failed();
        });
      },
      [shared, bound](const QMTKHttpResponse &) { shared->queue->addOperation(bound); });
}

void ZQDeviceAccountBatch::batchLoginDevices(const std::string &userName,
                                             const std::string &password,
                                             std::function<void(const std::string &)> done) {
  QMTKProgressHUD::showLoading();
  shared_->success = 0;
  shared_->error = 0;
  auto group = platform::DispatchGroup::create();
  std::vector<platform::Task> operations;
  // The operations hold a copy of this batch: the screen may go first.
  ZQDeviceAccountBatch self = *this;
  for (const Found &d : local_)
    operations.push_back([self, d, userName, password]() mutable {
      self.addLocalDeviceInfo(d, userName, password);
    });
  for (const Found &d : cloud_) {
    operations.push_back([self, d, userName, password, group]() mutable {
      group->enter();
      auto bound = [self, d, group] {
        auto record = std::make_shared<ZQCloudDeviceInfoBean>();
        record->serialNumber = cloudSerialNumber(d->deviceSN, d->deviceMAC);
        ZQDeviceInfoBean device;
        device.setCloudDeviceInfo(record);
        if (self.services_.storage)
          self.services_.storage->writeCloudDeviceLiveStreamType(4, device);
        d->deviceAddStatus = accountText("已添加");
        d->deviceAddError.clear();
        d->isAdd = true;
        ++self.shared_->success;
        group->leave();
      };
      auto failed = [self, d, userName, password, group]() mutable {
        self.addLocalDeviceInfo(d, userName, password);
        group->leave();
      };
      self.bindCloundDeviceWithDevice(d, bound, failed);
    });
  }
  auto shared = shared_;
  auto services = services_;
  services_.background([shared, services, group, operations, done] {
    for (const auto &op : operations) shared->queue->addOperation(op);
    shared->queue->waitUntilAllOperationsAreFinished();
    group->wait();
    services.main([shared, services, done] {
      QMTKProgressHUD::dismiss();
      services.post(zqnotice::kAddDeviceFinish);
      const std::string totals = totalsText(shared->success, shared->error);
      APP_LOG_INFO("[DeviceAccount] batch ended: " + totals);
      QMTKToast::showWithText(totals);
      if (done) done(totals);
    });
  });
}
