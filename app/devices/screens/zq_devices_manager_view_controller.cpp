#include "app/devices/screens/zq_devices_manager_view_controller.h"

#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kAddButtonSide = 30;

ZQDevicesManagerViewController::UpgradeHooks &devicesManagerUpgradeHooks() {
  static ZQDevicesManagerViewController::UpgradeHooks hooks;
  return hooks;
}

}  // namespace

// The panels' hosts: each answers what its panel asks by reaching the
// screen and its other panels.
namespace zq_devices_manager_hosts {

using Screen = ZQDevicesManagerViewController;

class SearchHost : public ZQDevicesManagerSearchPanel::Host {
 public:
  explicit SearchHost(Screen &screen) : screen_(screen) {}
  void searchTyped(const std::string &text) override { screen_.list().search(text); }
  void searchEnded() override { screen_.list().endSearch(); }

 private:
  Screen &screen_;
};

class ListHost : public ZQDevicesManagerListPanel::Host {
 public:
  explicit ListHost(Screen &screen) : screen_(screen) {}
  ZQDevicesManagerListPanel::DeviceList deviceList() override {
    const auto &s = Screen::services();
    return s.deviceList ? s.deviceList() : ZQDevicesManagerListPanel::DeviceList{};
  }
  void setEmptyShown(bool empty) override {
    screen_.noContentImage()->setVisible(empty);
    screen_.noContentLabel()->setVisible(empty);
    if (empty) {
      screen_.noContentImage()->raise();
      screen_.noContentLabel()->raise();
    }
  }
  void moreTapped(int row) override { screen_.showListClickAction(row); }
  void pulledDown() override { screen_.refresh().headerRereshingWithTimer(); }

 private:
  Screen &screen_;
};

class RefreshHost : public ZQDevicesManagerRefreshPanel::Host {
 public:
  explicit RefreshHost(Screen &screen) : screen_(screen) {}
  void refreshAsked() override { screen_.list().updateDeviceNum(); }
  void refreshFinished() override { screen_.reloadTable(); }

 private:
  Screen &screen_;
};

class ActionListHost : public ZQDevicesManagerActionListPanel::Host {
 public:
  explicit ActionListHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  ZQDeviceManagerListViewDelegate *rowsDelegate() override { return &screen_.actions(); }
  bool isLandScreen() override { return screen_.isLandScreen; }

 private:
  Screen &screen_;
};

class NoticesHost : public ZQDevicesManagerNoticesPanel::Host {
 public:
  explicit NoticesHost(Screen &screen) : screen_(screen) {}
  void reloadList() override { screen_.reloadTable(); }
  void deviceUpgraded(const ZQDeviceInfoBean &device) override {
    screen_.list().deviceChanged(device);
  }

 private:
  Screen &screen_;
};

}  // namespace zq_devices_manager_hosts

ZQDevicesManagerViewController::Services &ZQDevicesManagerViewController::services() {
  static Services s = Services::appDefaults();
  return s;
}

void ZQDevicesManagerViewController::resetServices() { services() = Services::appDefaults(); }

void ZQDevicesManagerViewController::setLiveChannelsHandOff(LiveChannelsHandOff handOff) {
  zqDevicesManagerLiveHandOff() = std::move(handOff);
}

ZQDevicesManagerViewController::LiveChannelsHandOff
ZQDevicesManagerViewController::liveChannelsHandOff() {
  return zqDevicesManagerLiveHandOff();
}

void ZQDevicesManagerViewController::setUpgradeHooks(UpgradeHooks hooks) {
  devicesManagerUpgradeHooks() = std::move(hooks);
}

ZQDevicesManagerViewController::ZQDevicesManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  namespace hosts = zq_devices_manager_hosts;
  setObjectName("ZQDevicesManagerViewController");
  search_ =
      std::make_unique<ZQDevicesManagerSearchPanel>(std::make_unique<hosts::SearchHost>(*this));
  list_ = std::make_unique<ZQDevicesManagerListPanel>(std::make_unique<hosts::ListHost>(*this));
  refresh_ = std::make_unique<ZQDevicesManagerRefreshPanel>(
      services(), std::make_unique<hosts::RefreshHost>(*this));
  actionList_ = std::make_unique<ZQDevicesManagerActionListPanel>(
      std::make_unique<hosts::ActionListHost>(*this));
  actions_ = std::make_unique<ZQDevicesManagerActionsPanel>(*this, services());
  notices_ = std::make_unique<ZQDevicesManagerNoticesPanel>(
      services(), std::make_unique<hosts::NoticesHost>(*this));
}

ZQDevicesManagerViewController::~ZQDevicesManagerViewController() {
  // No notice reaches a panel going.
  notices_.reset();
  refresh_.reset();
}

void ZQDevicesManagerViewController::initData() {
  ZQBaseHomeViewController::initData();
  isNetworkTestViewShowed = false;
}

void ZQDevicesManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  bar->titleLabel->hide();
  search_->makeViews(bar);

  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  addDeviceButton = new QPushButton(bar);
  addDeviceButton->setObjectName("addDeviceButton");
  addDeviceButton->setText("+");
  addDeviceButton->setFont(systemFontOfSize(20, true));
  addDeviceButton->setStyleSheet(
      ZQKitStyle::sheet(
          QString("#addDeviceButton { background: $white; color: %1; border: 1px solid %1;"
                  " border-radius: %2px; }"
                  "#addDeviceButton:pressed { background: %1; color: $white; }"))
          .arg(theme.name())
          .arg(kAddButtonSide / 2));
  connect(addDeviceButton, &QPushButton::clicked, this,
          [this] { actions_->onSwitchDeviceAddModeClick(); });

  list_->makeViews(this);

  zqDevicesManagerSetPicture(noContentImage(), "no_devices",
                             QSize(kNoContentImageSide, kNoContentImageSide));
  noContentLabel()->setText(localizedText("您还未添加设备"));
  noContentImage()->hide();
  noContentLabel()->hide();
}

void ZQDevicesManagerViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  refresh_->observe();
  notices_->observe();
}

void ZQDevicesManagerViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  setFrame();
  reloadTable();
  if (!isVisible())
    if (const auto &check = devicesManagerUpgradeHooks().checkUpgradingDevice) check();
}

void ZQDevicesManagerViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  if (const auto &remove = devicesManagerUpgradeHooks().removeSuspendView) remove();
}

void ZQDevicesManagerViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  setFrame();
}

void ZQDevicesManagerViewController::setFrame() {
  if (!list_->deviceMangerTableView) return;
  const bool land = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window()));
  const bool turned = land != isLandScreen;
  isLandScreen = land;
  const int w = width();
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int rowTop = bar->height() - 44;
    const int left = bar->leftInset() + 54;
    const int right = bar->rightInset() + 15;
    addDeviceButton->setGeometry(bar->width() - right - kAddButtonSide, rowTop + 7, kAddButtonSide,
                                 kAddButtonSide);
    search_->layout(
        QRect(left, rowTop + 7, std::max(0, bar->width() - left - right - kAddButtonSide - 12),
              ZQDevicesManagerSearchPanel::kSearchBarHeight),
        w, isLandScreen);
  }
  list_->layout(contentTop(), w, height());
  actionList_->layout(rect(), turned);
  if (networkTextView) networkTextView->setGeometry(rect());
}

void ZQDevicesManagerViewController::reloadTable() {
  list_->reloadTable();
  // Shown with its list or its empty label: the floating upgrade button may
  // be due.
  if (isVisible())
    if (const auto &check = devicesManagerUpgradeHooks().checkUpgradingDevice) check();
}

void ZQDevicesManagerViewController::showListClickAction(int row) {
  const DeviceList &shown = list_->shownList();
  if (row < 0 || row >= static_cast<int>(shown.size()) || !shown[row]) return;
  actionList_->open(shown[row]);
}

void ZQDevicesManagerViewController::removeDeviceManagerListView() {
  actionList_->removeDeviceManagerListView();
}

void ZQDevicesManagerViewController::JustNowRemoveDeviceManagerListView() {
  actionList_->JustNowRemoveDeviceManagerListView();
}

void ZQDevicesManagerViewController::refreshDeviceList() { reloadTable(); }

void ZQDevicesManagerViewController::setNetworkTestOverlay(QWidget *view) {
  networkTextView = view;
  isNetworkTestViewShowed = view != nullptr;
}
