/*
 * Shows a table of upgradable records, lets rows be picked, and starts the picked upgrades after a
 * confirmation. In device mode the rows are deviceList under a select-all header; otherwise row 0
 * is the recorder in deviceInfo and the rows below are its online channels. startUpgradeArray
 * holds the picks, and the cells' checks, the select-all box and the start button's count are
 * redrawn from it. The manager's ticks arrive through a forwarder, query the channels in the
 * background and reload the table. When a recorder is picked together with channels, it is only
 * marked at first, and the succeed notification starts it once no online channel is still
 * upgrading.
 */
#include "app/config/screens/zq_upgrade_view_controller.h"

#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "app/config/screens/zq_upgrade_auto_search_prompts.h"
#include "app/config/screens/zq_upgrade_pictures.h"
#include "app/config/screens/zq_upgrade_start_alert.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr const char *kUpgradeStartEvent = "EVENT_UPGRADE_START";
constexpr int kUpgradeNoticeHeight = 36;

// The select-all band: title at the left, check box at the right, both
// following the header's width.
class ZQUpgradeSelectAllHeader : public QWidget {
 public:
  // The style sheets name the object ids, so the backgrounds and the bottom line stay on these two
  // widgets and do not spread to the title and the check box inside them.
  ZQUpgradeSelectAllHeader() {
    setObjectName("selectAllHeader");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ZQKitStyle::sheet("#selectAllHeader { background: $groundSoft; }"));
    band = new QWidget(this);
    band->setObjectName("selectAllBand");
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(ZQKitStyle::sheet(
        "#selectAllBand { background: $white; border-bottom: 1px solid $lineLight; }"));
  }
  QWidget *band;
  // Both stay null until viewForHeaderInSection() assigns them, which is why resizeEvent() tests
  // them.
  QWidget *title = nullptr;
  QWidget *box = nullptr;

 protected:
  // The box is placed from the right edge: at a width of 375 it starts at 375 - 12 - 35 = 328 and
  // ends 12 points before the edge.
  void resizeEvent(QResizeEvent *) override {
    band->setGeometry(0, 0, width(), 35);
    if (title) title->setGeometry(16, 0, 120, 35);
    if (box) box->setGeometry(width() - 12 - 35, 0, 35, 35);
  }
};

// Only these two hooks are set here, because the screen calls them without testing them. The
// others are tested at each call, and when empty the screen goes to the real manager or channel
// store.
ZQUpgradeViewController::Services zqUpgradeScreenDefaults() {
  ZQUpgradeViewController::Services s;
  s.manager = []() -> ZQUpGardeManager & { return ZQUpGardeManager::sharedInstance(); };
  s.prompts = [] { return ZQUpgradeAutoSearchPrompts::sharedInstance(); };
  return s;
}

}  // namespace

// The manager holds its delegate weakly; the screen keeps this forwarder
// alive while it is shown.
class ZQUpgradeViewController::ManagerDelegate : public ZQUpGradeManagerDelegate {
 public:
  // The guarded pointer turns null when the screen is destroyed, so a tick that arrives while the
  // manager still holds the forwarder does nothing.
  explicit ManagerDelegate(ZQUpgradeViewController *screen) : screen_(screen) {}
  void qureyUpgradeStatusWithUpgradingList(const std::vector<Device> &upgrading) override {
    if (screen_) screen_->qureyUpgradeStatusWithUpgradingList(upgrading);
  }

 private:
  QPointer<ZQUpgradeViewController> screen_;
};

// One set of hooks shared by all instances of the screen. It is returned by reference, so a
// replaced hook takes effect at the next call, also in a screen that is already open.
ZQUpgradeViewController::Services &ZQUpgradeViewController::services() {
  static Services s = zqUpgradeScreenDefaults();
  return s;
}

void ZQUpgradeViewController::resetServices() { services() = zqUpgradeScreenDefaults(); }

ZQUpgradeViewController::ZQUpgradeViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName("ZQUpgradeViewController");
  // Created here but handed to the manager only in viewWillAppear(). This member has to keep it
  // alive, since the manager's hold is weak.
  managerDelegate_ = std::make_shared<ManagerDelegate>(this);
}

ZQUpgradeViewController::~ZQUpgradeViewController() {
  auto prompts = services().prompts();
  // The delegate is cleared only while it is still this screen: a later screen may have put itself
  // there, and its registration must survive this one's end.
  if (prompts->delegate == this) prompts->delegate = nullptr;
  // The notice bar belongs to the prompts, not to this screen.
  if (noticeView_ && noticeView_->parentWidget() == this) noticeView_->setParent(nullptr);
}

// The opening type is always taken over, but a null device leaves a record that was set earlier in
// place.
void ZQUpgradeViewController::openWith(const ZQUpgradeInput &input) {
  upgradeDeviceType = input.opening;
  if (input.device) deviceInfo = input.device;
}

void ZQUpgradeViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText(deviceMode() ? "设备升级" : "通道升级"));
  if (deviceMode()) {
    bar->backButton->setText(QString());
    bar->backButton->setIcon(QIcon(zqUpgradePicture("close", {22, 22})));
    bar->backButton->setIconSize({22, 22});
    bar->backButton->setProperty("imageName", "close");
  }
  // Drops whatever connections the button already had to this screen, so that a click runs
  // onNavgationBackBtnClick() alone. With an older handler left in place, one click could close
  // the page twice.
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onNavgationBackBtnClick(); });
  deviceTableView = new platform::ui::TableView(this);
  deviceTableView->setObjectName("deviceTableView");
  deviceTableView->setFrameShape(QFrame::NoFrame);
  auto *footer = new QWidget;
  footer->resize(0, 0);
  deviceTableView->setTableFooterView(footer);
  startUpgrade = new QPushButton(this);
  startUpgrade->setObjectName("startUpgrade");
  connect(startUpgrade, &QPushButton::clicked, this, [this] { onStatUpgradeBtnClick(); });
}

void ZQUpgradeViewController::initListener() {
  ZQBaseViewController::initListener();
  // Pull to refresh is the desktop's refresh action: headerRefreshing.
}

// Fills the rows for the current mode and registers for the events. The cell type is registered
// before the data source is set, since cellForRowAtIndexPath() dequeues by that identifier. Both
// observers capture a guarded pointer, so a notification that comes after the screen has gone is
// ignored.
void ZQUpgradeViewController::loadData() {
  startUpgradeArray.clear();
  deviceTableView->registerCell(ZQUpgradeTableViewCell::kReuseIdentifier,
                                [] { return new ZQUpgradeTableViewCell; });
  deviceTableView->setDataSource(this);
  deviceTableView->setDelegate(this);
  auto &center = platform::NotificationCenter::defaultCenter();
  QPointer<ZQUpgradeViewController> self(this);
  upgradeObservers_.push_back(
      center.addObserver(zqnotice::kEventUpgradeSucceed, [self](const platform::Notification &n) {
        if (self) self->onUpgradeSucceedNotification(n);
      }));
  upgradeObservers_.push_back(
      center.addObserver(kUpgradeStartEvent, [self](const platform::Notification &) {
        if (self) self->onUpgradeStartNotification();
      }));
  // The recorder's channels are filtered down to the non-null ones that are online under the
  // current network status. Without a recorder the list stays empty, and row 0 is the only row.
  if (!deviceMode()) {
    channelArray.clear();
    if (deviceInfo) {
      Services &s = services();
      const Channels all = s.channelInfoListByDeviceId
                               ? s.channelInfoListByDeviceId(deviceInfo->deviceId())
                               : ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(
                                     deviceInfo->deviceId());
      for (const Channel &c : all)
        if (c && c->isOnline(ZQPublicUtil::storage().networkStatus)) channelArray.push_back(c);
    }
  } else {
    // The prompts get a plain pointer to this screen, which the destructor takes back.
    services().prompts()->delegate = this;
    Services &s = services();
    deviceList = s.hasNewVersionDeviceList ? s.hasNewVersionDeviceList()
                                           : s.manager().hasNewVersionDeviceList();
  }
  reloadTable();
  setStartUpgradeBtnState();
}

// The version page opened from a row makes itself the manager's delegate as well, so the screen
// claims that place at each appearance and not just once on loading. The redraw picks up states
// that changed while the other page was on top.
void ZQUpgradeViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  services().manager().setDelegate(managerDelegate_);
  reloadTable();
  setStartUpgradeBtnState();
}

void ZQUpgradeViewController::reloadTable() {
  if (deviceTableView) deviceTableView->reloadData();
  updateSelectedAllBtnStatus();
}

// Records are compared by pointer, not by id. A device decides alone when it is given; the channel
// counts only without one, and with both null the answer is false, so an empty cell never shows as
// picked.
bool ZQUpgradeViewController::picked(const Device &device, const Channel &channel) const {
  return std::any_of(startUpgradeArray.begin(), startUpgradeArray.end(), [&](const Pick &p) {
    return device ? p.device == device : (channel && p.channel == channel);
  });
}

// The devices that select-all may take. selecteAll() picks exactly these, and
// updateSelectedAllBtnStatus() measures the picks against their number, so both have to use the
// same filter.
std::vector<ZQUpgradeViewController::Device> ZQUpgradeViewController::selectableDevices() const {
  std::vector<Device> out;
  for (const Device &d : deviceList)
    if (d && zqUpgradeSelectableForAll(*d->upgradeInfo())) out.push_back(d);
  return out;
}

// --- table

int ZQUpgradeViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  // In channel mode the extra row is the recorder: three online channels give four rows, and row 3
  // shows channelArray[2].
  return deviceMode() ? static_cast<int>(deviceList.size())
                      : static_cast<int>(channelArray.size()) + 1;
}

platform::ui::TableViewCell *ZQUpgradeViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  // The cast holds because loadData() registers a factory for this identifier that makes nothing
  // but this cell type.
  auto *cell = static_cast<ZQUpgradeTableViewCell *>(
      table->dequeueReusableCell(ZQUpgradeTableViewCell::kReuseIdentifier));
  cell->delegate = this;
  const int row = indexPath.row;
  if (deviceMode()) {
    cell->isAutoSearchUpgradeDevice = true;
    if (row < static_cast<int>(deviceList.size())) cell->setDeviceInfo(deviceList[row]);
  } else if (row == 0) {
    cell->isAutoSearchUpgradeDevice = false;
    cell->setDeviceInfo(deviceInfo);
  } else if (row - 1 < static_cast<int>(channelArray.size())) {
    cell->isAutoSearchUpgradeDevice = false;
    cell->setChannelInfo(channelArray[row - 1]);
  }
  // A reused cell can still carry the check of the row it showed before, so the check is set from
  // the picks every time.
  cell->setSelectBtnSelected(picked(cell->deviceInfo(), cell->channelInfo()));
  updateSelectedAllBtnStatus();
  return cell;
}

int ZQUpgradeViewController::heightForRowAtIndexPath(platform::ui::TableView *,
                                                     platform::ui::IndexPath) {
  return deviceMode() ? 44 : 57;
}

int ZQUpgradeViewController::heightForHeaderInSection(platform::ui::TableView *, int) {
  // The band fills 35 of the 36 points and leaves the last one to the header's own ground. In
  // channel mode there is no header widget, just one point of space.
  return deviceMode() ? 36 : 1;
}

QWidget *ZQUpgradeViewController::viewForHeaderInSection(platform::ui::TableView *, int) {
  if (!deviceMode()) return nullptr;
  // The table owns the header until its next reload: a new one each time,
  // the check box following the selection.
  auto *header = new ZQUpgradeSelectAllHeader;
  QWidget *band = header->band;
  auto *title = new QPushButton(localizedText("全选"), band);
  title->setObjectName("selectAllTitle");
  title->setFlat(true);
  title->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $listText; font-size: $bodySize; text-align: left; border: none; }"));
  connect(title, &QPushButton::clicked, this, [this] { selecteAll(); });
  selectedAllBtn = new QPushButton(band);
  selectedAllBtn->setObjectName("selectedAllBtn");
  selectedAllBtn->setCheckable(true);
  selectedAllBtn->setFlat(true);
  zqSetRole(selectedAllBtn, "noBorder");
  QIcon box;
  box.addPixmap(zqUpgradePicture("勾选框", {22, 22}), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqUpgradePicture("勾选", {22, 22}), QIcon::Normal, QIcon::On);
  selectedAllBtn->setIcon(box);
  selectedAllBtn->setIconSize({22, 22});
  // The button is new at each reload, so the checked state has to come from the member that
  // outlives it.
  selectedAllBtn->setChecked(selectAllChecked_);
  // A checkable button flips itself before this signal is sent. selecteAll() therefore decides by
  // selectAllChecked_, not by the button, and the update that follows sets the button's check
  // again.
  connect(selectedAllBtn, &QPushButton::clicked, this, [this] { selecteAll(); });
  header->title = title;
  header->box = selectedAllBtn;
  // The title and the box are assigned before this, so the header's resizeEvent() finds them and
  // can place them.
  header->resize(deviceTableView->viewport()->width(), 36);
  return header;
}

void ZQUpgradeViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                      platform::ui::IndexPath indexPath) {
  const int row = indexPath.row;
  if (deviceMode()) {
    if (row < 0 || row >= static_cast<int>(deviceList.size())) return;
    if (platform::ui::ViewController *page =
            ZQOpen(ZQUpgradeVersionInput{deviceList[row], nullptr, ZQUpgradeOpening::Presented}))
      presentViewController(page, true);
    return;
  }
  // The upper bound is inclusive because of the recorder's row: with two channels the rows 0 to 2
  // are valid, and row 2 opens channelArray[1].
  if (row < 0 || row > static_cast<int>(channelArray.size())) return;
  platform::ui::ViewController *page = ZQOpen(
      row == 0 ? ZQUpgradeVersionInput{deviceInfo, nullptr, ZQUpgradeOpening::Camera}
               : ZQUpgradeVersionInput{nullptr, channelArray[row - 1], ZQUpgradeOpening::Camera});
  // Without a navigation controller nothing would take the new page over, so the last branch below
  // deletes it.
  if (!page) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(page, true);
  else
    page->deleteLater();
}

// --- selection and start

void ZQUpgradeViewController::upgradeTableViewCellSeletedBtnCilckedWithBean(
    const Device &device, const Channel &channel) {
  // Toggles a record: a picked one is removed, another is added, and null for both changes
  // nothing. A stored pick holds either a device or a channel, as the channel is dropped when a
  // device is given. startPicks() uses the same toggle to take finished picks out.
  auto it = std::find_if(startUpgradeArray.begin(), startUpgradeArray.end(), [&](const Pick &p) {
    return device ? p.device == device : (channel && p.channel == channel);
  });
  if (it != startUpgradeArray.end())
    startUpgradeArray.erase(it);
  else if (device || channel)
    startUpgradeArray.push_back({device, device ? nullptr : channel});
  updateSelectedAllBtnStatus();
  setStartUpgradeBtnState();
}

// Replaces the whole selection. With three devices of which two are selectable, an unchecked box
// leads to two picks, and a checked one to none.
void ZQUpgradeViewController::selecteAll() {
  const bool wasChecked = selectAllChecked_;
  startUpgradeArray.clear();
  if (!wasChecked)
    for (const Device &d : selectableDevices()) startUpgradeArray.push_back({d, nullptr});
  // This value lasts only until reloadTable(), which works it out again from the counts in device
  // mode. The box thus follows the real picks, also when no device is selectable.
  selectAllChecked_ = !wasChecked;
  reloadTable();
  setStartUpgradeBtnState();
}

void ZQUpgradeViewController::updateSelectedAllBtnStatus() {
  if (!deviceMode()) return;
  // The rule sees two counts, the selectable devices and the picks, so picking the rows one by one
  // moves the box just as select-all does.
  selectAllChecked_ =
      zqUpgradeSelectAllChecked(selectableDevices().size(), startUpgradeArray.size());
  if (selectedAllBtn) selectedAllBtn->setChecked(selectAllChecked_);
}

// Applies the button's rule, whose fields are optional: an absent one leaves that part of the
// button as it is. Two picks with a count of 2 give the title "开始升级(2)".
void ZQUpgradeViewController::setStartUpgradeBtnState() {
  if (!startUpgrade) return;
  const ZQUpgradeStartButton b = zqUpgradeStartButton(deviceMode(), startUpgradeArray.size());
  QString title = localizedText("开始升级");
  if (b.count) title += QString("(%1)").arg(*b.count);
  startUpgrade->setText(title);
  if (b.enabled) startUpgrade->setEnabled(*b.enabled);
  // The last colour is kept in a property, because it cannot be read back simply from the style
  // sheet. An RGB value wins over a theme name, either wins over the kept colour, and the
  // navigation colour serves when there has been none yet.
  QString colour = startUpgrade->property("titleColor").toString();
  if (b.colorTheme) colour = themeColorWithName(*b.colorTheme).name();
  if (b.colorRgb) colour = ZQKitStyle::hex(*b.colorRgb);
  if (colour.isEmpty()) colour = themeColorWithName("navigation.backgroundcolor.portrait").name();
  startUpgrade->setProperty("titleColor", colour);
  startUpgrade->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton, QPushButton:disabled { background: $white; color: %1; border: none;"
          " border-top: 1px solid $lineLight; font-size: $buttonSize; }"
          " QPushButton:pressed { color: %2; }")
          .arg(colour, themeColorWithName("navigation.backgroundcolor.portrait").name()));
}

void ZQUpgradeViewController::onStatUpgradeBtnClick() {
  if (startUpgradeArray.empty()) {
    QMTKToast::showWithText(localizedText("未选中任何设备").toStdString());
    return;
  }
  // While the recorder is upgrading, or marked as waiting for its channels, no further start is
  // accepted from its page.
  if (!deviceMode() && deviceInfo && deviceInfo->upgradeInfo()->isUpgrading()) {
    QMTKToast::showWithText(localizedText("设备正在升级，请稍后再试").toStdString());
    return;
  }
  upgradeIPCAndNVRDevice();
}

void ZQUpgradeViewController::upgradeIPCAndNVRDevice() {
  QPointer<ZQUpgradeViewController> self(this);
  zqShowStarAlretWithTitle(
      localizedText("准备升级"),
      localizedText("升级过程将持续一段时间，升级过程中请勿断开设备网络与电源，确定现在升级？"),
      this, [self] {
        // The picks are read when the user confirms, not when the alert opens, and the guarded
        // pointer covers a screen that closed in between.
        if (self) self->startPicks(self->startUpgradeArray);
      });
}

// Takes the picks by value because the loop removes each one from startUpgradeArray; walking the
// member itself would invalidate the iterators.
void ZQUpgradeViewController::startPicks(std::vector<Pick> picks) {
  Services &s = services();
  // Worked out before the loop, so the recorder is held back wherever it stands among the picks.
  // With the recorder and two channels picked, both channels start and the recorder is only
  // marked.
  const bool withChannels =
      std::any_of(picks.begin(), picks.end(), [](const Pick &p) { return p.channel != nullptr; });
  for (const Pick &p : picks) {
    if (p.channel) {
      s.startChannel ? s.startChannel(p.channel) : s.manager().startUpgradeWithBean(p.channel);
    } else if (p.device) {
      if (!deviceMode() && p.device == deviceInfo && withChannels) {
        // Its channels go first; the recorder starts once they have ended.
        p.device->upgradeInfo()->setIsUpgrading(true);
        p.device->upgradeInfo()->setCurrentUpgradeStatus(4);
      } else {
        s.startDevice ? s.startDevice(p.device) : s.manager().startUpgradeWithBean(p.device);
      }
    }
    // The record is still among the picks here, so the toggle removes it and lowers the button's
    // count.
    upgradeTableViewCellSeletedBtnCilckedWithBean(p.device, p.channel);
    for (platform::ui::TableViewCell *c : deviceTableView->visibleCells()) {
      auto *cell = static_cast<ZQUpgradeTableViewCell *>(c);
      if ((p.device && cell->deviceInfo() == p.device) ||
          (p.channel && cell->channelInfo() == p.channel))
        cell->setSelectBtnSelected(false);
    }
  }
  reloadTable();
}

// --- events

void ZQUpgradeViewController::onUpgradeStartNotification() { reloadTable(); }

// Starts a recorder that startPicks() held back. The record must be the very object this page
// shows; then an online channel that is still upgrading ends the call, and so does a recorder
// without the upgrading mark. With two channels running, the end of the first changes nothing, and
// a notification after the second starts the recorder.
void ZQUpgradeViewController::onUpgradeSucceedNotification(const platform::Notification &n) {
  const auto device = n.userInfo.object<ZQDeviceInfoBean>("device");
  if (!deviceInfo || device != deviceInfo) return;
  Services &s = services();
  // The online channels are asked for anew instead of using channelArray, so a channel missing
  // from the current online list no longer holds the recorder back.
  const Channels online =
      s.onlineChannelInfoListByDeviceId
          ? s.onlineChannelInfoListByDeviceId(deviceInfo->deviceId())
          : ZQChannelInfoManger::shareInstance()->onlineChannelInfoListByDeviceId(
                deviceInfo->deviceId());
  for (const Channel &c : online)
    if (c && c->channelDetailInfo() && c->channelDetailInfo()->upgradeInfo()->isUpgrading()) return;
  if (deviceInfo->upgradeInfo()->isUpgrading())
    s.startDevice ? s.startDevice(deviceInfo) : s.manager().startUpgradeWithBean(deviceInfo);
}

// First step towards a waiting recorder's start: a settled channel row leads to
// postRecorderSucceedIfDue(), whose notification comes back to onUpgradeSucceedNotification().
void ZQUpgradeViewController::upgradeTableViewCellChannelSettled() {
  // The row's display ran inside the table's reload: post after it.
  QPointer<ZQUpgradeViewController> self(this);
  platform::mainQueue()->async([self] {
    if (self) self->postRecorderSucceedIfDue();
  });
}

void ZQUpgradeViewController::postRecorderSucceedIfDue() {
  if (deviceMode() || !deviceInfo) return;
  Services &s = services();
  const Channels online =
      s.onlineChannelInfoListByDeviceId
          ? s.onlineChannelInfoListByDeviceId(deviceInfo->deviceId())
          : ZQChannelInfoManger::shareInstance()->onlineChannelInfoListByDeviceId(
                deviceInfo->deviceId());
  // One entry for each online channel; a null channel or one without details counts as not
  // upgrading.
  std::vector<bool> upgrading;
  for (const Channel &c : online)
    upgrading.push_back(c && c->channelDetailInfo() &&
                        c->channelDetailInfo()->upgradeInfo()->isUpgrading());
  if (!zqUpgradeRecorderStartDue(true, upgrading)) return;
  platform::UserInfo info;
  info.setObject("device", deviceInfo);
  // This screen observes the same event, and the device in the user info is what its handler
  // compares with its own record.
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventUpgradeSucceed, nullptr, info);
}

// The list handed over is not used. In channel mode each tick asks for the status of the channels
// that have new firmware; in device mode it only redraws.
void ZQUpgradeViewController::qureyUpgradeStatusWithUpgradingList(const std::vector<Device> &) {
  if (!deviceMode()) {
    Services &s = services();
    // The task may run on another thread, so it gets its own copies of the list and the hook and
    // does not touch the screen, which may close before it ends.
    const Channels channels = channelArray;
    auto query = s.queryChannelStatus;
    auto *manager = &s.manager();
    auto task = [channels, query, manager] {
      for (const Channel &c : channels) {
        if (!c || !c->channelDetailInfo()) continue;
        if (!c->channelDetailInfo()->upgradeInfo()->isNewFirmwareVersion()) continue;
        query ? query(c) : manager->queryUpgradeStatusWithBean(c);
      }
    };
    if (s.runInBackground)
      s.runInBackground(task);
    else
      platform::DispatchQueue::global()->async(task);
  }
  // The reload does not wait for a task on the global queue, so statuses that arrive later are
  // drawn by a following tick or reload.
  reloadTable();
}

void ZQUpgradeViewController::headerRefreshing() {
  services().prompts()->closeNoticeView();
  Services &s = services();
  // Only the device list is fetched again; channelArray stays as loadData() filled it.
  deviceList = s.hasNewVersionDeviceList ? s.hasNewVersionDeviceList()
                                         : s.manager().hasNewVersionDeviceList();
  reloadTable();
}

void ZQUpgradeViewController::TapToheaderRefreshing() { headerRefreshing(); }

// Takes in or lets go of the prompts' notice bar. While it shows, the table starts 36 points
// lower; afterwards the offset returns to 0, and the layout pass at the end applies either case.
void ZQUpgradeViewController::newDeviceNoticeHasShowed(bool shown) {
  if (shown) {
    noticeView_ = services().prompts()->noticeView();
    noticeView_->setParent(this);
    // QWidget::setParent() hides the widget, so it has to be shown again, and raised to lie above
    // the table.
    noticeView_->show();
    noticeView_->raise();
    tableTopOffset_ = kUpgradeNoticeHeight;
  } else {
    noticeView_ = nullptr;
    tableTopOffset_ = 0;
  }
  viewDidLayoutSubviews();
}

void ZQUpgradeViewController::onNavgationBackBtnClick() {
  // The manager is let go first, so that its ticks no longer reach a page that is closing.
  services().manager().setDelegate({});
  if (!deviceMode()) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter = "false";
  // The opener's callback runs before the dismissal begins, while this page is still up.
  if (backBlock) backBlock();
  dismissViewControllerAnimated(true);
}

// Works out the bar heights from orientation and display, then stacks the bar, the notice, the
// table and the start button. Without a known display mode the plain sizes apply: 64 at the top
// and 45 at the bottom.
void ZQUpgradeViewController::viewDidLayoutSubviews() {
  using platform::ui::ScreenMetrics;
  const auto orientation = ScreenMetrics::statusBarOrientation(window());
  const auto mode = ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  // The listed pixel sizes are two displays, each in both orientations, so a turned display is
  // still recognised.
  const bool pad = mode && ((mode->width() == 1668 && mode->height() == 2388) ||
                            (mode->width() == 2048 && mode->height() == 2732) ||
                            (mode->width() == 2388 && mode->height() == 1668) ||
                            (mode->width() == 2732 && mode->height() == 2048));
  int barHeight = 64;
  barLeft_ = 0;
  if (ScreenMetrics::isLandscape(orientation)) {
    barLeft_ = notched ? 44 : 0;
    bottomBarHeight_ = notched ? 66 : pad ? 65 : 45;
  } else {
    barHeight = notched ? 88 : 64;
    bottomBarHeight_ = notched ? 79 : pad ? 65 : 45;
  }
  // The metrics have to be set before the base class lays out the bar, and contentTop() is read
  // only after that.
  if (ZQBaseNavigationBar *bar = navigationBar()) bar->setMetrics(barHeight, barLeft_, barLeft_);
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews() has made the table and the button.
  if (!deviceTableView) return;
  const int top = contentTop();
  // The lower limit keeps the button from rising above the content's top in a very low window. For
  // a height of 812, a top of 88 and a bottom bar of 79, the button starts at 733 and the table is
  // 645 high, or 609 with the notice.
  const int bottom = std::max(top, height() - bottomBarHeight_);
  if (noticeView_) noticeView_->setGeometry(0, top, width(), kUpgradeNoticeHeight);
  const int tableTop = top + tableTopOffset_;
  deviceTableView->setGeometry(barLeft_, tableTop, std::max(0, width() - 2 * barLeft_),
                               std::max(0, bottom - tableTop));
  // The button's text sits in the bar's top 45 points, above the home indicator.
  startUpgrade->setGeometry(0, bottom, width(), bottomBarHeight_);
  // The part of the bar beyond 45 points becomes bottom margin: 79 - 45 = 34 in portrait on a
  // notched display, and 0 on a plain one.
  startUpgrade->setContentsMargins(0, 0, 0, bottomBarHeight_ - 45);
}
