/*
 * Shows the firmware version of one device or channel, starts its upgrade after a confirmation and
 * follows the progress. loadData() registers with the manager and fills the labels; later
 * refreshes go through updateDeviceProgressstatus(), reached when the page appears, on the start
 * notification and from the manager's poll through Delegate. Status queries run in the background
 * and hand the refresh back to the main queue. If both a device and a channel are set, the device
 * is used. Widgets are placed by setFrame(), which has to run again whenever a row is shown or
 * hidden.
 */
#include "app/config/screens/zq_upgrade_version_view_controller.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/config/screens/zq_upgrade_start_alert.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_upgrade_info_bean.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/zq_suspend_button_placement.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kVersionRowHeight = 48;
constexpr int kVersionNameHeight = 56;
constexpr int kVersionProgressHeight = 6;

QString versionQs(const std::string &s) { return QString::fromStdString(s); }

// Holds the one alert function shared by all version pages. It is created on first use and stays
// empty until installStartAlert() fills it.
ZQUpgradeVersionViewController::StartAlert &versionStartAlert() {
  static ZQUpgradeVersionViewController::StartAlert alert;
  return alert;
}

QLabel *versionPageLabel(QWidget *parent, const char *objectName, const char *style) {
  auto *label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setStyleSheet(ZQKitStyle::sheet(style));
  return label;
}

// One version row: caption on the left, version on the right, hairline below.
QWidget *versionPageRow(QWidget *parent, const char *objectName, QLabel *&caption,
                        QLabel *&version) {
  auto *row = new QWidget(parent);
  row->setObjectName(objectName);
  row->setAttribute(Qt::WA_StyledBackground);
  // The selector names this row's object, so the white background and the bottom line do not
  // spread to the labels inside it.
  row->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { background: $white; border-bottom: 1px solid $line; }")
          .arg(objectName));
  row->setFixedHeight(kVersionRowHeight);
  auto *h = new QHBoxLayout(row);
  h->setContentsMargins(16, 0, 16, 0);
  // Both labels go back to the caller through the reference parameters, and the caller gives them
  // their object names, which is why the names here are empty.
  caption = versionPageLabel(row, "", "font-size: $bodySize; color: $text;");
  version = versionPageLabel(row, "", "font-size: $bodySize; color: $secondaryText;");
  h->addWidget(caption);
  h->addStretch(1);
  h->addWidget(version);
  return row;
}

}  // namespace

// Brings the bar in line with the current metrics before a screen reads its inset. Without metrics
// the bar keeps its height and insets, and setMetrics() is called only when one of them differs.
// The geometry is set on each call, because the screen's width can change on its own.
void zqFollowNavigationBarMetrics(ZQBaseViewController *screen) {
  ZQBaseNavigationBar *bar = screen->navigationBar();
  if (!bar) return;
  const auto m = ZQBaseViewController::currentNavigationBarMetrics(screen);
  if (m && (m->height != bar->barHeight() || m->sideInset != bar->leftInset()))
    bar->setMetrics(m->height, m->sideInset, m->sideInset);
  bar->setGeometry(0, 0, screen->width(), bar->barHeight());
}

// The manager holds its delegate weakly: this small object stands for the
// page and dies with it.
class ZQUpgradeVersionViewController::Delegate : public ZQUpGradeManagerDelegate {
 public:
  explicit Delegate(ZQUpgradeVersionViewController *page) : page_(page) {}
  void qureyUpgradeStatusWithUpgradingList(const std::vector<Device> &upgrading) override {
    // The page is checked even though it owns this object: whoever has locked the weak pointer can
    // keep the object alive a little longer than the page.
    if (page_) page_->qureyUpgradeStatusWithUpgradingList(upgrading);
  }

 private:
  QPointer<ZQUpgradeVersionViewController> page_;
};

ZQUpgradeVersionViewController::ZQUpgradeVersionViewController(QWidget *parent)
    : ZQBaseViewController(parent), delegate_(std::make_shared<Delegate>(this)) {
  setIdentifier("ZQUpgradeVersionViewController");
}

ZQUpgradeVersionViewController::~ZQUpgradeVersionViewController() = default;

// The replacement applies to every version page, including open ones, since it is looked up at the
// moment of the tap. An empty function brings back the default alert.
void ZQUpgradeVersionViewController::installStartAlert(StartAlert alert) {
  versionStartAlert() = std::move(alert);
}

void ZQUpgradeVersionViewController::openWith(const ZQUpgradeVersionInput &input) {
  // A null device or channel in the input leaves what the page already holds, instead of clearing
  // it.
  if (input.device) setDeviceInfo(input.device);
  if (input.channel) setChannelInfo(input.channel);
  setUpgradeDeviceType(input.opening);
}

// Settles on the manager at first use: one set before that is kept, otherwise the shared one is
// taken and remembered.
ZQUpGardeManager &ZQUpgradeVersionViewController::manager() {
  if (!upgradeManager) upgradeManager = &ZQUpGardeManager::sharedInstance();
  return *upgradeManager;
}

// A runner supplied by the manager's services takes the task; without one it goes to the global
// queue. runOnMain() chooses in the same way for the main queue.
void ZQUpgradeVersionViewController::runInBackground(std::function<void()> task) {
  if (manager().services().runInBackground)
    manager().services().runInBackground(std::move(task));
  else
    platform::DispatchQueue::global()->async(std::move(task));
}

void ZQUpgradeVersionViewController::runOnMain(std::function<void()> task) {
  if (manager().services().runOnMain)
    manager().services().runOnMain(std::move(task));
  else
    platform::mainQueue()->async(std::move(task));
}

// Gives the record the page is about, the device's before the channel's, or null when there is
// none; updateDeviceProgressstatus() then does nothing.
std::shared_ptr<ZQUpgradeInfoBean> ZQUpgradeVersionViewController::record() const {
  if (deviceInfo) return deviceInfo->upgradeInfo();
  if (channelInfo && channelInfo->channelDetailInfo())
    return channelInfo->channelDetailInfo()->upgradeInfo();
  return nullptr;
}

void ZQUpgradeVersionViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("固件版本"));
  // Existing connections from the button to this page are removed, so a click runs only the
  // handler below, which also detaches the page from the manager.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavgationBackBtnClick(); });
  setStyleSheet(ZQKitStyle::sheet("ZQUpgradeVersionViewController { background: $groundPale; }"));
  setAttribute(Qt::WA_StyledBackground);

  deviceNameLabel =
      versionPageLabel(this, "deviceNameLabel", "font-size: $titleSize; color: $text;");
  deviceNameLabel->setAlignment(Qt::AlignCenter);
  // The first row's widget is not stored; setFrame() gets it as the parent of firstLabel, so that
  // label must remain a direct child of the row.
  versionPageRow(this, "firstView", firstLabel, firstVersionLabel);
  firstLabel->setObjectName("firstLabel");
  firstVersionLabel->setObjectName("firstVersionLabel");
  secondView = versionPageRow(this, "secondView", secondLabel, secondVersionLabel);
  secondLabel->setObjectName("secondLabel");
  secondVersionLabel->setObjectName("secondVersionLabel");
  isNewestLabel =
      versionPageLabel(this, "isNewestLabel",
                       "font-size: $captionSize; color: $white; background: $newestGreen;"
                       " border-radius: $tagRadius; padding: 1px 4px;");
  upgradeProgress = new QProgressBar(this);
  upgradeProgress->setObjectName("upgradeProgress");
  upgradeProgress->setRange(0, 1000);
  upgradeProgress->setTextVisible(false);
  upgradestatusLabel = versionPageLabel(this, "upgradestatusLabel",
                                        "font-size: $detailSize; color: $secondaryText;");
  upgradestatusLabel->setAlignment(Qt::AlignCenter);

  startUpgradeBtn = new QWidget(this);
  startUpgradeBtn->setObjectName("startUpgradeBtn");
  startUpgradeBtn->setAttribute(Qt::WA_StyledBackground);
  startUpgradeBtn->setStyleSheet(ZQKitStyle::sheet(
      "QWidget#startUpgradeBtn { background: $white; border-top: 1px solid $line; }"));
  startUpgrade = new QPushButton(localizedText("升级"), startUpgradeBtn);
  startUpgrade->setObjectName("startUpgrade");
  connect(startUpgrade, &QPushButton::clicked, this, [this] { onStartUpgradeBtnClick(); });
}

// Styles widgets that initViews() creates, so it has to run after it. Pressing the button swaps
// its two colours, and the border keeps its outline visible on white.
void ZQUpgradeVersionViewController::loadTheme() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  startUpgrade->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { font-size: $buttonSize; color: $white; border: none;"
                        " border-radius: $smallRadius; background: %1; }"
                        "QPushButton:pressed { color: %1; background: $white;"
                        " border: 1px solid %1; }")
          .arg(theme.name()));
  // The unfilled part of the bar is white, the filled part the theme's.
  upgradeProgress->setStyleSheet(
      ZQKitStyle::sheet(QString("QProgressBar { background: $white; border: none; }"
                                "QProgressBar::chunk { background: %1; }"))
          .arg(theme.name()));
}

void ZQUpgradeVersionViewController::initListener() {
  ZQBaseViewController::initListener();
  initNotiListener();
}

void ZQUpgradeVersionViewController::initNotiListener() {
  QPointer<ZQUpgradeVersionViewController> self(this);
  startObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      "EVENT_UPGRADE_START", [self](const platform::Notification &) {
        // The work moves to the main queue whatever thread posted the notification. The page is
        // tested inside the queued block, since it can be destroyed between the posting and the
        // run.
        platform::mainQueue()->async([self] {
          if (self) self->onUpgradeStartNotification();
        });
      });
}

void ZQUpgradeVersionViewController::loadData() {
  // The manager gets the page's helper object, not the page itself, and calls it on its polls
  // until the back button clears it.
  manager().setDelegate(delegate_);
  isNewestLabel->setText(localizedText("最新"));
  if (deviceInfo)
    loadViewWithDeviceInfo(deviceInfo);
  else if (channelInfo)
    loadViewWithChannelInfo(channelInfo);
}

void ZQUpgradeVersionViewController::showLabels(const ZQVersionPageLabels &l) {
  firstLabel->setText(versionQs(l.firstCaption));
  firstVersionLabel->setText(versionQs(l.firstVersion));
  secondLabel->setText(versionQs(l.secondCaption));
  secondVersionLabel->setText(versionQs(l.secondVersion));
  secondView->setVisible(l.secondShown);
  isNewestLabel->setVisible(l.newestShown);
  startUpgradeBtn->setVisible(l.startShown);
  // Showing or hiding the second row moves everything below it by its height of 48, so the page is
  // laid out again.
  setFrame();
}

void ZQUpgradeVersionViewController::loadViewWithDeviceInfo(const Device &device) {
  deviceNameLabel->setText(versionQs(device->getDeviceName()));
  const auto r = device->upgradeInfo();
  // The first argument tells a device (false) from a channel (true); loadViewWithChannelInfo()
  // passes true with the channel's own record.
  showLabels(zqVersionPageLabels(false, r->isNewFirmwareVersion(), r->firmwareVersion(),
                                 r->upgradeNewFirmwareVersion()));
}

void ZQUpgradeVersionViewController::loadViewWithChannelInfo(const Channel &channel) {
  const auto detail = channel->channelDetailInfo();
  deviceNameLabel->setText(versionQs(detail->channelName()));
  const auto r = detail->upgradeInfo();
  showLabels(zqVersionPageLabels(true, r->isNewFirmwareVersion(), r->firmwareVersion(),
                                 r->upgradeNewFirmwareVersion()));
}

// The arguments say what to hide, the opposite of setVisible(), so each is negated here and
// callers pass the negated visibility.
void ZQUpgradeVersionViewController::setProgressHide(bool progressHide, bool statusLabelHide,
                                                     bool upgradeButtonHide) {
  upgradeProgress->setVisible(!progressHide);
  upgradestatusLabel->setVisible(!statusLabelHide);
  startUpgradeBtn->setVisible(!upgradeButtonHide);
  setFrame();
}

// Brings the page in line with the record. The step is applied first and may change the record, so
// versions are read only after it. Labels come next, then status text and bar, and the visibility
// of the bar, the status and the button last.
void ZQUpgradeVersionViewController::updateDeviceProgressstatus() {
  const auto r = record();
  // Before the view is loaded the labels do not exist yet, so there is nothing to update.
  if (!r || !isViewLoaded()) return;
  const bool isChannel = !deviceInfo;
  const ZQVersionPageStep step =
      zqApplyVersionPageStep(*r, isChannel, deviceInfo ? deviceInfo->DVRType() : 0);
  pageState_ = step.state;
  if (step.toast != ZQVersionPageToast::kNone) {
    std::string text = platform::Localizer::localizedString(zqVersionPageToastKey(step.toast));
    if (deviceInfo) {
      const auto at = text.find('%');
      // Only the first "%" is replaced by the device's name. On a channel's page the text stays as
      // it is.
      if (at != std::string::npos) text.replace(at, 1, deviceInfo->getDeviceName());
    }
    QMTKToast::showWithText(text);
  }
  if (step.state == ZQVersionPageState::kIdle || step.state == ZQVersionPageState::kDone) {
    // An end (taken here or by the manager's own poll) leaves the record
    // with its new version: the rows follow it.
    showLabels(zqVersionPageLabels(isChannel, r->isNewFirmwareVersion(), r->firmwareVersion(),
                                   r->upgradeNewFirmwareVersion()));
  }
  // Overrides what showLabels() has just set: after a finished upgrade the page shows a single row
  // with the current version and the "最新" tag.
  if (step.state == ZQVersionPageState::kDone) {
    firstLabel->setText(localizedText("当前版本"));
    firstVersionLabel->setText(versionQs(r->firmwareVersion()));
    secondView->setVisible(false);
    isNewestLabel->setVisible(true);
  }
  // In the remaining states an upgrade is under way or has just ended some other way, so the
  // status text and the bar follow the record. A missing status or percent counts as 0, and a
  // value of 0.5 sets the bar to 500.
  if (step.state != ZQVersionPageState::kIdle && step.state != ZQVersionPageState::kReady &&
      step.state != ZQVersionPageState::kDone) {
    const ZQVersionPageProgress p = zqVersionPageProgressForStatus(
        r->currentUpgradeStatus().value_or(0), r->currentUpgradePercent().value_or(0));
    upgradestatusLabel->setText(versionQs(p.text));
    upgradeProgress->setValue(static_cast<int>(p.value * upgradeProgress->maximum()));
  }
  if (step.showsNewest) {
    secondView->setVisible(false);
    isNewestLabel->setVisible(true);
  }
  const ZQVersionPageVisibility v = zqVersionPageVisibility(step.state);
  // Comes last because it has the final say on the start button, which showLabels() may have shown
  // by version alone. Its setFrame() also covers the rows hidden above.
  setProgressHide(!v.progress, !v.status, !v.start);
}

void ZQUpgradeVersionViewController::onUpgradeStartNotification() { updateDeviceProgressstatus(); }

void ZQUpgradeVersionViewController::onStartUpgradeBtnClick() {
  // A channel opened from the channel list cannot start while its recorder is upgrading. The
  // recorder is looked up through the manager's services when they offer a lookup, else in the
  // shared device list; if it is not found, the question is asked as usual.
  if (upgradeDeviceType == ZQUpgradeOpening::Camera && !deviceInfo && channelInfo) {
    const std::string id = channelInfo->deviceId();
    const auto &byId = manager().services().deviceById;
    const Device recorder =
        byId ? byId(id) : ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
    if (recorder && recorder->upgradeInfo()->isUpgrading()) {
      QMTKToast::showWithText(platform::Localizer::localizedString("设备正在升级，请稍后再试"));
      return;
    }
  }
  QPointer<ZQUpgradeVersionViewController> self(this);
  // Runs only when the user confirms, which can be after the page is gone, so it holds a QPointer
  // and tests it first. The device or channel is read at that moment, not when the button was
  // tapped.
  auto start = [self] {
    if (!self) return;
    if (self->deviceInfo)
      self->manager().startUpgradeWithBean(self->deviceInfo);
    else if (self->channelInfo)
      self->manager().startUpgradeWithBean(self->channelInfo);
  };
  const QString title = localizedText("准备升级");
  const QString message =
      localizedText("升级过程将持续一段时间，升级过程中请勿断开设备网络与电源，确定现在升级？");
  if (versionStartAlert())
    versionStartAlert()(title, message, this, start);
  else
    zqShowStarAlretWithTitle(title, message, this, start);
}

void ZQUpgradeVersionViewController::qureyUpgradeStatusWithUpgradingList(
    const std::vector<Device> &upgrading) {
  ZQUpGardeManager *m = &manager();
  // The pointers are copied here, so the background task keeps the records alive and works on the
  // same ones even if the page is given others meanwhile.
  const Device device = deviceInfo;
  const Channel channel = device ? nullptr : channelInfo;
  // The manager polls the devices it lists itself; the page asks for the
  // others, and for its channel every time.
  const bool listed =
      device && std::any_of(upgrading.begin(), upgrading.end(),
                            [&](const Device &d) { return d.get() == device.get(); });
  QPointer<ZQUpgradeVersionViewController> self(this);
  runInBackground([this, self, m, device, channel, listed] {
    if (channel) {
      m->queryUpgradeStatusWithBean(channel);
    } else if (device && !listed) {
      m->queryUpgradeStatusWithBean(device);
      m->updateDeviceProgressstatusWithDeviceInfo(device);
    }
    // Widgets belong to the main thread, so the refresh goes back there. It is queued for a listed
    // device too, although no query was made for it.
    runOnMain([self] {
      if (self) self->updateDeviceProgressstatus();
    });
  });
}

void ZQUpgradeVersionViewController::onNavgationBackBtnClick() {
  // Detaches from the manager before leaving, so its polls stop reaching a page that is on its way
  // out.
  manager().setDelegate({});
  if (upgradeDeviceType == ZQUpgradeOpening::Presented) {
    dismissViewControllerAnimated(true);
    return;
  }
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQUpgradeVersionViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // The upgrade may have moved on while the page was covered. The layout is called separately
  // below, because the update returns early when there is no record.
  updateDeviceProgressstatus();
  setFrame();
}

void ZQUpgradeVersionViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  setFrame();
}

// Stacks the page from top to bottom with a running y. With the content starting at 64, the name
// takes 64 to 120, the first row 120 to 168 and the second 168 to 216; the bar then sits at 248
// and the status text at 266. With the second row hidden the last two move up by 48.
void ZQUpgradeVersionViewController::setFrame() {
  if (!deviceNameLabel) return;
  using platform::ui::ScreenMetrics;
  // Stays empty when the screen reports no mode size; the screen then counts as no large tablet,
  // and the notch test gets the empty value.
  std::optional<std::pair<int, int>> mode;
  bool tablet = false;
  if (auto size = ScreenMetrics::modePixelSize()) {
    mode = std::pair{size->width(), size->height()};
    tablet = zqIsLargeTabletMode(size->width(), size->height());
  }
  const bool notched = ZQNavigationBarMetrics::isNotchedScreen(mode);
  const bool landscape = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(this));
  bottomBarHeight_ = zqVersionPageBottomBarHeight(notched, tablet, landscape);
  // Runs before the inset and contentTop() are read, so that the rows below use the bar's present
  // size.
  zqFollowNavigationBarMetrics(this);
  const int inset = navigationBar() ? navigationBar()->leftInset() : 0;
  const int w = width() - 2 * inset;
  int y = contentTop();
  deviceNameLabel->setGeometry(inset, y, w, kVersionNameHeight);
  y += kVersionNameHeight;
  QWidget *firstRow = firstLabel->parentWidget();
  firstRow->setGeometry(inset, y, w, kVersionRowHeight);
  // "最新" sits just left of the current version.
  isNewestLabel->adjustSize();
  // The width of the text itself is measured, because the tag has to stand beside the drawn
  // version. With a width of 375, no inset, a version of 60 and a tag of 30, the tag starts at
  // 261.
  const int versionWidth =
      firstVersionLabel->fontMetrics().horizontalAdvance(firstVersionLabel->text());
  isNewestLabel->move(inset + w - 16 - versionWidth - 8 - isNewestLabel->width(),
                      y + (kVersionRowHeight - isNewestLabel->height()) / 2);
  // The tag is a child of the page, not of the row it lies over, so it must be in front of the row
  // to be seen.
  isNewestLabel->raise();
  y += kVersionRowHeight;
  if (!secondView->isHidden()) {
    secondView->setGeometry(inset, y, w, kVersionRowHeight);
    y += kVersionRowHeight;
  }
  y += 32;
  upgradeProgress->setGeometry(inset + 24, y, w - 48, kVersionProgressHeight);
  y += kVersionProgressHeight + 12;
  upgradestatusLabel->setGeometry(inset + 16, y, w - 32, 24);
  // The bar reaches across the full width, inset included, while the button inside it keeps to the
  // inset.
  startUpgradeBtn->setGeometry(0, height() - bottomBarHeight_, width(), bottomBarHeight_);
  // The button is at most 40 high and leaves 10 of the bar free: a bar of 45 gives 35 with a top
  // of 5. In a taller bar it is centred in the upper 45 only, so a bar of 79 gives a height of 40
  // and a top of 2.
  const int buttonHeight = std::min(40, bottomBarHeight_ - 10);
  startUpgrade->setGeometry(inset + 16, (std::min(bottomBarHeight_, 45) - buttonHeight) / 2, w - 32,
                            buttonHeight);
}
