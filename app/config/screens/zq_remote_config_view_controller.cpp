/*
 * Opens a configuration page for a row of the device tree. A tap on a camera or channel row, or on
 * a row's button, goes through checkCamera or buttonSelected, which store the target in deviceInfo
 * and channelBean and work out an entry step; proceed then opens, shows a toast, or reloads the
 * device first. openConfiguration chooses between an H5 page, held in h5VC until it reports that
 * it has loaded, and a native page pushed after a background read. The reload, the load timeout
 * and the background read check alive_ or a QPointer before touching the screen.
 */
#include "app/config/screens/zq_remote_config_view_controller.h"

#include "app/config/screens/zq_device_or_channel_config_view_controller.h"
#include "app/config/zq_remote_config_rules.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_h5_runtime.h"
#include "app/shell/zq_plugin.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kRemindHeight = 26;
constexpr double kPageWatch = 10;

}  // namespace

ZQRemoteConfigViewController::ZQRemoteConfigViewController(QWidget *parent)
    : ZQCameraListViewController(parent) {
  setObjectName("ZQRemoteConfigViewController");
  // proceed reaches the reload only through this member. A replacement must call `done` with 0 for
  // success, since any other result ends in a toast.
  reloadDevice = [](const Device &device, std::function<void(int32_t)> done) {
    ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(device, false,
                                                                     std::move(done));
  };
}

ZQRemoteConfigViewController::~ZQRemoteConfigViewController() {
  // The observer captures `this`, so it is removed first. A page still in h5VC was never pushed on
  // the navigation, so it is deleted with this screen.
  h5Ready_.remove();
  if (h5VC) delete h5VC.data();
}

void ZQRemoteConfigViewController::initData() {
  ZQCameraListViewController::initData();
  cameraListTypeMode = ZQCameraListPurpose::RemoteConfig;
}

void ZQRemoteConfigViewController::initViews() {
  ZQCameraListViewController::initViews();
  installNavigationBar(true)->titleLabel->setText(localizedText("远程配置"));
  containerView = new QWidget(this);
  containerView->setObjectName("containerView");
  remindView = new QWidget(containerView);
  remindView->setObjectName("remindView");
  remindView->setAttribute(Qt::WA_StyledBackground);
  remindView->setStyleSheet(ZQKitStyle::sheet("#remindView { background: $noticeGround; }"));
  remindTitle = new QLabel(remindView);
  remindTitle->setObjectName("remindTitle");
  remindTitle->setFont(systemFontOfSize(13));
  remindTitle->setAlignment(Qt::AlignCenter);
  remindTitle->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $noticeText; }"));
}

void ZQRemoteConfigViewController::initListener() {
  ZQCameraListViewController::initListener();
  // The page may report on the runtime's thread: handled on the main queue.
  h5Ready_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kH5FinishLoad, [this](const platform::Notification &n) { h5FinishLoad(n); },
      nullptr, platform::mainQueue());
}

void ZQRemoteConfigViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  constructDeviceTreesMainWithKeyWord("");
  // setParent hides a widget even if it was visible, so the tree has to be shown again after
  // moving into the container.
  treeView()->setParent(containerView);
  treeView()->show();
}

void ZQRemoteConfigViewController::viewWillAppear(bool animated) {
  ZQCameraListViewController::viewWillAppear(animated);
  hasLeave = false;
  reloadTreeViewWithAnimationDisabled();
  if (hasVmsDevice && !remindView->isHidden()) {
    remindTitle->setText(QString("VMS %1").arg(localizedText("设备不支持")));
  } else {
    remindView->hide();
  }
  // Hiding the banner changes where the tree starts, so the layout runs again.
  viewDidLayoutSubviews();
}

void ZQRemoteConfigViewController::viewWillDisappear(bool animated) {
  ZQCameraListViewController::viewWillDisappear(animated);
  hasLeave = true;
}

void ZQRemoteConfigViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  if (!containerView) return;
  const int top = contentTop();
  // A sensor housing in landscape keeps the rows' content 44 points in.
  const auto metrics = currentNavigationBarMetrics(this);
  const int inset = metrics ? metrics->sideInset : 0;
  // The rows are reloaded only when the inset has really changed; an ordinary layout pass skips
  // this.
  if (inset != treeRowInset) {
    treeRowInset = inset;
    treeView()->reloadData();
  }
  containerView->setGeometry(0, top, width(), height() - top);
  // A shown banner takes its height off the tree: in a container 600 high the tree starts at 26
  // and is 574 high, without the banner it starts at 0 and is 600 high.
  const int banner = remindView->isHidden() ? 0 : kRemindHeight;
  remindView->setGeometry(0, 0, width(), kRemindHeight);
  remindTitle->setGeometry(remindView->rect());
  treeView()->setGeometry(0, banner, width(), containerView->height() - banner);
  if (refreshHeader) refreshHeader->setGeometry(0, 0, width(), refreshHeader->height());
}

void ZQRemoteConfigViewController::toast(const std::string &key) {
  QMTKToast::showWithText(localizedText(key.c_str()).toStdString());
}

// ------------------------------------------------------------------ rows

void ZQRemoteConfigViewController::checkCamera(const Node &node) {
  // Stores the camera's device and channel in the members, where the opening step finds them
  // later. An unknown device ends here without a toast.
  auto &manager = ZQDeviceInfoManager::sharedInstance();
  deviceInfo = manager.deviceInfoByDeviceId(node->deviceId);
  if (!deviceInfo) return;
  // A camera row carries no channel row to take a number from, so the index follows from the
  // device's SDK kind.
  channelBean = ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(
      node->deviceId, zqRemoteCameraChannelIndex(deviceInfo->sdkKind()));
  const auto step = zqRemoteCameraStep(manager.isPlentifulModel(), deviceInfo->isUsingDevice(),
                                       deviceInfo->isDeviceSDKLoggedIn(), deviceInfo->DVRType());
  proceed(static_cast<int>(step), [this, node] { openConfiguration(node, false); });
}

// Open runs `open` at once, Reload fetches the device first, and any other step ends in its toast.
// After a successful reload `open` runs directly; the step is not worked out a second time.
void ZQRemoteConfigViewController::proceed(int stepValue, const std::function<void()> &open) {
  const auto step = static_cast<ZQRemoteEntryStep>(stepValue);
  if (step == ZQRemoteEntryStep::Open) return open();
  if (step != ZQRemoteEntryStep::Reload) return toast(zqRemoteEntryToast(step));
  QMTKProgressHUD::showLoading();
  const std::weak_ptr<int> alive = alive_;
  // `open` is copied into the callbacks, because the caller's function object may be gone when the
  // reload answers. The answer is moved to the main queue before it touches the screen.
  reloadDevice(deviceInfo, [this, alive, open](int32_t result) {
    platform::mainQueue()->async([this, alive, open, result] {
      if (!alive.lock()) return;
      QMTKProgressHUD::dismiss();
      if (result != 0) return toast("请确认设备是否正常在线");
      open();
    });
  });
}

void ZQRemoteConfigViewController::treeViewDidSelectRowForItem(const Node &item) {
  if (!item) return;
  if (item->deviceType == RADataObject::kDeviceCamera) return checkCamera(item);
  if (item->cellType == RADataObject::kCellChannel) {
    // The channel's cell is found among the visible ones and its button is used, so a row tap
    // passes the same network and online checks as a button tap. With no such cell nothing
    // happens.
    for (auto *cell : treeView()->visibleCells()) {
      auto *row = dynamic_cast<RATableViewCell *>(cell);
      if (row && row->data.lock() == item && row->selectBtn) return buttonSelected(row->selectBtn);
    }
    return;
  }
  // A recorder's own row opens nothing: its button does.
  auto &manager = ZQDeviceInfoManager::sharedInstance();
  deviceInfo = manager.deviceInfoByDeviceId(item->deviceId);
  if (!deviceInfo || manager.isPlentifulModel()) return;
  if (!deviceInfo->isDeviceSDKLoggedIn())
    toast("设备离线，无法操作");
  else if (deviceInfo->DVRType() != 0 && deviceInfo->DVRType() != 1)
    toast("设备不支持");
}

void ZQRemoteConfigViewController::buttonSelected(QAbstractButton *button) {
  RATableViewCell *cell = nullptr;
  // Climbs from the button through its parents to the enclosing cell. The cell holds its node
  // weakly, so the node can be null even when a cell is found; the network check then runs with an
  // empty id.
  for (QWidget *w = button; w && !cell; w = w->parentWidget())
    cell = dynamic_cast<RATableViewCell *>(w);
  const Node node = cell ? cell->data.lock() : nullptr;
  // The network, or for a device added by its address the LAN it answers on.
  if (!ZQDeviceInfoManager::sharedInstance().canReach(node ? node->deviceId : std::string()))
    return toast("网络不可用，请检查网络设置");
  if (!node) return;
  if (node->deviceType == RADataObject::kDeviceCamera) return checkCamera(node);
  auto &manager = ZQDeviceInfoManager::sharedInstance();
  const bool channelRow = node->cellType == RADataObject::kCellChannel;
  // A recorder's own row has no channel to be offline, so this starts as true. A channel row
  // replaces it, and one without a bean counts as offline.
  bool channelOnline = true;
  if (channelRow) {
    channelBean =
        ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(node->deviceId, node->chlId);
    deviceInfo =
        manager.deviceInfoByDeviceId(channelBean ? channelBean->deviceId() : node->deviceId);
    channelOnline =
        channelBean && channelBean->isOnline(manager.reachabilityOf(
                           channelBean->deviceId(), QMTKNetworkUtil::currentNetworkStatus()));
  } else {
    deviceInfo = manager.deviceInfoByDeviceId(node->deviceId);
  }
  if (!deviceInfo) return;
  const auto step =
      zqRemoteRecorderStep(manager.isPlentifulModel(), deviceInfo->isUsingDevice(),
                           deviceInfo->isDeviceSDKLoggedIn(), channelRow, channelOnline);
  // The node is captured by value, which keeps it alive if proceed has to reload first.
  proceed(static_cast<int>(step), [this, node] { jumpToDeviceOrChannelConfigVCWithData(node); });
}

void ZQRemoteConfigViewController::jumpToDeviceOrChannelConfigVCWithData(const Node &node) {
  openConfiguration(node, node && node->cellType == RADataObject::kCellChannel);
}

namespace {

// Reads the device's disk-full switch in the background, then pushes the
// configuration page of `node` on `from`'s navigation, if `from` is still
// there.
void pushNativePage(platform::ui::ViewController *from, const RADataObject::Node &node,
                    const ZQRemoteConfigViewController::Device &device,
                    const ZQRemoteConfigViewController::Channel &channel) {
  // `device` and `node` must not be null here; both callers check or create them beforehand.
  QMTKProgressHUD::showLoading();
  const QPointer<platform::ui::ViewController> screen(from);
  platform::DispatchQueue::global()->async([screen, node, device, channel] {
    // The read is skipped when no such operation is set. The device's error code is taken right
    // afterwards and passed to the page as fullStatus, so a failed read does not stop the opening.
    if (const auto &read = zqRemoteConfigOperations().getFullStrategy) read(device);
    const int32_t fullStatus = device->lastErrorCode();
    platform::mainQueue()->async([screen, node, channel, fullStatus] {
      // Dismissed before the screen is checked, so the progress display ends even if the screen
      // has gone.
      QMTKProgressHUD::dismiss();
      if (!screen) return;
      // A camera's tree row has no channel children: its channel goes along.
      const bool cameraRow = node->cellType != RADataObject::kCellChannel && node->children.empty();
      auto *page = dynamic_cast<ZQDeviceOrChannelConfigViewController *>(
          ZQOpen(ZQDeviceOrChannelConfigInput{node, fullStatus, cameraRow ? channel : nullptr}));
      if (!page) return;
      // The navigation takes the page over; without one nothing would show or own it, so it is
      // deleted.
      if (auto *nav = screen->navigationController())
        nav->pushViewController(page, true);
      else
        delete page;
    });
  });
}

}  // namespace

// ------------------------------------------------------------- opening

void ZQRemoteConfigViewController::openConfiguration(const Node &node, bool isNVRChannel) {
  // Asked at each opening, so the choice follows the runtime's state at that moment.
  // `isNVRChannel` matters only to the H5 page; the native one reads the node.
  const auto runtime = zqH5Runtime();
  if (runtime && runtime->isAvailable())
    openH5Page(isNVRChannel);
  else
    openNativePage(node);
}

void ZQRemoteConfigViewController::openH5Page(bool isNVRChannel) {
  // An earlier page that was never pushed is dropped here, so at most one is waiting.
  if (h5VC) delete h5VC.data();
  h5VC = new ZQH5ViewController(deviceInfo, channelBean, isNVRChannel);
  const std::weak_ptr<int> alive = alive_;
  // The new page is not on the navigation yet; h5FinishLoad pushes it when it reports. If
  // isRemoteReady is still false when the timer fires, the page is dropped and a toast shown.
  platform::mainQueue()->after(kPageWatch, [this, alive] {
    if (!alive.lock() || isRemoteReady) return;
    QMTKProgressHUD::dismiss();
    if (h5VC) delete h5VC.data();
    h5VC = nullptr;
    toast("加载失败，请稍后再试");
  });
}

void ZQRemoteConfigViewController::h5FinishLoad(const platform::Notification &n) {
  const std::string identify = n.userInfo.value("identify").asString();
  if (identify == "1") {
    if (!h5VC) return;  // another screen's page
    QMTKProgressHUD::dismiss();
    isRemoteReady = true;
    if (auto *nav = navigationController()) nav->pushViewController(h5VC, true);
    // The navigation has the page now. Letting go of it here keeps the destructor, the timer and
    // the next opening from deleting a page that is in use.
    h5VC = nullptr;
  } else if (identify == "0") {
    ZQPlugin::shareInstance()->pageTo("1");
  }
}

void ZQRemoteConfigViewController::openNativePage(const Node &node) {
  if (!deviceInfo || !node) return;
  pushNativePage(this, node, deviceInfo, channelBean);
}

void ZQRemoteConfigViewController::pushNativeConfiguration(platform::ui::ViewController *from,
                                                           const Device &device,
                                                           const Channel &channel,
                                                           bool isNVRChannel) {
  // Works from a device alone, with no tree row, and uses none of this screen's members: the node
  // is built here and the page goes onto the navigation of `from`.
  if (!device) return;
  // The row the device tree would have shown for it: a recorder's channel,
  // or the camera itself with its channel along.
  auto node = std::make_shared<RADataObject>();
  node->deviceId = device->deviceId();
  // Without a channel the request falls back to the camera form. That node is no channel and gets
  // no children, so pushNativePage treats it as a camera row and passes `channel` along, null or
  // not.
  if (isNVRChannel && channel) {
    node->cellType = RADataObject::kCellChannel;
    node->deviceType = RADataObject::kDeviceChannel;
    node->chlId = channel->channelDetailInfo()->channelIndex();
    node->name = channel->channelDetailInfo()->channelName();
  } else {
    node->cellType = RADataObject::kCellDevice;
    node->deviceType = RADataObject::kDeviceCamera;
    node->name = device->getDeviceName();
  }
  pushNativePage(from, node, device, channel);
}
