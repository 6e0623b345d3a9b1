#include "app/alarm/screens/zq_push_setting_view_controller.h"

#include <QEvent>
#include <QLayout>
#include <QPalette>

#include "app/alarm/screens/zq_alarm_advance_setting_table_view_controller.h"
#include "app/alarm/screens/zq_push_limit_alert.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kAdvanceButtonHeight = 50;

}  // namespace

ZQWrappedMessageBox::ZQWrappedMessageBox(const QString &message, QWidget *parent)
    : ZQAlertController(QMessageBox::NoIcon, QString(), message, QMessageBox::NoButton, parent),
      label_(findChild<QLabel *>("qt_msgbox_label")) {}

bool ZQWrappedMessageBox::event(QEvent *event) {
  const bool handled = ZQAlertController::event(event);
  // The box unwraps its text and fixes its size to it whenever it lays
  // itself out again (shown, restyled, ...): wrap it back each time.
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest: break;
    default: return handled;
  }
  if (!wrapping_ && label_ && !label_->wordWrap()) {
    wrapping_ = true;
    wrap();
    wrapping_ = false;
  }
  return handled;
}

void ZQWrappedMessageBox::wrap() {
  if (label_) {
    label_->setWordWrap(true);
    label_->setFixedWidth(kTextWidth);
  }
  if (QLayout *box = layout()) {
    box->activate();
    setFixedSize(box->totalSizeHint());
  }
}

int zqAlarmBottomSpace(const QWidget *widget) {
  using platform::ui::ScreenMetrics;
  const auto mode = ScreenMetrics::modePixelSize();
  if (!mode) return 0;
  const auto orientation = ScreenMetrics::statusBarOrientation(widget ? widget->window() : nullptr);
  const int w = mode->width(), h = mode->height();
  const bool notched = zqIsNotchedScreenPixelSize(w, h);
  const bool largeTablet = (w == 1668 && h == 2388) || (w == 2048 && h == 2732);
  if (notched) return ScreenMetrics::isLandscape(orientation) ? 21 : 34;
  return largeTablet ? 20 : 0;
}

ZQPushSettingServices &ZQPushSettingViewController::services() {
  static ZQPushSettingServices s;
  return s;
}

ZQPushSettingViewController::ZQPushSettingViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQPushSettingViewController");
  ZQPushSettingServices s = services();
  if (!s.engine) s = ZQPushSettingServices::app();
  model_ = std::make_unique<ZQPushSettingModel>(std::move(s));
}

void ZQPushSettingViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("推送设置"));
  backButton = bar->backButton;
  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  contentView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(contentView, "contentGround");
  pushTableView = new platform::ui::TableView(contentView);
  pushTableView->setObjectName("pushTableView");
  pushTableView->setFrameShape(QFrame::NoFrame);
  pushTableView->setRowHeight(44);
  auto *footer = new QWidget;
  footer->resize(0, 0);
  pushTableView->setTableFooterView(footer);
  pushTableView->registerCell(ZQVideoRowTableViewCell::kIdentifier,
                              [] { return new ZQVideoRowTableViewCell; });
  pushTableView->setDataSource(this);
  pushTableView->setDelegate(this);
  advanceSettingButtong = new QPushButton(localizedText("高级设置"), contentView);
  advanceSettingButtong->setObjectName("advanceSettingButtong");
  connect(advanceSettingButtong, &QPushButton::clicked, this, [this] { advanceSetting(); });
  noPushDevicesView = noContentImage();
  noPushDevicesView->setProperty("image", "no_devices");
  noPushDevicesView->setPixmap(
      zqAlarmSettingPicture("no_devices", QSize(kNoContentImageSide, kNoContentImageSide)));
  noPushDevicesLabel = noContentLabel();
  noPushDevicesLabel->setText(localizedText("暂无可设置推送的设备"));
  noPushDevicesView->hide();
  noPushDevicesLabel->hide();
}

void ZQPushSettingViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  loadDeviceList();
}

void ZQPushSettingViewController::loadDeviceList() {
  // The engine's list reads every device's records: off the main queue.
  QPointer<ZQPushSettingViewController> self(this);
  // A copy of the services: the screen may be gone when the list is ready.
  const ZQPushSettingServices services = model_->services();
  platform::DispatchQueue::global()->async([self, services] {
    auto devices = std::make_shared<ZQPushSettingModel::Devices>(
        ZQPushSettingModel(services).loadDeviceList());
    platform::mainQueue()->async([self, devices] {
      if (!self) return;
      self->model_->list = *devices;
      self->pushTableView->reloadData();
      if (devices->empty()) self->showEmptyState();
    });
  });
}

void ZQPushSettingViewController::showEmptyState() {
  noPushDevicesView->show();
  noPushDevicesLabel->show();
  noPushDevicesView->raise();
  noPushDevicesLabel->raise();
}

void ZQPushSettingViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  model_->viewWillAppear();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  advanceSettingButtong->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton, QPushButton:pressed { background: $groundPale; color: %1; border: none;"
          " font-size: $buttonSize; }")
          .arg(theme));
  QPalette palette = pushTableView->viewport()->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  pushTableView->viewport()->setPalette(palette);
  pushTableView->viewport()->setAutoFillBackground(true);
  pushTableView->reloadData();
}

void ZQPushSettingViewController::viewDidLayoutSubviews() {
  // An unknown orientation keeps what the bars have.
  if (auto metrics = currentNavigationBarMetrics(this)) {
    navigtionHightConstraint = metrics->height;
    leftBarBtnLeftConstrait = metrics->sideInset;
    bottomSpace = zqAlarmBottomSpace(this);
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, 0);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!contentView) return;
  const int top = contentTop();
  contentView->setGeometry(0, top, width(), std::max(0, height() - top));
  const int buttonTop = std::max(0, contentView->height() - bottomSpace - kAdvanceButtonHeight);
  advanceSettingButtong->setGeometry(0, buttonTop, contentView->width(), kAdvanceButtonHeight);
  pushTableView->setGeometry(0, 0, contentView->width(), buttonTop);
}

int ZQPushSettingViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(model_->list.size());
}

platform::ui::TableViewCell *ZQPushSettingViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQVideoRowTableViewCell *>(
      table->dequeueReusableCell(ZQVideoRowTableViewCell::kIdentifier));
  const auto &list = model_->list;
  const Device device =
      indexPath.row < static_cast<int>(list.size()) ? list[indexPath.row] : nullptr;
  cell->setCellWithDelegate(this, isPushStateWithIndex(indexPath.row), indexPath, device);
  return cell;
}

void ZQPushSettingViewController::switchButtonChangeWithIndexPath(
    platform::ui::IndexPath indexPath) {
  APP_LOG_INFO("[Push settings] switch tapped, row %d", indexPath.row);
  setPushStateWithIndex(indexPath.row);
}

void ZQPushSettingViewController::setPushStateWithIndex(int row) {
  const ZQPushSettingModel::Toggle toggle = model_->setPushStateWithIndex(row);
  switch (toggle.kind) {
    case ZQPushSettingModel::Toggle::None: pushTableView->reloadData(); return;
    case ZQPushSettingModel::Toggle::LimitAlert:
      showCloseUnsupportCloudAlarmDeviceAlartWithPreCloseDevice(toggle.preClose, toggle.device);
      return;
    case ZQPushSettingModel::Toggle::Flip: flipDevice(toggle.device); return;
  }
}

void ZQPushSettingViewController::flipDevice(const Device &device) {
  QPointer<ZQPushSettingViewController> self(this);
  zqRunPushChange([this, device](auto answer) { model_->flip(device, std::move(answer)); },
                  [self] {
                    if (self) self->pushTableView->reloadData();
                  });
}

void ZQPushSettingViewController::showCloseUnsupportCloudAlarmDeviceAlartWithPreCloseDevice(
    const Device &preClose, const Device &preOpen) {
  QPointer<ZQPushSettingViewController> self(this);
  limitAlert = zqShowPushLimitAlert(this, [self, preClose, preOpen](bool go) {
    if (!self) return;
    if (!go) {
      // The switch goes back to the stored state.
      self->pushTableView->reloadData();
      return;
    }
    zqRunPushChange(
        [self, preClose, preOpen](auto answer) {
          self->model_->continueOpening(preClose, preOpen, std::move(answer));
        },
        [self] {
          if (self) self->pushTableView->reloadData();
        });
  });
}

void ZQPushSettingViewController::popBack() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQPushSettingViewController::advanceSetting() {
  if (!model_->takeAdvancedSettingPush()) return;
  platform::ui::ViewController *screen =
      ZQOpen(ZQAlarmAdvanceSettingInput{ZQPushSettingModel::removeDeviceData(model_->list)});
  if (!screen) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
  else
    screen->deleteLater();
}

void registerPushSettingScreens() {
  platform::ui::ScreenRegistry::add("ZQPushSettingViewController",
                                    [] { return new ZQPushSettingViewController; });
}
