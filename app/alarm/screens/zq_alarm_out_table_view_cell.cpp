#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"

#include <QPointer>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_base_screen_rules.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

ZQAlarmOutTableViewCell::Services &alarmCellServices() {
  static ZQAlarmOutTableViewCell::Services services = ZQAlarmOutTableViewCell::Services::app();
  return services;
}

constexpr int kAlarmOutNotchInset = 44;
constexpr int kAlarmOutRunModeOn = 2;
constexpr int kAlarmOutRunModeOff = 1;

}  // namespace

ZQAlarmOutTableViewCell::Services ZQAlarmOutTableViewCell::Services::app() {
  Services s;
  s.reaches = [](const Device &device) {
    return ZQDeviceInfoManager::sharedInstance().canReach(device ? device->deviceId()
                                                                 : std::string());
  };
  s.configureOutput = [](const Device &device, int32_t id, int32_t runMode,
                         std::function<void(int64_t, const nlohmann::json &)> handler) {
    ZQZezeApi::configureOutputSwitchBasicInfosWithDeviceInfo(device, id, runMode,
                                                             std::move(handler));
  };
  return s;
}

void ZQAlarmOutTableViewCell::installServices(Services services) {
  const Services app = Services::app();
  if (!services.reaches) services.reaches = app.reaches;
  if (!services.configureOutput) services.configureOutput = app.configureOutput;
  alarmCellServices() = std::move(services);
}

ZQAlarmOutTableViewCell::ZQAlarmOutTableViewCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  iconImageView = new QLabel(this);
  alarmOutNameLabel = new QLabel(this);
  QFont font = alarmOutNameLabel->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  alarmOutNameLabel->setFont(font);
  alarmOutNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  alarmOutNameLabel->setWordWrap(true);
  zqSetRole(alarmOutNameLabel, "listText");
  alarmOutSwitch = new ZQBaseSwitch(this);
  connect(alarmOutSwitch, &QAbstractButton::clicked, this, [this] { setAlarmOutButtonClick(); });
  imageViewSeparteBottom = new QLabel(this);
  imageViewSeparteBottom->hide();
  resize(320, 45);
}

void ZQAlarmOutTableViewCell::setIsLandScreen(bool land) {
  isLandScreen = land;
  layoutSubviews();
}

void ZQAlarmOutTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  layoutSubviews();
}

void ZQAlarmOutTableViewCell::layoutSubviews() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = mode && ZQNavigationBarMetrics::isNotchedScreen(
                                   std::make_pair(mode->width(), mode->height()));
  const int a = isLandScreen && notched ? kAlarmOutNotchInset : 0;
  const int w = width(), h = height();
  iconImageView->setGeometry(a + 20, (h - 30) / 2, 30, 30);
  iconImageView->setPixmap(zqAlarmPicture("output_on_line", iconImageView->size()));
  alarmOutSwitch->setGeometry(w - 20 - a - 50, (h - 30) / 2, 50, 30);
  // As wide as the row less the icon's and the switch's columns; never
  // under the switch however narrow the row.
  const int labelWidth = std::min(w - 130 - 2 * a, alarmOutSwitch->x() - (a + 60));
  alarmOutNameLabel->setGeometry(a + 60, (h - 30) / 2, std::max(0, labelWidth), 30);
  imageViewSeparteBottom->setGeometry(0, h - 1, w, 1);
  imageViewSeparteBottom->setPixmap(zqAlarmPicture("share_line", imageViewSeparteBottom->size()));
}

void ZQAlarmOutTableViewCell::setAlarmOutButtonClick() {
  const bool on = alarmOutSwitch->isOn();
  if (!alarmOutBean || !deviceInfo) return;
  if (deviceInfo->DVRType() != 0) {
    // A recorder writes through the owner, which knows the channel.
    const bool former = alarmOutBean->isActive;
    alarmOutBean->isActive = on;
    if (!delegate) return;
    QPointer<ZQAlarmOutTableViewCell> self(this);
    const Bean bean = alarmOutBean;
    delegate->alarmOutButtonWithBeanCompletion(bean, [self, bean, former](bool written) {
      if (written) return;
      QMTKToast::showWithText("通用错误");
      bean->isActive = former;
      // The row may show another output by now.
      if (self && self->alarmOutBean == bean) self->alarmOutSwitch->setOn(former);
    });
    return;
  }
  const Services &services = alarmCellServices();
  if (!services.reaches(deviceInfo)) {
    APP_LOG_INFO("[IOAlarm][config][faild][noNetWork]");
    QMTKToast::showWithText("当前网络不可用");
    alarmOutSwitch->setOn(!on);
    return;
  }
  QMTKProgressHUD::showLoading();
  zqLetMainLoopDraw();
  QPointer<ZQAlarmOutTableViewCell> self(this);
  const Bean bean = alarmOutBean;
  services.configureOutput(deviceInfo, bean->chlID, on ? kAlarmOutRunModeOn : kAlarmOutRunModeOff,
                           [self, bean, on](int64_t code, const nlohmann::json &) {
                             platform::mainQueue()->async([self, bean, on, code] {
                               QMTKProgressHUD::dismiss();
                               if (code == 0) {
                                 bean->isActive = on;
                                 return;
                               }
                               APP_LOG_INFO("[IOAlarm][config][faild][%ld]",
                                            static_cast<long>(code));
                               QMTKToast::showWithText("通用错误");
                               // The row may show another output by now.
                               if (self && self->alarmOutBean == bean)
                                 self->alarmOutSwitch->setOn(!on);
                             });
                           });
}
