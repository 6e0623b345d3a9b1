/*
 * Lists the devices whose alarm push settings can be changed, under a strip with a hint, or shows
 * a picture and text when there are none. initViews builds the views, viewWillAppear styles them
 * and reloads the rows from dataSource, and viewDidLayoutSubviews places them. A tapped row goes
 * to the model, which answers through the routes set in the constructor: progress, a toast, or
 * open, which pushes the time setting screen.
 */
#include "app/alarm/screens/zq_alarm_advance_setting_table_view_controller.h"

#include <QPalette>
#include <QPointer>
#include <QVariant>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "platform/ui/registry.h"

namespace {

// Both the height of the hint strip and the top of the table, so the two stay flush.
constexpr int kWarningHeight = 44;

}  // namespace

// One set shared by the process. The constructor copies it, so services put here reach screens
// made afterwards and not those that already exist.
ZQAlarmAdvanceSettingServices &ZQAlarmAdvanceSettingTableViewController::services() {
  static ZQAlarmAdvanceSettingServices s;
  return s;
}

ZQAlarmAdvanceSettingTableViewController::ZQAlarmAdvanceSettingTableViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQAlarmAdvanceSettingTableViewController");
  ZQAlarmAdvanceSettingServices s = services();
  // queryAlarmSetting decides for the whole set: if it is empty, the app's services replace
  // everything, including other members that were filled in.
  if (!s.queryAlarmSetting) s = ZQAlarmAdvanceSettingServices::app();
  // Becomes null when the screen is destroyed, so a model answer that arrives later opens nothing.
  // The loading and toast routes do not use the screen and need no such guard.
  QPointer<ZQAlarmAdvanceSettingTableViewController> self(this);
  ZQAlarmAdvanceSettingModel::Routes routes;
  routes.showLoading = [] { QMTKProgressHUD::showLoading(); };
  routes.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  routes.toast = [](const std::string &key) {
    QMTKToast::showWithText(localizedText(key.c_str()).toStdString());
  };
  routes.open = [self](const ZQAlarmTimeSettingInputs &inputs) {
    if (self) self->open(inputs);
  };
  model_ = std::make_unique<ZQAlarmAdvanceSettingModel>(std::move(s), std::move(routes));
}

void ZQAlarmAdvanceSettingTableViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("高级设置"));
  popVCButton = bar->backButton;
  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  contentView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(contentView, "contentGround");
  warningView = new QWidget(contentView);
  warningView->setObjectName("warningView");
  warningView->setAttribute(Qt::WA_StyledBackground);
  warningLabel =
      new QLabel(localizedText("选择设备，设置其告警推送的通道、时间和类型"), warningView);
  warningLabel->setObjectName("warningLabel");
  warningLabel->setWordWrap(true);
  tableView = new platform::ui::TableView(contentView);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  tableView->setRowHeight(44);
  // The identifier has to be registered with this cell type, because cellForRowAtIndexPath
  // dequeues by it and casts the result without a check.
  tableView->registerCell(ZQAlarmAdvanceSettingCell::kIdentifier,
                          [] { return new ZQAlarmAdvanceSettingCell; });
  tableView->setDataSource(this);
  tableView->setDelegate(this);
  noDeviceImage = noContentImage();
  noDeviceImage->setProperty("image", "no_devices");
  noDeviceImage->setPixmap(
      zqAlarmSettingPicture("no_devices", QSize(kNoContentImageSide, kNoContentImageSide)));
  noDeviceLabel = noContentLabel();
  noDeviceLabel->setText(localizedText("暂无可设置的设备"));
}

void ZQAlarmAdvanceSettingTableViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  auto *footer = new QWidget;
  footer->setAttribute(Qt::WA_StyledBackground);
  footer->setObjectName("tableFooter");
  footer->resize(0, 0);
  footer->setStyleSheet(ZQKitStyle::sheet("#tableFooter { background: $background; }"));
  tableView->setTableFooterView(footer);
  QPalette palette = tableView->viewport()->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  tableView->viewport()->setPalette(palette);
  // Makes Qt fill the viewport from the palette set above, so the area without rows has the
  // background colour too.
  tableView->viewport()->setAutoFillBackground(true);
  warningLabel->setStyleSheet(ZQKitStyle::sheet("color: $greyText; font-size: $smallSize;"));
  warningView->setStyleSheet(ZQKitStyle::sheet("#warningView { background: $background; }"));
  // Decided again on each appearance. A dataSource changed while the screen is showing needs its
  // own reload and its own update of these two views.
  const bool none = dataSource.empty();
  noDeviceImage->setVisible(none);
  noDeviceLabel->setVisible(none);
  if (none) {
    // Lifts the picture and text above their sibling views, which could otherwise cover them.
    noDeviceImage->raise();
    noDeviceLabel->raise();
  }
  tableView->reloadData();
}

void ZQAlarmAdvanceSettingTableViewController::viewDidLayoutSubviews() {
  // An unknown orientation keeps what the bars have.
  if (auto metrics = currentNavigationBarMetrics(this)) {
    navigtionHightConstraint = metrics->height;
    leftBarBtnLeftConstrait = metrics->sideInset;
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, 0);
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews has made the content views.
  if (!contentView) return;
  const int top = contentTop();
  // The views below are placed in contentView's own coordinates, so their tops start from 0 and
  // not from the bar's lower edge.
  contentView->setGeometry(0, top, width(), std::max(0, height() - top));
  warningView->setGeometry(0, 0, contentView->width(), kWarningHeight);
  // A margin of 15 plus the side inset on both sides. At a width of 844 with an inset of 44 the
  // label starts at 59 and is 844 - 30 - 88 = 726 wide; max keeps a very narrow view from giving a
  // negative width.
  warningLabel->setGeometry(15 + leftBarBtnLeftConstrait, 0,
                            std::max(0, contentView->width() - 30 - 2 * leftBarBtnLeftConstrait),
                            kWarningHeight);
  tableView->setGeometry(0, kWarningHeight, contentView->width(),
                         std::max(0, contentView->height() - kWarningHeight));
}

int ZQAlarmAdvanceSettingTableViewController::numberOfRowsInSection(platform::ui::TableView *,
                                                                    int) {
  return static_cast<int>(dataSource.size());
}

platform::ui::TableViewCell *ZQAlarmAdvanceSettingTableViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQAlarmAdvanceSettingCell *>(
      table->dequeueReusableCell(ZQAlarmAdvanceSettingCell::kIdentifier));
  // A row past the end of the data still returns a cell, only without setting it up.
  if (indexPath.row < static_cast<int>(dataSource.size()))
    cell->setupWithData(dataSource[indexPath.row]);
  return cell;
}

void ZQAlarmAdvanceSettingTableViewController::didSelectRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  if (indexPath.row >= static_cast<int>(dataSource.size())) return;
  // A copy, so the device stays valid for the model even if dataSource changes during the call.
  const Device device = dataSource[indexPath.row];
  // The title is the name as the row shows it; without a cell for that row the device's own name
  // is used.
  auto *cell = dynamic_cast<ZQAlarmAdvanceSettingCell *>(table->cellForRowAtIndexPath(indexPath));
  const QString title =
      cell ? cell->deviceName->text() : QString::fromStdString(device->getDeviceName());
  model_->didSelectDevice(device, title.toStdString());
}

// Lets a caller choose the title, and goes to the model without the selection step that a tapped
// row takes.
void ZQAlarmAdvanceSettingTableViewController::jumpToAlarmTimeSettingVCWithnaviTitle(
    const QString &title, const Device &device) {
  model_->jumpToAlarmTimeSetting(title.toStdString(), device);
}

void ZQAlarmAdvanceSettingTableViewController::open(const ZQAlarmTimeSettingInputs &inputs) {
  // Translates the model's inputs into the screen's routing input; the isLocalDevice flag becomes
  // the Local or Cloud source.
  platform::ui::ViewController *screen = ZQOpen(ZQAlarmTimeSettingInput{
      inputs.naviTitle, inputs.deviceBean,
      inputs.isLocalDevice ? ZQAlarmTimeSettingSource::Local : ZQAlarmTimeSettingSource::Cloud,
      inputs.isFirstSetting, inputs.deviceSettingInfo});
  if (!screen) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
  else
    screen->deleteLater();
}

void ZQAlarmAdvanceSettingTableViewController::popVC() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void registerAlarmAdvanceSettingScreens() {
  // Has to run before the screen can be opened by this identifier; the factory makes a new screen
  // on each call.
  platform::ui::ScreenRegistry::add("ZQAlarmAdvanceSettingTableViewController",
                                    [] { return new ZQAlarmAdvanceSettingTableViewController; });
}
