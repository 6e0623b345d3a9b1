#include "app/settings/screens/zq_option_view_controller.h"

#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/account/zq_scan_qrcode_record.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_post_helpers.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "app/settings/zq_option_settings.h"
#include "app/shell/zq_permission_access.h"
#include "app/shell/zq_root_rules.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kOptionRowHeight = 44;
constexpr int kOptionGroupGap = 10;

// One white row of the list: a title at the left and, at the right, a
// value with an arrow or a switch.
class ZQOptionRow : public QWidget {
 public:
  ZQOptionRow(const char *titleKey, QWidget *parent) : QWidget(parent) {
    title = new QLabel(localizedText(titleKey), this);
    zqSetRole(title, "body");
  }
  QLabel *title;
  QLabel *value = nullptr;
  ZQBaseSwitch *toggle = nullptr;
  bool arrow = false;
  bool firstInGroup = false;
  std::function<void()> tapped;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(15, height() - 1, width() - 15, 1),
               ZQKitStyle::colour(ZQKitPalette::kLineLight));
    if (arrow) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kFaint), 1.6));
      const int x = width() - 18, y = height() / 2;
      p.drawLine(x - 4, y - 6, x + 2, y);
      p.drawLine(x + 2, y, x - 4, y + 6);
    }
  }
  void resizeEvent(QResizeEvent *) override {
    const int right = toggle ? width() - 15 - 51 : width() - (arrow ? 32 : 15);
    title->setGeometry(15, 0, width() / 2, height());
    if (value) value->setGeometry(width() / 2, 0, right - width() / 2, height());
    if (toggle) toggle->setGeometry(right, (height() - 31) / 2, 51, 31);
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    if (tapped) tapped();
  }
};

ZQOptionRow *optionRow(QWidget *parent, const char *titleKey, QList<QWidget *> &rows) {
  auto *row = new ZQOptionRow(titleKey, parent);
  row->setObjectName(QString::fromUtf8(titleKey));
  rows.push_back(row);
  return row;
}

QLabel *valueLabel(ZQOptionRow *row) {
  row->value = new QLabel(row);
  row->value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->value->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $hint; font-size: 14px; }"));
  row->arrow = true;
  return row->value;
}

ZQBaseSwitch *switchOf(ZQOptionRow *row) {
  row->toggle = new ZQBaseSwitch(row);
  row->toggle->setCheckable(true);
  return row->toggle;
}

ZQAppStorage &optionStorage() { return ZQPublicUtil::storage(); }

int64_t storedLockKind() { return optionStorage().defaults().integerFor(zqroot::kPasswordTypeKey); }

}  // namespace

QString zqOptionTemperatureText(int64_t unit) {
  const ZQOptionSettings::UnitText t = ZQOptionSettings::temperatureText(unit);
  return QString::fromUtf8(t.pattern).replace("%@", localizedText(t.nameKey));
}

ZQOptionViewController::ZQOptionViewController(QWidget *parent) : ZQBaseHomeViewController(parent) {
  setIdentifier("ZQOptionViewController");
}

ZQOptionViewController::~ZQOptionViewController() = default;

void ZQOptionViewController::initData() {
  ZQBaseHomeViewController::initData();
  auto toList = [](uint64_t type) {
    QStringList out;
    for (const std::string &s : ZQOptionSettings::choices(type)) out << QString::fromStdString(s);
    return out;
  };
  captureModeData = toList(ZQOptionSettings::kCaptureMode);
  instantPlaybackTimeData = toList(ZQOptionSettings::kInstantPlaybackTime);
  PTZRevolutionData = toList(ZQOptionSettings::kPTZRevolution);
  autoSearchHeightConstraint = kOptionRowHeight;
  wifiConfigHeightConstraint = kOptionRowHeight;
  reFindPasswdHeightConStraint = kOptionRowHeight;
  upgradeDeviceHeightConstraint = kOptionRowHeight;
  // Hardware decoding stays as it is stored: no phone offers the row.
  hardDecodeViewHight = 0;
}

void ZQOptionViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setObjectName("optionScreen");
  setStyleSheet(ZQKitStyle::sheet("#optionScreen { background: $background; }"));
  installNavigationBar(true);
  leftBarButton = navigationBar()->menuButton;
  titleLabel = navigationBar()->titleLabel;
  titleLabel->setText(localizedText("设置"));
  leftBarButton->disconnect(this);
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });

  scrollView = new QScrollArea(this);
  scrollView->setFrameShape(QFrame::NoFrame);
  // Rows take the full width; the list scrolls by drag and wheel.
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(scrollView, "clearScroll");
  content_ = new QWidget;
  content_->setObjectName("optionContent");
  content_->setAttribute(Qt::WA_StyledBackground);
  content_->setStyleSheet(ZQKitStyle::sheet("#optionContent { background: $background; }"));
  scrollView->setWidget(content_);

  auto *capture = optionRow(content_, "抓拍张数", rows_);
  capture->firstInGroup = true;
  captureModeTitleLabel = capture->title;
  captureModeLabel = valueLabel(capture);
  capture->tapped = [this] { onCaptureModeButtonClick(); };
  auto *instant = optionRow(content_, "即时回放时长", rows_);
  instantPlaybackTimeTitleLabel = instant->title;
  instantPlaybackTimeLabel = valueLabel(instant);
  instant->tapped = [this] { onInstantPlaybackTimeButtonClick(); };
  auto *ptz = optionRow(content_, "云台转速", rows_);
  PTZRevolutionsTitleLabel = ptz->title;
  PTZRevolutions = valueLabel(ptz);
  ptz->tapped = [this] { onPTZRevolutionsButtonClick(); };
  auto *temperature = optionRow(content_, "温度温标", rows_);
  temperatureTitleLabel = temperature->title;
  temperatureLabel = valueLabel(temperature);
  temperature->tapped = [this] { onTemperatureUnitClick(); };

  auto *password = optionRow(content_, "密码保护", rows_);
  password->firstInGroup = true;
  passwordLabel = valueLabel(password);
  password->tapped = [this] { onPasswordProtectionClick(); };

  auto *timeLimit = optionRow(content_, "播放时长限制", rows_);
  timeLimit->firstInGroup = true;
  isOnTimeLimitSwitch = switchOf(timeLimit);
  connect(isOnTimeLimitSwitch, &QAbstractButton::clicked, this,
          [this] { onTimeLimitButtonClick(); });
  auto *search = optionRow(content_, "启动时搜索新设备", rows_);
  launchSearchView = search;
  isOnLaunchSearchSwitch = switchOf(search);
  connect(isOnLaunchSearchSwitch, &QAbstractButton::clicked, this, [this] { onLaunchSearch(); });
  auto *upgrade = optionRow(content_, "设备升级提示", rows_);
  upgradeDeviceView = upgrade;
  isOnUpgradeDeviceAlertSwitch = switchOf(upgrade);
  connect(isOnUpgradeDeviceAlertSwitch, &QAbstractButton::clicked, this,
          [this] { onUpgradeDeviceAlertButtonClick(); });
  auto *record = optionRow(content_, "录像时间同步设备时间", rows_);
  recordTimeSyn = switchOf(record);
  connect(recordTimeSyn, &QAbstractButton::clicked, this, [this] { recordTimeSynDeviceTime(); });
  auto *hard = optionRow(content_, "硬件解码", rows_);
  hardDecodeView = hard;
  hardDecodeSwitch = switchOf(hard);

  auto *noDisturb = optionRow(content_, "消息免打扰", rows_);
  noDisturb->firstInGroup = true;
  messagesNoDisturbView = noDisturb;
  noDisturb->arrow = true;
  noDisturb->tapped = [this] { onMessagesNoDisturbClick(); };
  auto *wifi = optionRow(content_, "Wi-Fi配置", rows_);
  wifiConfigSupportView = wifi;
  WiFiConfigurationLabel = wifi->title;
  wifi->arrow = true;
  wifi->tapped = [this] { onWiFiConfigurationClick(); };
  auto *recovery = optionRow(content_, "找回设备密码", rows_);
  reFindPasswdView = recovery;
  recovery->arrow = true;
  recovery->tapped = [this] { reFindPasswdClick(); };

  // The screens the layout reaches by a transition of its own.
  auto *traffic = optionRow(content_, "流量统计", rows_);
  traffic->firstInGroup = true;
  traffic->arrow = true;
  traffic->tapped = [this] { openByTransition("ZQTrafficStatisticsViewController"); };
  auto *about = optionRow(content_, "关于", rows_);
  about->arrow = true;
  about->tapped = [this] { openByTransition("ZQAboutViewController"); };

  hardDecodeView->setVisible(hardDecodeViewHight > 0);
}

void ZQOptionViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  launchSearchObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kLaunchSearchAlertViewNoShow,
      [this](const platform::Notification &) { reloadLaunchSearchSwitch(); });
}

void ZQOptionViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  ZQAppStorage &storage = optionStorage();
  using S = ZQOptionSettings;
  captureModeLabel->setText(
      QString::fromStdString(S::shownText(S::kCaptureMode, S::read(storage, S::kCaptureMode))));
  instantPlaybackTimeLabel->setText(QString::fromStdString(
      S::shownText(S::kInstantPlaybackTime, S::read(storage, S::kInstantPlaybackTime))));
  PTZRevolutions->setText(
      QString::fromStdString(S::shownText(S::kPTZRevolution, S::read(storage, S::kPTZRevolution))));
}

void ZQOptionViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  ZQAppStorage &storage = optionStorage();
  passwordLabel->setText(localizedText(ZQOptionSettings::lockStatusKey(storedLockKind())));
  isOnLaunchSearchSwitch->setOn(ZQLaunchSearchUtils::sharedInstance()->isOnLaunchSearch());
  isOnTimeLimitSwitch->setOn(storage.readTimeLimitFlag());
  recordTimeSyn->setOn(storage.readRecodTimeSynFlag());
  isOnUpgradeDeviceAlertSwitch->setOn(storage.readUpgradeDeviceAlertFlag());
  hardDecodeSwitch->setOn(storage.readiPhoneHardDecodeFlag());
  temperatureLabel->setText(zqOptionTemperatureText(storage.readTemperatureUnit()));
}

void ZQOptionViewController::viewDidLayoutSubviews() {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(this);
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  const ZQOptionSettings::BarLayout bar =
      ZQOptionSettings::barLayout(platform::ui::ScreenMetrics::isLandscape(orientation),
                                  ZQNavigationBarMetrics::isNotchedScreen(mode));
  navigtionHightConstraint = bar.height;
  leftBarBtnLeftConstrait = bar.leftInset;
  rightSpace = bar.rightInset;
  if (navigationBar()) navigationBar()->setMetrics(bar.height, bar.leftInset, bar.rightInset);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!scrollView) return;
  // The content keeps its scroll position across the pass.
  const int scrolled = scrollView->verticalScrollBar()->value();
  scrollView->setGeometry(0, bar.height, width(), height() - bar.height);
  // The viewport follows the area's new size only later: rows take the
  // screen's width.
  const int rowWidth = width();
  int y = 0;
  for (QWidget *w : rows_) {
    auto *row = static_cast<ZQOptionRow *>(w);
    int h = kOptionRowHeight;
    if (w == launchSearchView) h = autoSearchHeightConstraint;
    if (w == wifiConfigSupportView) h = wifiConfigHeightConstraint;
    if (w == reFindPasswdView) h = reFindPasswdHeightConStraint;
    if (w == upgradeDeviceView) h = upgradeDeviceHeightConstraint;
    if (w == hardDecodeView) h = hardDecodeViewHight;
    if (row->firstInGroup) y += kOptionGroupGap;
    w->setVisible(h > 0);
    w->setGeometry(0, y, rowWidth, h);
    y += h;
  }
  content_->resize(rowWidth, y + kOptionGroupGap);
  scrollView->verticalScrollBar()->setValue(scrolled);
}

void ZQOptionViewController::openByTransition(const char *identifier) {
  APP_LOG_INFO("%@", identifier);
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  if (auto *nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// ---- choice rows

void ZQOptionViewController::openChoices(uint64_t type, const QStringList &list, QLabel *title) {
  currentSelectType = type;
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("BaseSelectViewController");
  if (!screen) return;
  const int64_t stored = ZQOptionSettings::read(optionStorage(), type);
  screen->setProperty("stringList", list);
  screen->setProperty("selectedIndex", ZQOptionSettings::selectedIndex(type, stored));
  screen->setProperty("navigationTitle", title->text());
  if (auto *select = dynamic_cast<ZQBaseSelectViewController *>(screen)) select->delegate = this;
  if (auto *nav = navigationController()) nav->pushViewController(screen, true);
}

void ZQOptionViewController::onCaptureModeButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kCaptureMode, captureModeData, captureModeTitleLabel);
}

void ZQOptionViewController::onInstantPlaybackTimeButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kInstantPlaybackTime, instantPlaybackTimeData,
              instantPlaybackTimeTitleLabel);
}

void ZQOptionViewController::onPTZRevolutionsButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kPTZRevolution, PTZRevolutionData, PTZRevolutionsTitleLabel);
}

void ZQOptionViewController::didSelectRow(long row) {
  QLabel *label = currentSelectType == ZQOptionSettings::kCaptureMode ? captureModeLabel
                  : currentSelectType == ZQOptionSettings::kInstantPlaybackTime
                      ? instantPlaybackTimeLabel
                  : currentSelectType == ZQOptionSettings::kPTZRevolution ? PTZRevolutions
                                                                          : nullptr;
  if (!label) return;
  const auto list = ZQOptionSettings::choices(currentSelectType);
  if (row < 0 || static_cast<size_t>(row) >= list.size()) return;
  label->setText(QString::fromStdString(list[static_cast<size_t>(row)]));
  ZQOptionSettings::writeChoice(optionStorage(), currentSelectType, row);
}

void ZQOptionViewController::onTemperatureUnitClick() {
  if (auto *nav = navigationController())
    nav->pushViewController(new ZQTemperatureUnitViewController, true);
}

// ---- the app lock

void ZQOptionViewController::pushChoiceScreen() {
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQPasswordProtectionViewController");
  if (auto *nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void ZQOptionViewController::onPasswordProtectionClick() {
  APP_LOG_INFO("");
  const auto check = ZQOptionSettings::lockCheckScreen(storedLockKind());
  if (!check) {
    optionStorage().saveInteger(zqroot::kPasswordTypeKey, zqroot::kPasswordNone);
    pushChoiceScreen();
    return;
  }
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(*check);
  if (!screen) return;
  screen->setProperty("isShowBackButton", true);
  screen->setProperty("delegate", QVariant::fromValue(static_cast<QObject *>(this)));
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(screen);
  else if (auto *plain = navigationController())
    plain->pushViewController(screen, true);
}

void ZQOptionViewController::onTextPWDCheckResult(bool passed, platform::ui::ViewController *) {
  if (passed) pushChoiceScreen();
}

void ZQOptionViewController::onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *) {
  if (passed) pushChoiceScreen();
}

// ---- switches

void ZQOptionViewController::onTimeLimitButtonClick() {
  optionStorage().writeTimeLimitFlag(isOnTimeLimitSwitch->isOn());
}

void ZQOptionViewController::onLaunchSearch() {
  const bool on = isOnLaunchSearchSwitch->isOn();
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  search->setIsOnLaunchSearch(on);
  search->setAlertKnownButtonSelected(!on);
}

void ZQOptionViewController::onUpgradeDeviceAlertButtonClick() {
  optionStorage().writeUpgradeDeviceAlertFlag(isOnUpgradeDeviceAlertSwitch->isOn());
}

void ZQOptionViewController::recordTimeSynDeviceTime() {
  optionStorage().writeRecodTimeSynFlag(recordTimeSyn->isOn());
}

void ZQOptionViewController::reloadLaunchSearchSwitch() {
  if (!isOnLaunchSearchSwitch) return;
  isOnLaunchSearchSwitch->setOn(ZQLaunchSearchUtils::sharedInstance()->isOnLaunchSearch());
  isOnUpgradeDeviceAlertSwitch->setOn(optionStorage().readUpgradeDeviceAlertFlag());
}

// ---- the other rows

void ZQOptionViewController::onMessagesNoDisturbClick() {
  APP_LOG_INFO("");
  noDisturbAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("ENABLE-DISABLE-NOTIFICATIONS"), 1, this,
      localizedText("确定"), nullptr, QString(), nullptr);
  noDisturbAlert->setObjectName("noDisturbAlert");
}

void ZQOptionViewController::onWiFiConfigurationClick() {
  APP_LOG_INFO("");
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQWiFiConfigurationViewController");
  if (!screen) return;
  screen->loadViewIfNeeded();
  if (auto *base = dynamic_cast<ZQBaseViewController *>(screen); base && base->navigationTitleLabel)
    base->navigationTitleLabel->setText(WiFiConfigurationLabel->text());
  if (auto *nav = navigationController()) nav->pushViewController(screen, true);
}

void ZQOptionViewController::reFindPasswdClick() {
  QPointer<ZQOptionViewController> self(this);
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypeCamera, this, [self](bool granted) {
        if (!granted) return;
        zqpost::postMainThread([self] {
          if (!self) return;
          if (auto *nav = self->navigationController())
            nav->pushViewController(new ZQScanQRCodeViewController(3), true);
        });
      });
}

QMessageBox *ZQOptionViewController::showLoginAlert() {
  QMessageBox *box = nullptr;
  QPointer<ZQOptionViewController> self(this);
  box = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("找回设备密码需先登录云账号"), 1, this,
      localizedText("取消"), nullptr, localizedText("去登录"), nullptr);
  QPointer<QMessageBox> kept(box);
  connect(box, &QMessageBox::buttonClicked, this, [self, kept](QAbstractButton *b) {
    if (!self || !kept) return;
    const int index = kept->buttonRole(b) == QMessageBox::AcceptRole ? 1 : 0;
    self->alertViewClickedButtonAtIndex(kept, index);
  });
  return box;
}

void ZQOptionViewController::showEditAlert() {
  EditAlert = showLoginAlert();
  EditAlert->setObjectName("EditAlert");
}

void ZQOptionViewController::showOldPWDAlert() {
  oldPWDAlert = showLoginAlert();
  oldPWDAlert->setObjectName("oldPWDAlert");
}

void ZQOptionViewController::alertViewClickedButtonAtIndex(QMessageBox *alert, int index) {
  if (index != 1 || !alert) return;
  const bool old = alert == oldPWDAlert;
  if (!old && alert != EditAlert) return;
  platform::ui::ViewController *login =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("CloudLoginViewController");
  if (!login) return;
  if (old) {
    login->setProperty("currentString", currentString);
    login->setProperty("dataString", dataString);
    login->setProperty("isNeedJumpToBackPWD", true);
  } else {
    login->setProperty("isNeedJumpToReSetDevicePwd", true);
  }
  // The record holds device data: it stays in memory for the login to take.
  ZQScanQRCodeRecord::write(
      ZQOptionSettings::loginRecord(old, currentString.toStdString(), dataString.toStdString()));
  if (auto *nav = navigationController()) nav->pushViewController(login, true);
}

void ZQOptionViewController::onLeftBarButtonClick() {
  APP_LOG_INFO("");
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
}
