#include "app/wifi/zq_wifi_auto_search_dev_model.h"

#include <nlohmann/json.hpp>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/zq_wifi_local_add.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

std::string autoSearchText(const char *key) { return platform::Localizer::localizedString(key); }

constexpr const char *kAutoSearchConfigFailed = "配置设备失败。请确认设备状态后重试";
constexpr const char *kAutoSearchCloudFailed = "与云服务器交互失败，请确认网络后重试";
constexpr const char *kAutoSearchLoginFailed =
    "登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试";

}  // namespace

ZQWiFiAutoSearchDevModel::ZQWiFiAutoSearchDevModel(ZQWiFiSetupServices services, ZQWiFiAddInfo info)
    : services_(std::move(services)),
      info_(info ? std::move(info) : std::make_shared<ZQWiFiAddInfoBean>()) {}

void ZQWiFiAutoSearchDevModel::changed() const {
  if (page_.changed) page_.changed();
}

// ------------------------------------------------------------------ search

void ZQWiFiAutoSearchDevModel::startDiscoveryWiFiDevice() {
  repeatDiscovery_ = true;
  // The cycle under way carries the chain on once merged.
  if (!cycleRunning_) startCycle();
}

void ZQWiFiAutoSearchDevModel::stopDiscoveryWiFiDevice() { repeatDiscovery_ = false; }

void ZQWiFiAutoSearchDevModel::startCycle() {
  if (!services_.discoveryAllLocalIPC || !services_.device.background) return;
  cycleRunning_ = true;
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  auto search = services_.discoveryAllLocalIPC;
  auto main = services_.device.main;
  // The search waits for any running one of its own, so it starts off the
  // main queue; its result comes on the search's thread.
  services_.device.background([weak, search, main] {
    search([weak, main](ZQWiFiSetupServices::Found found) {
      std::vector<ZQDiscoveryDeviceInfoBean> copy;
      if (found) copy = *found;
      main([weak, copy] {
        if (auto self = weak.lock()) self->cycleEnded(copy);
      });
    });
  });
}

void ZQWiFiAutoSearchDevModel::cycleEnded(const std::vector<ZQDiscoveryDeviceInfoBean> &found) {
  cycleRunning_ = false;
  updateWifiDevSearchResult(found);
}

void ZQWiFiAutoSearchDevModel::updateWifiDevSearchResult(
    const std::vector<ZQDiscoveryDeviceInfoBean> &found) {
  if (!repeatDiscovery_) return;
  const size_t n = list_.size();
  std::vector<FoundRef> fresh;
  for (const auto &d : found)
    if (!isExistAutoSearchResult(d))
      fresh.push_back(std::make_shared<ZQDiscoveryDeviceInfoBean>(d));
  list_.insert(list_.end(), fresh.begin(), fresh.end());
  if (state_ == State::Searching && !list_.empty()) state_ = State::Listing;
  changed();
  if (!fresh.empty() && page_.rowsInserted) page_.rowsInserted(n, fresh.size());
  if (repeatDiscovery_ && !cycleRunning_) startCycle();
}

bool ZQWiFiAutoSearchDevModel::isExistAutoSearchResult(const ZQDiscoveryDeviceInfoBean &d) const {
  for (const auto &listed : list_)
    if (listed->isSame(d)) return true;
  return false;
}

// --------------------------------------------------------------- selection

void ZQWiFiAutoSearchDevModel::onSearchResultCellClicked(size_t row) {
  if (row >= list_.size()) return;
  const FoundRef &d = list_[row];
  if (d->isSelected) {
    d->isSelected = false;
    selected_.reset();
  } else {
    if (selected_) selected_->isSelected = false;
    d->isSelected = true;
    selected_ = d;
  }
  changed();
}

// ------------------------------------------------------------------ adding

ZQWiFiAutoSearchDevModel::Look ZQWiFiAutoSearchDevModel::look() const {
  Look l;
  switch (state_) {
    case State::Searching:
      l.statusTitle = autoSearchText("搜索设备中...");
      l.addEnabled = addBtnEnable();
      break;
    case State::Listing:
      l.statusShown = false;
      l.listTitleShown = true;
      l.indicatorSpinning = repeatDiscovery_;
      l.addEnabled = addBtnEnable();
      break;
    case State::Adding:
      l.statusTitle = autoSearchText("设备连接中");
      l.listAreaShown = false;
      l.addAreaShown = false;
      l.barButtonsShown = false;
      break;
    case State::Failed:
      l.statusFailedPicture = true;
      l.statusTitle = autoSearchText("设备添加失败");
      l.statusSubTitle = failure_;
      l.retryShown = true;
      l.listAreaShown = false;
      l.addAreaShown = false;
      break;
  }
  return l;
}

void ZQWiFiAutoSearchDevModel::onAddBtnClicked() {
  if (!selected_ || state_ == State::Adding) return;
  stopDiscoveryWiFiDevice();
  state_ = State::Adding;
  changed();
  // The code is always fetched anew from the camera.
  selected_->activeCode.clear();
  const ZQDiscoveryDeviceInfoBean s = *selected_;
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  const bool cloud = info_->wifiDevAddType == 1;
  services_.device.background([weak, s, cloud] {
    if (auto self = weak.lock()) cloud ? self->addCloudDevice(s) : self->addLocalDevice(s);
  });
}

void ZQWiFiAutoSearchDevModel::onRetryBtnClicked() {
  if (state_ != State::Failed) return;
  state_ = list_.empty() ? State::Searching : State::Listing;
  changed();
  startDiscoveryWiFiDevice();
}

void ZQWiFiAutoSearchDevModel::addCloudDevice(ZQDiscoveryDeviceInfoBean s) {
  int64_t code = -1;
  nlohmann::json reply;
  if (services_.getDevCloudInfo)
    services_.getDevCloudInfo(s.ip, [&](int64_t c, const nlohmann::json &r) {
      code = c;
      reply = r;
    });
  if (code != 0) {
    APP_LOG_INFO("[DevScan][addCloudDevice][getActCodeByZEZE][failed][ec:%ld]", code);
    addDeviceFailedUpdateStatusTitle(autoSearchText(kAutoSearchConfigFailed));
    return;
  }
  if (!reply.is_object() || !reply.contains("Data") || !reply["Data"].is_object()) {
    APP_LOG_INFO("[DevScan][addCloudDevice][getActCodeByZEZE][failed][dataNull]");
    addDeviceFailedUpdateStatusTitle(autoSearchText(kAutoSearchConfigFailed));
    return;
  }
  const nlohmann::json &data = reply["Data"];
  const std::string activeCode = data.contains("ActiveCode") && data["ActiveCode"].is_string()
                                     ? data["ActiveCode"].get<std::string>()
                                     : std::string();
  if (!ZQStringExt::isSerialNumber(activeCode)) {
    addDeviceFailedUpdateStatusTitle(autoSearchText("注册码不存在"));
    return;
  }
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  services_.device.bindDevice(
      activeCode, info_->deviceName,
      [weak, s](const QMTKHttpResponse &r) {
        if (auto self = weak.lock()) self->bindFailed(r, s);
      },
      [weak](const QMTKHttpResponse &r) {
        if (auto self = weak.lock()) self->fetchCloudRecord(r);
      });
}

void ZQWiFiAutoSearchDevModel::bindFailed(const QMTKHttpResponse &reply,
                                          const ZQDiscoveryDeviceInfoBean &s) {
  if (reply.status == 2) {
    addDeviceFailedUpdateStatusTitle(autoSearchText(kAutoSearchCloudFailed));
    return;
  }
  const std::string message = services_.device.httpErrorText(reply.apiErrorCode);
  if (reply.apiErrorCode != 22 || !page_.askAddAsLocal) {
    addDeviceFailedUpdateStatusTitle(message);
    return;
  }
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  page_.askAddAsLocal([weak, s, message](bool addAsLocal) {
    auto self = weak.lock();
    if (!self) return;
    if (!addAsLocal) {
      self->addDeviceFailedUpdateStatusTitle(message);
      return;
    }
    self->services_.device.background([weak, s] {
      if (auto again = weak.lock()) again->addLocalDevice(s);
    });
  });
}

void ZQWiFiAutoSearchDevModel::fetchCloudRecord(const QMTKHttpResponse &bound) {
  const auto records = zqReplyRecords<ZQCloudDeviceBean>(bound);
  const std::string name = records.empty() ? std::string() : records.front()->deviceJqName;
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  services_.device.getDeviceInfoList(
      name,
      [weak](const QMTKHttpResponse &r) {
        auto self = weak.lock();
        if (!self) return;
        self->addDeviceFailedUpdateStatusTitle(
            r.status == 2 ? autoSearchText(kAutoSearchCloudFailed)
                          : self->services_.device.httpErrorText(r.apiErrorCode));
      },
      [weak](const QMTKHttpResponse &r) {
        auto self = weak.lock();
        if (!self) return;
        const auto list = zqReplyRecords<ZQCloudDeviceInfoBean>(r);
        if (list.empty() || !self->services_.deviceWithCloudInfo) {
          self->addDeviceFailedUpdateStatusTitle(autoSearchText("获取设备信息失败，请尝试刷新"));
          return;
        }
        const auto record = list.front();
        Device device = self->services_.deviceWithCloudInfo(record);
        auto *storage = self->services_.device.storage;
        const auto user = storage ? storage->readUserInfo() : nullptr;
        record->uid = user ? user->uid : std::string();
        record->lastRunTime =
            self->services_.device.systemUpTime ? self->services_.device.systemUpTime() : 0;
        self->jumpToAddDeviceView(device);
      });
}

void ZQWiFiAutoSearchDevModel::addLocalDevice(ZQDiscoveryDeviceInfoBean s) {
  const ZQWiFiLocalAddOutcome out = zqWiFiAddFoundCamera(services_, s, info_->deviceName);
  if (!out.ok()) {
    addDeviceFailedUpdateStatusTitle(autoSearchText(kAutoSearchLoginFailed));
    return;
  }
  jumpToAddDeviceView(out.device);
}

void ZQWiFiAutoSearchDevModel::addDeviceFailedUpdateStatusTitle(const std::string &message) {
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  services_.device.main([weak, message] {
    auto self = weak.lock();
    if (!self) return;
    self->failure_ = message;
    self->state_ = State::Failed;
    self->changed();
  });
}

void ZQWiFiAutoSearchDevModel::jumpToAddDeviceView(const Device &device) {
  std::weak_ptr<ZQWiFiAutoSearchDevModel> weak = weak_from_this();
  services_.device.main([weak, device] {
    auto self = weak.lock();
    if (!self) return;
    if (self->services_.device.post) self->services_.device.post(zqnotice::kAddDeviceFinish);
    if (self->page_.finished) self->page_.finished(device);
  });
}
