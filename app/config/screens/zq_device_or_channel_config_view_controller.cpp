/*
 * Builds up to four rows for a device or channel node and carries out what each one asks. loadData
 * resolves the beans from the tree node, initViews makes and wires the rows, and
 * viewDidLayoutSubviews stacks those in use. Overwriting, reading a plan and restarting share one
 * path: copy the inputs on the main thread, make the slow call on the global queue, then return to
 * the main queue to touch widgets. Each hop carries a weak reference to alive_, which expires with
 * the page, so a late result is dropped instead of reaching a deleted object.
 */
#include "app/config/screens/zq_device_or_channel_config_view_controller.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/config/screens/zq_record_plan_view_controller.h"
#include "app/config/zq_remote_config_rules.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kConfigRowHeight = 56;

void configToast(const QString &text) { QMTKToast::showWithText(text.toStdString()); }

// The network, or for a device added by its address the LAN it answers on.
bool configNetworkUp(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  // A missing device is asked about with an empty id, which leaves the answer to the manager.
  if (ZQDeviceInfoManager::sharedInstance().canReach(device ? device->deviceId() : std::string()))
    return true;
  // The reason is shown here, so a caller only has to return on false.
  configToast(localizedText("网络不可用，请检查网络设置"));
  return false;
}

}  // namespace

ZQDeviceOrChannelConfigViewController::ZQDeviceOrChannelConfigViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQDeviceOrChannelConfigViewController");
}

bool ZQDeviceOrChannelConfigViewController::isChannelNode() const {
  return data && data->cellType == RADataObject::kCellChannel;
}

// The code follows the translated text in brackets: a restart with no device bean reads
// "设备重启失败(-1)" in Chinese.
void ZQDeviceOrChannelConfigViewController::toastCode(const char *key, int32_t code) {
  configToast(QString("%1(%2)").arg(localizedText(key)).arg(code));
}

void ZQDeviceOrChannelConfigViewController::loadData() {
  ZQBaseViewController::loadData();
  if (!data) return;
  auto &devices = ZQDeviceInfoManager::sharedInstance();
  auto *channels = ZQChannelInfoManger::shareInstance();
  if (isChannelNode()) {
    // The channel bean's own device id is preferred for finding the device; the node's id serves
    // when no bean is found.
    channelInfo = channels->channelInfoWithDeviceId(data->deviceId, data->chlId);
    deviceInfo =
        devices.deviceInfoByDeviceId(channelInfo ? channelInfo->deviceId() : data->deviceId);
    return;
  }
  deviceInfo = devices.deviceInfoByDeviceId(data->deviceId);
  // With children, the first one's channel replaces whatever openWith set. Without them that
  // channel must stay, because recordPlanButtonOnClick accepts a childless device only if
  // channelInfo is set.
  if (!data->children.empty())
    channelInfo = channels->channelInfoWithDeviceId(data->children.front()->deviceId,
                                                    data->children.front()->chlId);
  // Any other state is the code the disk-full read failed with. Said once
  // the page is up: a toast raised before its push draws under it.
  if (fullStatus != 0 && fullStatus != 1) {
    // The posted closure holds a plain this, so it needs its own check that the page still exists
    // when the queue reaches it.
    const std::weak_ptr<int> alive = alive_;
    const int32_t code = fullStatus;
    platform::mainQueue()->async([this, alive, code] {
      if (alive.lock()) toastCode(zqRemoteReadFailureToast(code).c_str(), code);
    });
  }
}

// The key serves twice: untranslated as the row's object name, which the style sheets select on,
// and translated as the label. A trailing checkbox is not a QPushButton, so that row becomes a
// plain widget which does not react to clicks itself.
QWidget *ZQDeviceOrChannelConfigViewController::makeRow(const char *key, QWidget *trailing) {
  // A row that leads to a page (its "›") opens it from anywhere on the row.
  auto *arrow = qobject_cast<QPushButton *>(trailing);
  QWidget *row = nullptr;
  if (arrow) {
    auto *button = new QPushButton(this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Selecting by object name keeps the row's background and pressed colour off the arrow button
    // inside it, which is a QPushButton too.
    button->setStyleSheet("QPushButton#" + QString::fromUtf8(key) +
                          ZQKitStyle::sheet(" { background: $white; border: none; } QPushButton#") +
                          QString::fromUtf8(key) + ":pressed { background: " +
                          ZQKitStyle::hex(ZQKitPalette::kLineLight) + "; }");
    // The row only passes its click on, so the action is connected once, to the arrow, and runs
    // the same way from either place.
    connect(button, &QPushButton::clicked, arrow, &QPushButton::click);
    row = button;
  } else {
    row = new QWidget(this);
    row->setStyleSheet("QWidget#" + QString::fromUtf8(key) +
                       ZQKitStyle::sheet(" { background: $white; }"));
  }
  row->setAttribute(Qt::WA_StyledBackground);
  row->setObjectName(QString::fromUtf8(key));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 0, 12, 0);
  auto *label = new QLabel(localizedText(key), row);
  label->setFont(systemFontOfSize(16));
  layout->addWidget(label, 1);
  // The trailing widget was created without a parent; from here the row owns and deletes it.
  trailing->setParent(row);
  layout->addWidget(trailing);
  return row;
}

void ZQDeviceOrChannelConfigViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  titleLabel = navigationTitleLabel;
  // A QWidget subclass does not by itself paint a background given in a style sheet; this
  // attribute makes Qt draw it.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQDeviceOrChannelConfigViewController { background: $background; }"));
  if (titleLabel && data) titleLabel->setText(QString::fromStdString(data->name));
  auto arrow = [](const char *name) {
    auto *b = new QPushButton(QString::fromUtf8("›"));
    b->setObjectName(name);
    b->setFlat(true);
    b->setFont(systemFontOfSize(22));
    b->setStyleSheet(ZQKitStyle::sheet("QPushButton { color: $arrowGrey; border: none; }"));
    b->setFixedSize(32, 40);
    return b;
  };
  fullCoverSwitch = new QCheckBox;
  fullCoverSwitch->setObjectName("fullCoverSwitch");
  recordPlanButton = arrow("recordPlanButton");
  deviceRestartButton = arrow("deviceRestartButton");
  audioImportButton = arrow("audioImportButton");
  fullCoverView = makeRow("满盘覆盖", fullCoverSwitch);
  recordPlanView = makeRow("录像计划", recordPlanButton);
  deviceRestartView = makeRow("设备重启", deviceRestartButton);
  audioImportView = makeRow("音频导入", audioImportButton);
  // A channel's unused rows are built and then hidden, so the pointers stay valid for the
  // connections below and the layout can skip them.
  if (isChannelNode()) {
    fullCoverView->hide();
    deviceRestartView->hide();
  }
  // Only 1 means on. An error code left in fullStatus therefore shows the switch off, and
  // loadData's toast tells why.
  isSwitchOn = fullStatus == 1;
  fullCoverSwitch->setChecked(isSwitchOn);
  // clicked is not emitted by setChecked, so putting the box back after a failure does not send
  // another request. toggled would.
  connect(fullCoverSwitch, &QCheckBox::clicked, this, [this] { fullCoverButtonOnClick(); });
  connect(recordPlanButton, &QPushButton::clicked, this, [this] { recordPlanButtonOnClick(); });
  connect(deviceRestartButton, &QPushButton::clicked, this,
          [this] { deviceRestartButtonOnClick(); });
  connect(audioImportButton, &QPushButton::clicked, this, [this] { audioImportButtonOnClick(); });
}

void ZQDeviceOrChannelConfigViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // The rows do not exist until initViews has run, and a layout pass before that has nothing to
  // place.
  if (!recordPlanView) return;
  const auto metrics = currentNavigationBarMetrics(this);
  const int inset = metrics ? metrics->sideInset : 0;
  int y = contentTop() + 12;
  for (QWidget *row : {fullCoverView, recordPlanView, deviceRestartView, audioImportView}) {
    // isHidden reports an explicit hide. isVisible would also be false for every row while the
    // page itself is not yet shown.
    if (row->isHidden()) continue;
    row->setGeometry(inset, y, width() - 2 * inset, kConfigRowHeight);
    // Rows are 57 apart, leaving a one-pixel line of page background between them. A device's four
    // start 12, 69, 126 and 183 below contentTop(); a channel's two close up to 12 and 69.
    y += kConfigRowHeight + 1;
  }
}

void ZQDeviceOrChannelConfigViewController::fullCoverButtonOnClick() {
  if (!configNetworkUp(deviceInfo)) {
    // The box has already flipped when clicked arrives, so a refused change must restore the last
    // settled state from isSwitchOn.
    fullCoverSwitch->setChecked(isSwitchOn);
    return;
  }
  QMTKProgressHUD::showLoading();
  // Read before leaving the main thread, since widgets may not be touched from the global queue.
  const bool on = fullCoverSwitch->isChecked();
  const auto device = deviceInfo;
  const std::weak_ptr<int> alive = alive_;
  platform::DispatchQueue::global()->async([this, alive, device, on] {
    const auto &set = zqRemoteConfigOperations().setFullStrategy;
    // A missing device or an operation that is not set counts as a failure, without any call being
    // made.
    const bool ok = device && set && set(device, on ? 1 : 0);
    const int32_t code = device ? device->lastErrorCode() : -1;
    platform::mainQueue()->async([this, alive, ok, on, code] {
      if (!alive.lock()) return;
      QMTKProgressHUD::dismiss();
      if (!ok) {
        fullCoverSwitch->setChecked(!on);
        toastCode("操作失败，原因未知", code);
      }
      // Runs after success and failure alike, so isSwitchOn records either the accepted value or
      // the one just restored.
      isSwitchOn = fullCoverSwitch->isChecked();
    });
  });
}

void ZQDeviceOrChannelConfigViewController::recordPlanButtonOnClick() {
  if (!configNetworkUp(deviceInfo)) return;
  // The last condition admits a camera whose node has no children but whose channel was passed in
  // by the opener.
  if (isChannelNode() || (data && !data->children.empty()) || channelInfo)
    getRecordPlanInfo();
  else
    configToast(localizedText("当前设备无通道"));
}

void ZQDeviceOrChannelConfigViewController::getRecordPlanInfo() {
  QMTKProgressHUD::showLoading();
  const auto device = deviceInfo;
  const int32_t channel = channelInfo ? channelInfo->channelDetailInfo()->channelIndex() : 0;
  // A recorder's form covers its channels: each one's plan is read.
  std::vector<int32_t> channels;
  // Null children are skipped. If no ids are collected, as for a channel or a childless camera,
  // the single-plan read below is used, on channel index 0 when there is no bean.
  if (!isChannelNode() && data)
    for (const auto &child : data->children)
      if (child) channels.push_back(child->chlId);
  const std::weak_ptr<int> alive = alive_;
  platform::DispatchQueue::global()->async([this, alive, device, channel, channels] {
    const ZQRecordPlanRead read =
        channels.empty() ? zqReadRecordPlan(zqRemoteConfigOperations(), device, channel)
                         : zqReadRecorderPlan(zqRemoteConfigOperations(), device, channels);
    platform::mainQueue()->async([this, alive, read] {
      if (!alive.lock()) return;
      QMTKProgressHUD::dismiss();
      // An editor over a plan that was not read would write it away.
      if (!read.open) return toastCode(read.toastKey.c_str(), read.code);
      // Only a childless device node hands its channel bean to the editor; for a channel node or a
      // recorder the input carries null.
      const bool cameraRow = !isChannelNode() && data && data->children.empty();
      auto *editor = dynamic_cast<ZQRecordPlanViewController *>(ZQOpen(
          ZQRecordPlanInput{data, read.days, read.recordType, cameraRow ? channelInfo : nullptr,
                            read.daysDiffer, read.typesDiffer}));
      if (!editor) return;
      timeCheckArray.assign(7, 0);
      if (auto *nav = navigationController()) nav->pushViewController(editor, true);
    });
  });
}

void ZQDeviceOrChannelConfigViewController::deviceRestartButtonOnClick() {
  if (!configNetworkUp(deviceInfo)) return;
  ZQAlertController *question = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认重启设备吗？"), 1, this, localizedText("取消"),
      [this] { alertViewClickedButtonAtIndex(0); }, localizedText("重启"),
      [this] { alertViewClickedButtonAtIndex(1); });
  // A restart cuts the device off: Enter keeps it running, only a click on
  // 重启 restarts it.
  if (question)
    if (auto *keep = qobject_cast<QPushButton *>(question->cancelButton()))
      question->setDefaultButton(keep);
}

void ZQDeviceOrChannelConfigViewController::alertViewClickedButtonAtIndex(int index) {
  // The network is checked again because it may have gone while the question was open. Index 0,
  // the cancel button, ends here.
  if (index != 1 || !configNetworkUp(deviceInfo)) return;
  QMTKProgressHUD::showLoading();
  const auto device = deviceInfo;
  const std::weak_ptr<int> alive = alive_;
  platform::DispatchQueue::global()->async([this, alive, device] {
    const auto &restart = zqRemoteConfigOperations().restart;
    const bool ok = device && restart && restart(device);
    const int32_t code = device ? device->lastErrorCode() : -1;
    platform::mainQueue()->async([this, alive, ok, code] {
      if (!alive.lock()) return;
      QMTKProgressHUD::dismiss();
      if (!ok) return toastCode("设备重启失败", code);
      configToast(localizedText("设备重启成功"));
      // Only a successful restart leaves the page; after a failure it stays open, so the row can
      // be tried again.
      if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
    });
  });
}

void ZQDeviceOrChannelConfigViewController::audioImportButtonOnClick() {
  // The configuration web app's rule, shared with its page.
  zqOpenAudioImport(navigationController(), isChannelNode() ? channelInfo : nullptr, deviceInfo,
                    [](const std::string &id) {
                      return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
                    });
}
