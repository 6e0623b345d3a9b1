#include "app/devices/screens/zq_devices_manager_view_controller.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollBar>

#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/devices/screens/zq_video_list_table_view_cell.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/devices/zq_devices_manager_rows.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"

namespace rowsOf = zq_devices_manager;

namespace {

constexpr int kCountStripHeight = 30;
constexpr int kSearchBarHeight = 30;
constexpr int kAddButtonSide = 30;

std::optional<std::pair<int, int>> managerModePixels() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return std::nullopt;
  return std::make_pair(mode->width(), mode->height());
}

bool notched() {
  const auto mode = managerModePixels();
  return mode && zq_device_manager_list::isNotchedPhone(mode->first, mode->second);
}

QString qs(const std::string &s) { return QString::fromStdString(s); }

}  // namespace

ZQDevicesManagerViewController::ZQDevicesManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQDevicesManagerViewController");
}

ZQDevicesManagerViewController::~ZQDevicesManagerViewController() { observers_.clear(); }

void ZQDevicesManagerViewController::initData() {
  ZQBaseHomeViewController::initData();
  isNetworkTestViewShowed = false;
}

void ZQDevicesManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  bar->titleLabel->hide();

  const QColor ink = themeColorWithName("navigation.search.textcolor");
  QColor ground = themeColorWithName("navigation.search.backgroundcolor");
  ground.setAlphaF(static_cast<float>(
      ZQThemeManager::sharedInstance().themeAlphaWithName("navigation.search.background.alpha")));
  bgView = new QWidget(bar);
  bgView->setObjectName("bgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(QString("#bgView { background: %1; border-radius: %2px; }")
                            .arg(ground.name(QColor::HexArgb))
                            .arg(kSearchBarHeight / 2));
  bgView->installEventFilter(this);
  searchImage = new QLabel(bgView);
  searchImage->setObjectName("searchImage");
  zqDevicesManagerSetPicture(searchImage, "search_2", QSize(18, 18));
  searchTextField = new QLineEdit(bgView);
  searchTextField->setObjectName("searchTextField");
  searchTextField->setPlaceholderText(localizedText("设备名称"));
  searchTextField->setFont(systemFontOfSize(14, true));
  searchTextField->setFrame(false);
  searchTextField->setStyleSheet(
      QString("#searchTextField { background: transparent; border: none; color: %1; }")
          .arg(ink.name()));
  QPalette palette = searchTextField->palette();
  palette.setColor(QPalette::Text, ink);
  palette.setColor(QPalette::PlaceholderText, ink);
  searchTextField->setPalette(palette);
  QAction *clear = searchTextField->addAction(
      QIcon(zqDevicesManagerPicture("device_delete", {16, 16})), QLineEdit::TrailingPosition);
  clear->setObjectName("clearTextAction");
  clear->setVisible(false);
  connect(clear, &QAction::triggered, this, [this] {
    if (textFieldShouldClear()) searchTextField->clear();
  });
  connect(searchTextField, &QLineEdit::textChanged, this,
          [clear](const QString &t) { clear->setVisible(!t.isEmpty()); });
  connect(searchTextField, &QLineEdit::textEdited, this,
          [this](const QString &t) { searchTextEditingChange(t); });
  connect(searchTextField, &QLineEdit::returnPressed, this,
          [this] { searchTextField->clearFocus(); });
  searchTextField->installEventFilter(this);

  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  addDeviceButton = new QPushButton(bar);
  addDeviceButton->setObjectName("addDeviceButton");
  addDeviceButton->setProperty("image", "add_normal.png");
  addDeviceButton->setText("+");
  addDeviceButton->setFont(systemFontOfSize(20, true));
  addDeviceButton->setStyleSheet(
      QString("#addDeviceButton { background: white; color: %1; border: 1px solid %1;"
              " border-radius: %2px; }"
              "#addDeviceButton:pressed { background: %1; color: white; }")
          .arg(theme.name())
          .arg(kAddButtonSide / 2));
  connect(addDeviceButton, &QPushButton::clicked, this, [this] { onSwitchDeviceAddModeClick(); });

  deviceNumLabel = new QLabel(this);
  deviceNumLabel->setObjectName("deviceNumLabel");
  deviceNumLabel->setFont(systemFontOfSize(13));
  deviceNumLabel->setStyleSheet("color: #707070; background: #f2f3f7; padding-left: 15px;");
  deviceNumLabel->setAttribute(Qt::WA_StyledBackground);

  deviceMangerTableView = new platform::ui::TableView(this);
  deviceMangerTableView->setObjectName("deviceMangerTableView");
  deviceMangerTableView->setRowHeight(ZQVideoListTableViewCell::kRowHeight);
  deviceMangerTableView->setSeparatorInset(QMargins(0, 0, 0, 0));
  deviceMangerTableView->registerCell(ZQVideoListTableViewCell::kReuseIdentifier,
                                      [] { return new ZQVideoListTableViewCell; });
  deviceMangerTableView->setDataSource(this);
  deviceMangerTableView->setDelegate(this);
  deviceMangerTableView->setTableFooterView(new QWidget);
  deviceMangerTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  deviceMangerTableView->viewport()->installEventFilter(this);

  zqDevicesManagerSetPicture(noContentImage(), "no_devices",
                             QSize(kNoContentImageSide, kNoContentImageSide));
  noContentLabel()->setText(localizedText("您还未添加设备"));
  noContentImage()->hide();
  noContentLabel()->hide();
}

void ZQDevicesManagerViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  auto main = platform::mainQueue();
  auto on = [&](const char *name, std::function<void(const platform::Notification &)> f) {
    observers_.push_back(center.addObserver(name, std::move(f), nullptr, main));
  };
  on(zqnotice::kAddDeviceFinish, [this](const platform::Notification &) { headerRereshing(); });
  on(zqnotice::kEventAddNewDevice, [this](const platform::Notification &) { refreshDeviceList(); });
  on(zqnotice::kEventModifyDevice, [this](const platform::Notification &) { refreshDeviceList(); });
  on(zqnotice::kEventAddShareDevice, [](const platform::Notification &) {
    if (services().updateDeviceInfoListAndChannelList)
      services().updateDeviceInfoListAndChannelList();
  });
  on(zqnotice::kEventUpgradeNewVersion, [this](const platform::Notification &) { reloadTable(); });
  on(zqnotice::kEventUpgradeSucceed,
     [this](const platform::Notification &n) { onUpgradeSucceed(n); });
  for (const char *name : {zqnotice::kEventSdkExceptionCallBack,
                           zqnotice::kEventNetworkStatusChanged, zqnotice::kEventSdkDeviceLogin})
    on(name, [this](const platform::Notification &) { handleReloadNotification(); });
  on(zqnotice::kUpdateDeviceInfoListFinish, [this](const platform::Notification &) {
    isRefreshing = false;
    reloadTable();
  });
  on(zqnotice::kEventReloadDeviceEnd,
     [this](const platform::Notification &n) { onReloadDeviceEnd(n); });
}

namespace {
ZQDevicesManagerViewController::UpgradeHooks &devicesManagerUpgradeHooks() {
  static ZQDevicesManagerViewController::UpgradeHooks hooks;
  return hooks;
}
}  // namespace

void ZQDevicesManagerViewController::setUpgradeHooks(UpgradeHooks hooks) {
  devicesManagerUpgradeHooks() = std::move(hooks);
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
  if (!deviceMangerTableView) return;
  const bool land = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window()));
  const bool turned = land != isLandScreen;
  isLandScreen = land;
  const int w = width();
  const int top = contentTop();
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int rowTop = bar->height() - 44;
    const int left = bar->leftInset() + 54;
    const int right = bar->rightInset() + 15;
    addDeviceButton->setGeometry(bar->width() - right - kAddButtonSide, rowTop + 7, kAddButtonSide,
                                 kAddButtonSide);
    bgView->setGeometry(left, rowTop + 7,
                        std::max(0, bar->width() - left - right - kAddButtonSide - 12),
                        kSearchBarHeight);
  }
  placeSearchImage();
  deviceNumLabel->setGeometry(0, top, w, kCountStripHeight);
  deviceMangerTableView->setGeometry(0, top + kCountStripHeight, w,
                                     std::max(0, height() - top - kCountStripHeight));
  if (noDataLabel_)
    noDataLabel_->setGeometry(
        0, static_cast<int>(height() / 2 - 0.0880281690140845 * height()) - 10, w, 20);
  if (deviceManagerListBgView) {
    deviceManagerListBgView->setGeometry(rect());
    deviceManagerListBgView->raise();
    // A turn rebuilds the open list for the new orientation.
    if (turned && currentSelectDevice) {
      delete deviceManagerView;
      deviceManagerView = nullptr;
      showDeviceManagerListView();
    }
  }
  if (networkTextView) networkTextView->setGeometry(rect());
}

void ZQDevicesManagerViewController::placeSearchImage() {
  if (!bgView) return;
  const int screenWidth = width();
  const int wide = isLandScreen && notched() ? 208 : 120;
  QFont bold = systemFontOfSize(14, true);
  const double placeholder =
      QFontMetricsF(bold).horizontalAdvance(searchTextField->placeholderText());
  leftConstrant = (screenWidth - wide - placeholder - 18 - 5) / 2;
  int x = 11;
  if (!isEditing && placeholder <= screenWidth - 168) x = static_cast<int>(leftConstrant);
  x = std::clamp(x, 11, std::max(11, bgView->width() - 18 - 5 - static_cast<int>(placeholder)));
  searchImage->setGeometry(x, (kSearchBarHeight - 18) / 2, 18, 18);
  const int fieldLeft = x + 18 + 5;
  searchTextField->setGeometry(fieldLeft, 0, std::max(0, bgView->width() - fieldLeft - 4),
                               kSearchBarHeight);
}

int ZQDevicesManagerViewController::searchImageLeft() const {
  return searchImage ? searchImage->x() : 0;
}

QLabel *ZQDevicesManagerViewController::noDataLabel() {
  if (!noDataLabel_) {
    noDataLabel_ = new QLabel(localizedText("未搜索到结果"), this);
    noDataLabel_->setObjectName("noDataLabel");
    noDataLabel_->setAlignment(Qt::AlignCenter);
    noDataLabel_->setFont(systemFontOfSize(14));
    noDataLabel_->setStyleSheet("color: #707070;");
    noDataLabel_->setGeometry(
        0, static_cast<int>(height() / 2 - 0.0880281690140845 * height()) - 10, width(), 20);
    noDataLabel_->raise();
  }
  return noDataLabel_;
}

// ------------------------------------------------------------------ list

void ZQDevicesManagerViewController::filterDeviceInfoList() {
  allDeviceInfoList = services().deviceList ? services().deviceList() : DeviceList{};
  if (isViewLoaded()) {
    noContentImage()->setVisible(allDeviceInfoList.empty() && !isSeachState());
    noContentLabel()->setVisible(allDeviceInfoList.empty() && !isSeachState());
  }
  updateDeviceNum();
}

void ZQDevicesManagerViewController::filterSearchDeviceInfoList() {
  searchDeviceInfoList = rowsOf::filterByKeyword(allDeviceInfoList, tempKeyword.value_or(""));
}

void ZQDevicesManagerViewController::updateDeviceNum() {
  if (deviceNumLabel) deviceNumLabel->setText(qs(rowsOf::countTextOf(allDeviceInfoList)));
}

bool ZQDevicesManagerViewController::isSeachState() const {
  return tempKeyword && !tempKeyword->empty();
}

const ZQDevicesManagerViewController::DeviceList &ZQDevicesManagerViewController::shownList()
    const {
  return isSeachState() ? searchDeviceInfoList : allDeviceInfoList;
}

void ZQDevicesManagerViewController::reloadTable() {
  // A fresh snapshot for every reload: the table's rows are this one's.
  filterDeviceInfoList();
  if (isSeachState()) filterSearchDeviceInfoList();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
  // Shown with its list or its empty label: the floating upgrade button may
  // be due.
  if (isVisible())
    if (const auto &check = devicesManagerUpgradeHooks().checkUpgradingDevice) check();
}

void ZQDevicesManagerViewController::refreshDeviceList() { reloadTable(); }

void ZQDevicesManagerViewController::handleReloadNotification() { reloadTable(); }

void ZQDevicesManagerViewController::onUpgradeSucceed(const platform::Notification &n) {
  const auto device = n.userInfo.object<ZQDeviceInfoBean>("device");
  if (!device) return;
  for (const Device &d : shownList())
    if (d && d->isSame(*device)) {
      deviceMangerTableView->reloadData();
      return;
    }
}

void ZQDevicesManagerViewController::onReloadDeviceEnd(const platform::Notification &n) {
  const std::string text = rowsOf::reloadResultToast(n.userInfo.value("deviceName").asString(),
                                                     n.userInfo.value("result").asInt(-1));
  if (!text.empty()) QMTKToast::showWithText(text);
}

void ZQDevicesManagerViewController::headerRereshingWithTimer() {
  const double now = platform::Clock::current()->wallNow();
  const double last = services().lastTime ? services().lastTime() : 0;
  if (!rowsOf::acceptsPull(now, last)) {
    isRefreshing = false;
    return;
  }
  if (services().setLastTime) services().setLastTime(now);
  isRefreshing = true;
  headerRereshing();
}

void ZQDevicesManagerViewController::headerRereshing() {
  if (services().updateDeviceInfoListAndChannelList)
    services().updateDeviceInfoListAndChannelList();
  updateDeviceNum();
}

int ZQDevicesManagerViewController::numberOfSectionsInTableView(platform::ui::TableView *) {
  if (isSeachState() && searchDeviceInfoList.empty()) {
    noDataLabel()->show();
    noDataLabel()->raise();
    noContentImage()->hide();
    noContentLabel()->hide();
  } else {
    if (noDataLabel_) noDataLabel_->hide();
    noContentImage()->setVisible(allDeviceInfoList.empty());
    noContentLabel()->setVisible(allDeviceInfoList.empty());
    if (allDeviceInfoList.empty()) {
      noContentImage()->raise();
      noContentLabel()->raise();
    }
  }
  return 1;
}

int ZQDevicesManagerViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(shownList().size());
}

platform::ui::TableViewCell *ZQDevicesManagerViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQVideoListTableViewCell *>(
      table->dequeueReusableCell(ZQVideoListTableViewCell::kReuseIdentifier));
  const DeviceList &list = shownList();
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(list.size()) ||
      !list[indexPath.row])
    return cell;
  const Device &device = list[indexPath.row];
  cell->setSeparatorInset(QMargins(0, 0, 0, 0));
  cell->setLayoutMargins(QMargins(0, 0, 0, 0));
  cell->dmMoreButton->disconnect(this);
  connect(cell->dmMoreButton, &QPushButton::clicked, this,
          [this, cell] { showListClickAction(cell->indexPath().row); });
  const rowsOf::RowLook look = rowsOf::rowLookOf(*device);
  cell->dmLabel->setText(qs(look.name));
  cell->dmLabel->setStyleSheet(QString("color: %1;").arg(qs(look.nameColor)));
  cell->dmType->setText(qs(look.typeText));
  cell->dmType->setStyleSheet(QString("color: %1;").arg(qs(look.detailColor)));
  cell->dmWiFiSignalTitle->setText(qs(look.wifiTitle));
  cell->dmWiFiSignalTitle->setStyleSheet(QString("color: %1;").arg(qs(look.detailColor)));
  zqDevicesManagerSetPicture(cell->dmLogo, look.icon, QSize(30, 30));
  cell->dmRedPointImage->setVisible(look.redDot);
  cell->deviceOffLineLabel->setVisible(!look.offlineLabelHidden);
  cell->updateControlsFrame();
  cell->dmWiFiSignalTitle->setVisible(look.wifiShown);
  cell->dmWiFiSignalImage->setVisible(look.wifiShown);
  zqDevicesManagerSetPicture(cell->dmWiFiSignalImage, look.wifiShown ? look.wifiImage : "",
                             QSize(16, 14));
  return cell;
}

// ---------------------------------------------------------------- search

void ZQDevicesManagerViewController::textFieldDidBeginEditing() {
  isEditing = true;
  placeSearchImage();
  if (!searchTextField->hasFocus()) searchTextField->setFocus();
}

void ZQDevicesManagerViewController::textFieldDidEndEditing() {
  if (!searchTextField->text().trimmed().isEmpty()) return;
  isEditing = false;
  placeSearchImage();
  endSearch();
}

bool ZQDevicesManagerViewController::textFieldShouldClear() {
  endSearch();
  return true;
}

void ZQDevicesManagerViewController::searchTextEditingChange(const QString &text) {
  const std::string keyword = text.toStdString();
  if (tempKeyword && *tempKeyword == keyword) return;
  tempKeyword = keyword;
  filterSearchDeviceInfoList();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
}

void ZQDevicesManagerViewController::endSearch() {
  tempKeyword.reset();
  if (noDataLabel_) noDataLabel_->hide();
  searchDeviceInfoList.clear();
  if (deviceMangerTableView) deviceMangerTableView->reloadData();
}

bool ZQDevicesManagerViewController::eventFilter(QObject *watched, QEvent *event) {
  if (watched == bgView && event->type() == QEvent::MouseButtonPress) {
    textFieldDidBeginEditing();
  } else if (watched == searchTextField && event->type() == QEvent::FocusIn) {
    if (!isEditing) textFieldDidBeginEditing();
  } else if (watched == searchTextField && event->type() == QEvent::FocusOut) {
    textFieldDidEndEditing();
  } else if (deviceMangerTableView && watched == deviceMangerTableView->viewport() &&
             event->type() == QEvent::Wheel) {
    // Pulling down past the top refreshes.
    auto *wheel = static_cast<QWheelEvent *>(event);
    QScrollBar *bar = deviceMangerTableView->verticalScrollBar();
    if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) headerRereshingWithTimer();
  } else if (watched == deviceManagerListBgView && event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!deviceManagerView || !deviceManagerView->geometry().contains(mouse->pos()))
      removeManagerListAction();
    return true;
  }
  return ZQBaseHomeViewController::eventFilter(watched, event);
}
