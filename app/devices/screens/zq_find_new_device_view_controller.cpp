#include "app/devices/screens/zq_find_new_device_view_controller.h"

#include <QPointer>

#include "app/devices/screens/zq_device_account_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_launch_checks.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kFindNewButtonHeight = 49;

QIcon findNewTickIcon() {
  QIcon icon;
  icon.addPixmap(zqCameraTreePicture("勾选框", QSize(22, 22)), QIcon::Normal, QIcon::Off);
  icon.addPixmap(zqCameraTreePicture("checked_selected", QSize(22, 22)), QIcon::Normal, QIcon::On);
  return icon;
}

}  // namespace

ZQFindNewDeviceTableViewCell::ZQFindNewDeviceTableViewCell()
    : TableViewCell("ZQFindNewDeviceTableViewCell") {
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "panel");
  titleLabel = new QLabel(this);
  titleLabel->setObjectName("titleLabel");
  checkButton = new QPushButton(this);
  checkButton->setObjectName("checkButton");
  checkButton->setCheckable(true);
  checkButton->setFlat(true);
  zqSetRole(checkButton, "plainButton");
  checkButton->setIcon(findNewTickIcon());
  checkButton->setIconSize(QSize(20, 20));
  resultStatus = new QLabel(this);
  resultStatus->setObjectName("resultStatus");
  errorReason = new QLabel(this);
  errorReason->setObjectName("errorReason");
  QFont small = errorReason->font();
  small.setPixelSize(ZQKitPalette::kTinySize);
  errorReason->setFont(small);
  resultStatus->setFont(small);
  // The box shows its new state before the screen hears of it.
  QObject::connect(checkButton, &QPushButton::clicked, checkButton, [this] {
    if (selectedDeviceForCell) selectedDeviceForCell(this);
  });
}

void ZQFindNewDeviceTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  relayout();
}

void ZQFindNewDeviceTableViewCell::relayout() {
  const int top = static_cast<int>(topConstraint);
  titleLabel->setGeometry(16, top, width() - 70, 18);
  const int half = (width() - 70) / 2;
  resultStatus->setGeometry(16, top + 20, half, 16);
  errorReason->setGeometry(16 + half, top + 20, half, 16);
  checkButton->setGeometry(width() - 48, (height() - 32) / 2, 32, 32);
}

ZQFindNewDeviceViewController::ZQFindNewDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQFindNewDeviceViewController");
}

ZQFindNewDeviceViewController::~ZQFindNewDeviceViewController() = default;

void ZQFindNewDeviceViewController::setServices(ZQDeviceAddBatchServices services) {
  services_ = std::move(services);
  servicesSet_ = true;
}

void ZQFindNewDeviceViewController::initData() {
  if (!servicesSet_) services_ = ZQDeviceAddBatchServices::app();
  model_ = std::make_shared<ZQFindNewDeviceModel>(services_);
  model_->setDevices(devices);
}

void ZQFindNewDeviceViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("发现新设备"));
  navigationBar()->backButton->disconnect(this);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          &ZQFindNewDeviceViewController::backVC);
  setStyleSheet(ZQKitStyle::sheet("ZQFindNewDeviceViewController { background: $background; }"));
  tableView = new platform::ui::TableView(this);
  tableView->setObjectName("tableView");
  tableView->setRowHeight(44);
  tableView->setTableFooterView(new QWidget);
  tableView->registerCell("ZQFindNewDeviceTableViewCell",
                          [] { return new ZQFindNewDeviceTableViewCell; });
  tableView->setDataSource(this);
  tableView->setDelegate(this);
  addButton = new QPushButton(this);
  addButton->setObjectName("addButton");
  connect(addButton, &QPushButton::clicked, this, &ZQFindNewDeviceViewController::addDevice);
}

void ZQFindNewDeviceViewController::initListener() {
  ZQBaseViewController::initListener();
  QPointer<ZQFindNewDeviceViewController> self(this);
  addDeviceObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kAddDevice,
      [self](const platform::Notification &n) {
        if (self)
          self->model_->loginDevice(n.userInfo, [self] {
            if (self) self->batchEnded();
          });
      },
      nullptr, platform::mainQueue());
}

void ZQFindNewDeviceViewController::loadData() {
  model_->setIsNeedLoadDaylight(ZQPublicUtil::showEnglish());
}

void ZQFindNewDeviceViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  tableView->reloadData();
  refreshAddDeviceButton();
  model_->reloadTimeBean();
  ZQLaunchSearchUtils::sharedInstance()->setIsFindNewDeviceVC(true);
}

int ZQFindNewDeviceViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return model_->rowCount();
}

platform::ui::TableViewCell *ZQFindNewDeviceViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQFindNewDeviceTableViewCell *>(
      table->dequeueReusableCell("ZQFindNewDeviceTableViewCell"));
  const ZQFindNewDeviceModel::Row row = model_->row(indexPath.row);
  cell->selectedDeviceForCell = [this](ZQFindNewDeviceTableViewCell *c) {
    selectedDeviceForCell(c);
  };
  cell->titleLabel->setText(QString::fromStdString(row.title));
  cell->checkButton->setChecked(row.checked);
  cell->checkButton->setVisible(!row.checkHidden);
  cell->checkButton->setEnabled(row.checkEnabled);
  cell->resultStatus->setVisible(!row.labelsHidden);
  cell->errorReason->setVisible(!row.labelsHidden);
  cell->resultStatus->setText(QString::fromStdString(row.status));
  cell->resultStatus->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(row.statusColour)));
  cell->errorReason->setText(QString::fromStdString(row.reason));
  zqSetRole(cell->errorReason, "slateNote");
  cell->topConstraint = row.topOffset;
  cell->relayout();
  return cell;
}

void ZQFindNewDeviceViewController::selectedDeviceForCell(ZQFindNewDeviceTableViewCell *cell) {
  model_->tick(cell->indexPath().row, cell->checkButton->isChecked());
  refreshAddDeviceButton();
  tableView->reloadData();
}

void ZQFindNewDeviceViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                            platform::ui::IndexPath indexPath) {
  if (model_->tapRow(indexPath.row)) {
    refreshAddDeviceButton();
    tableView->reloadData();
  }
}

void ZQFindNewDeviceViewController::refreshAddDeviceButton() {
  if (!addButton) return;
  addButton->setText(QString::fromStdString(model_->addButtonTitle()));
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  const QString highlighted = themeColorWithName("navigation.button.highlighted.color").name();
  addButton->setStyleSheet(ZQKitStyle::whiteButton(
      model_->addButtonEnabled() ? theme : ZQKitStyle::hex(ZQKitPalette::kFaint), highlighted));
  addButton->setEnabled(model_->addButtonEnabled());
}

void ZQFindNewDeviceViewController::headerRefeshing() {
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQFindNewDeviceViewController> self(this);
  model_->discoveryDevice([self] {
    if (!self) return;
    self->refreshAddDeviceButton();
    self->tableView->reloadData();
    QMTKProgressHUD::dismiss();
  });
}

void ZQFindNewDeviceViewController::addDevice() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("是否添加为云设备？"), QString(), 1, this, localizedText("添加为本地设备"),
      [this] { addAsLocalDevices(); }, localizedText("添加为云设备"),
      [this] { addAsCloudDevices(); });
}

void ZQFindNewDeviceViewController::addAsLocalDevices() {
  ZQDeviceAccountInput input;
  input.mode = ZQDeviceAccountMode::HandAccountBack;
  input.needsDaylight = model_->isNeedLoadDaylight();
  auto *account = dynamic_cast<ZQDeviceAccountViewController *>(ZQOpen(input));
  platform::ui::NavigationController *nav = navigationController();
  if (!account || !nav) {
    delete account;
    return;
  }
  account->setServices(services_);
  QPointer<ZQFindNewDeviceViewController> self(this);
  account->getUserNameAndPassword = [self](const std::string &user, const std::string &password) {
    if (!self) return;
    self->model_->setAccount(user, password);
    self->model_->localDeviceLogin([self] {
      if (self) self->batchEnded();
    });
  };
  nav->pushViewController(account, true);
}

void ZQFindNewDeviceViewController::addAsCloudDevices() {
  platform::ui::NavigationController *nav = navigationController();
  QPointer<ZQFindNewDeviceViewController> self(this);
  if (services_.storage && services_.storage->isLogin()) {
    if (!model_->isNeedLoadDaylight()) {
      model_->cloudDeviceLogin([self] {
        if (self) self->batchEnded();
      });
      return;
    }
    platform::ui::ViewController *dst =
        ZQOpen(ZQDaylightSavingInput{ZQDaylightSavingOrigin::CloudAdd});
    if (!dst || !nav) return;
    nav->pushViewController(dst, true);
    return;
  }
  ZQCloudLoginInput input;
  input.jumpToDaylight = model_->isNeedLoadDaylight();
  input.findNewDevice = true;
  platform::ui::ViewController *login = ZQOpen(input);
  if (!login || !nav) return;
  nav->pushViewController(login, true);
}

void ZQFindNewDeviceViewController::batchEnded() {
  refreshAddDeviceButton();
  tableView->reloadData();
}

void ZQFindNewDeviceViewController::backVC() {
  // The flag first: the base screen refuses to be dismissed while it is set.
  model_->leave();
  ZQLaunchSearchUtils::sharedInstance()->setIsFindNewDeviceVC(false);
  if (backBlock) backBlock();
  // The screen comes inside its own navigation stack: that stack is what
  // was presented.
  platform::ui::ViewController *presented = this;
  if (!presentingViewController() && navigationController()) presented = navigationController();
  presented->dismissViewControllerAnimated(
      true, [] { ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false); });
}

void ZQFindNewDeviceViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!tableView) return;
  const int top = contentTop();
  const int bottom = height() - kFindNewButtonHeight;
  tableView->setGeometry(0, top, width(), std::max(0, bottom - top));
  addButton->setGeometry(0, bottom, width(), kFindNewButtonHeight);
}
