/*
 * Builds the about page, answers its rows and watches for the hidden five-tap gesture. The views
 * are created once in initViews, while the layout pass places the scroll area and the version
 * row's dot and label, which no layout manages. Row clicks go to the handlers, which push a page,
 * present the video or update the version row from the stored record. Mouse releases that reach
 * the page itself feed the tap counter, and its fifth quick tap opens the question about deleting
 * the logs.
 */
#include "app/settings/screens/zq_about_view_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/files/zq_files_manager_model.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/zq_app_version_check.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Shared by the rows, their arrows and the centring of the version dot, so these stay aligned when
// it changes.
constexpr int kAboutRowHeight = 44;

// The app's own copies, as the consent opens them: the agreements read the
// same offline, and nothing goes to the network to show them.
void zqAboutOpenPolicy(ZQAboutViewController *screen, ZQPolicyDocument document) {
  ZQBaseHomeViewController::openShippedPolicyPage(screen->navigationController(), document);
}

}  // namespace

ZQAboutViewController::ZQAboutViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName("ZQAboutViewController");
}

// For version "2.27.0" with an untranslated first word the result is "版本 2.27.0 (Build 20210809)".
QString ZQAboutViewController::versionText(const std::string &version) {
  return QString::fromStdString(platform::stringWithFormat(
      "%@ %@%@", platform::Localizer::localizedString("版本"), version, kBuildSuffix));
}

// Builds one row as a flat button with an arrow at its right end. The row is not yet in the
// column's layout: initViews adds the rows afterwards, and that order is their order on the page.
QPushButton *ZQAboutViewController::addRow(QWidget *column, const char *objectName,
                                           const char *titleKey, bool shown) {
  auto *row = new QPushButton(localizedText(titleKey), column);
  row->setObjectName(objectName);
  row->setFlat(true);
  row->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; text-align: left; padding-left: 16px; "
                        "font-size: $bodySize;"
                        " color: $text; border: none; border-bottom: 1px solid $lineLight; }"
                        "QPushButton:pressed { background: $divider; }"));
  // A row that is not shown gets zero height as well as being invisible. Showing it later takes
  // both a visible flag and the full height.
  row->setFixedHeight(shown ? kAboutRowHeight : 0);
  row->setVisible(shown);
  auto *arrow = new QLabel(QString::fromUtf8("›"), row);
  arrow->setObjectName("arrow");
  arrow->setStyleSheet(
      ZQKitStyle::sheet("color: $faint; font-size: $glyphSize; background: transparent;"));
  // The arrow lies on top of the button; without this a press on it might not reach the row.
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  arrow->setFixedSize(24, kAboutRowHeight);
  // The column's layout sizes the rows after the page's own layout pass, so
  // the arrow follows the row's right edge through a layout of its own.
  auto *rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 4, 0);
  // The stretch takes up the spare width and pushes the arrow to the right, 4 pixels from the
  // edge.
  rowLayout->addStretch();
  rowLayout->addWidget(arrow);
  return row;
}

void ZQAboutViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("关于"));
  setStyleSheet(ZQKitStyle::sheet("ZQAboutViewController { background: $groundGrey; }"));
  // Without this attribute a QWidget subclass does not paint the background its style sheet names.
  setAttribute(Qt::WA_StyledBackground);

  scrollerview = new QScrollArea(this);
  scrollerview->setObjectName("scrollerview");
  scrollerview->setFrameShape(QFrame::NoFrame);
  // The column follows the viewport's width, so the rows span the page; with a fixed size they
  // would not follow a rotation.
  scrollerview->setWidgetResizable(true);
  scrollerview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollerview->setStyleSheet(
      ZQKitStyle::sheet("QScrollArea, #aboutColumn { background: $groundGrey; }"));
  // Created without a parent: setWidget below hands it to the scroll area, which then owns it and
  // all the rows in it.
  column_ = new QWidget;
  column_->setObjectName("aboutColumn");
  auto *layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 36, 0, 24);
  layout->setSpacing(0);
  // Keeps the content packed at the top when the page is taller than the column.
  layout->setAlignment(Qt::AlignTop);

  appIcon = new QLabel(column_);
  appIcon->setObjectName("appIcon");
  appIcon->setFixedSize(72, 72);
  appIcon->setAlignment(Qt::AlignCenter);
  appIcon->setText("T");
  appIcon->setStyleSheet(
      ZQKitStyle::sheet("background: $appIconBlue; color: $white; border-radius: 16px;"
                        " font-size: $iconLetterSize; font-weight: bold;"));
  layout->addWidget(appIcon, 0, Qt::AlignHCenter);
  layout->addSpacing(12);
  appNameLabel = new QLabel(column_);
  appNameLabel->setObjectName("appNameLabel");
  appNameLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(appNameLabel, "heading");
  appNameLabel->setText(QString::fromStdString(
      platform::stringWithFormat("%@", platform::Application::displayName())));
  layout->addWidget(appNameLabel);
  layout->addSpacing(6);
  banBenLabel = new QLabel(column_);
  banBenLabel->setObjectName("banBenLabel");
  banBenLabel->setAlignment(Qt::AlignCenter);
  banBenLabel->setStyleSheet(ZQKitStyle::sheet("font-size: $smallSize; color: $mutedText;"));
  banBenLabel->setText(versionText(platform::Application::shortVersionString()));
  layout->addWidget(banBenLabel);
  layout->addSpacing(32);

  // As the app ships: the version check, the guide video and the licences
  // hidden, the experience programme, the policy and the agreement shown.
  versionUpgradeView = addRow(column_, "versionUpgradeView", "版本检测", false);
  // The dot and the label beside it are plain children of the row, outside its layout.
  // viewDidLayoutSubviews gives them their positions, which depend on the row's width.
  versionCheckRedPoint = new QLabel(versionUpgradeView);
  versionCheckRedPoint->setObjectName("versionCheckRedPoint");
  versionCheckRedPoint->setFixedSize(8, 8);
  zqSetRole(versionCheckRedPoint, "versionDot");
  versionCheckRedPoint->hide();
  versionCheckInfoLabel = new QLabel(versionUpgradeView);
  versionCheckInfoLabel->setObjectName("versionCheckInfoLabel");
  versionCheckInfoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  versionCheckInfoLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $mutedText; font-size: $smallSize; background: transparent;"));
  guideVideoView = addRow(column_, "guideVideoView", "使用指南", false);
  experienceProgramView = addRow(column_, "experienceProgramView", "用户体验计划", true);
  privacyView = addRow(column_, "privacyView", "隐私政策", true);
  serviceView = addRow(column_, "serviceView", "服务协议", true);
  openSourceLicensesView = addRow(column_, "openSourceLicensesView", "开源软件许可证", false);
  for (QPushButton *row : {versionUpgradeView, guideVideoView, experienceProgramView, privacyView,
                           serviceView, openSourceLicensesView})
    layout->addWidget(row);
  scrollerview->setWidget(column_);
  // Taps anywhere reach the page once, after the widgets under them let them
  // through (the rows keep theirs).
  installEventFilter(this);

  connect(versionUpgradeView, &QPushButton::clicked, this,
          &ZQAboutViewController::onVersionUpgradeButtonClicked);
  connect(guideVideoView, &QPushButton::clicked, this,
          &ZQAboutViewController::onUserGuideVideoButtonClicked);
  connect(experienceProgramView, &QPushButton::clicked, this,
          &ZQAboutViewController::onExperienceProgramButtonClicked);
  connect(privacyView, &QPushButton::clicked, this, &ZQAboutViewController::onPrivacyButtonClicked);
  connect(serviceView, &QPushButton::clicked, this, &ZQAboutViewController::onServiceButtonClicked);
  connect(openSourceLicensesView, &QPushButton::clicked, this,
          &ZQAboutViewController::onOpenSourceLicensesButtonClicked);
}

// Sizes the bar first, then lets the base class lay out, and places the scroll area last, under
// contentTop(). Without metrics the bar is left alone and the side inset counts as 0.
void ZQAboutViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  int inset = 0;
  if (auto m = currentNavigationBarMetrics(this)) inset = m->sideInset;
  if (scrollerview) {
    const int top = contentTop();
    // The inset is taken off both sides: a 667 wide page with an inset of 44 leaves 579. The lower
    // bound of 0 keeps a very small page from giving a negative size.
    scrollerview->setGeometry(inset, top, std::max(0, width() - 2 * inset),
                              std::max(0, height() - top));
  }
  if (versionUpgradeView && versionCheckInfoLabel) {
    // In a 375 wide row the label covers x 175 to 343, which leaves 32 pixels for the arrow. The
    // dot starts at 159 and ends 8 pixels before the label; its top at 18 centres its 8 pixels in
    // the height of 44.
    versionCheckInfoLabel->setGeometry(versionUpgradeView->width() - 200, 0, 168, kAboutRowHeight);
    versionCheckRedPoint->move(versionUpgradeView->width() - 208 - 8, kAboutRowHeight / 2 - 4);
  }
}

// Runs for events delivered to the page itself, because the page is installed as its own filter.
// The release is counted but not consumed: the base class still decides what happens to it.
bool ZQAboutViewController::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::LeftButton) countTap();
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

void ZQAboutViewController::countTap() {
  const double now = platform::Clock::current()->uptime();
  // The gap is measured from the previous tap, not from the first. Taps at 10.0, 10.4, 10.8, 11.2
  // and 11.6 complete the gesture although they span 1.6 seconds; a gap of exactly 0.5 still
  // continues the count, and 0.6 makes the late tap number one.
  if (lastTap_ < 0 || now - lastTap_ > kTapGapSeconds) taps_ = 0;
  lastTap_ = now;
  if (++taps_ < 5) return;
  // Cleared before the question opens, so asking again takes five fresh taps. The -1 marks that
  // there is no previous tap.
  taps_ = 0;
  lastTap_ = -1;
  onClearFolderGestureRespond();
}

// Shows its answer in the row and, when the stored record holds a newer version, raises the alert
// as well.
void ZQAboutViewController::onVersionUpgradeButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  auto *check = dynamic_cast<ZQAppVersionCheck *>(ZQVersionCheckUtil::sharedInstance());
  // No checker is installed, or it is of another type: there is no record to compare, and the row
  // shows the up-to-date text.
  if (!check) {
    versionCheckRedPoint->hide();
    versionCheckInfoLabel->setText(localizedText("当前已是最新版本"));
    return;
  }
  // Each click starts another fetch for as long as getVersionSuccess stays false.
  if (!check->getVersionSuccess) check->getUpgradeInfoWithBaseVC(false);
  // The stored record answers at once; the fetch's result is for next time.
  const auto stored = ZQPublicUtil::storage().readVersionUpgradeInfo();
  // This must come before the two questions below, which answer from the record it evaluates.
  // `stored` keeps ownership of the record during the call.
  check->checkOfficialVersionWithNewVersion(stored.get());
  if (check->hasMustUpgradeVersion() || check->hasNewVersion()) {
    versionCheckRedPoint->show();
    versionCheckInfoLabel->setText(localizedText("发现新版本"));
    // The row is already updated at this point, so it shows the new version even if the alert has
    // to wait behind the advertisement.
    check->alertNewVersionDetail();
  } else {
    versionCheckRedPoint->hide();
    versionCheckInfoLabel->setText(localizedText("当前已是最新版本"));
  }
}

void ZQAboutViewController::onUserGuideVideoButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  platform::ui::ViewController *video =
      ZQOpen(ZQPlayVideoInput{ZQPlayVideoPresentation::FullScreen});
  // Checked before the rotate flag is written, so a player that could not be opened does not leave
  // the flag set.
  if (!video) return;
  ZQPublicUtil::storage().writeVedioPlayRotateFlag(true);
  presentViewController(video, true);
}

void ZQAboutViewController::onExperienceProgramButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  platform::ui::ViewController *page = ZQOpen(ZQExperienceInput{});
  platform::ui::NavigationController *nav = navigationController();
  // Either one may be missing. Until it is pushed the page belongs to this method, so it is
  // deleted here; deleting null does nothing.
  if (!page || !nav) {
    delete page;
    return;
  }
  nav->pushViewController(page, true);
}

void ZQAboutViewController::onPrivacyButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  zqAboutOpenPolicy(this, ZQPolicyDocument::PrivacyPolicy);
}

void ZQAboutViewController::onServiceButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  zqAboutOpenPolicy(this, ZQPolicyDocument::TermsOfService);
}

void ZQAboutViewController::onOpenSourceLicensesButtonClicked() {
  APP_LOG_INFO("%@", std::string(__func__));
  jumpWebViewControllerWithTitle(localizedText("开源软件许可证"), QString());
}

void ZQAboutViewController::jumpWebViewControllerWithTitle(const QString &title,
                                                           const QString &urlString) {
  // A status of 0 is handled as having no network: the user gets a toast and no page is created.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(platform::Localizer::localizedString("网络不可用，请检查网络设置"));
    return;
  }
  platform::ui::NavigationController *nav = navigationController();
  // Tested before the page is opened, so there is no unowned page to delete on this way out.
  if (!nav) return;
  platform::ui::ViewController *page =
      ZQOpen(ZQWebPageInput{title.toStdString(), urlString.toStdString(), ZQWebPageSource::Remote});
  if (!page) return;
  nav->pushViewController(page, false);
}

// Only asks; the deletion happens in the confirm button's action. The cancel button has no action,
// so the logs stay as they are.
void ZQAboutViewController::onClearFolderGestureRespond() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("是否删除日志记录？"), 1, this, localizedText("取消"), nullptr,
      localizedText("确定"),
      [] {
        // The path is read when the user confirms, not when the question opens. The action
        // captures nothing and so does not depend on the page.
        const auto folder = ZQPublicUtil::storage().readLogFilePath();
        // With no stored path, or an empty one, nothing is cleared and no toast appears.
        if (!folder || folder->empty()) return;
        ZQFileUtil::clearFolderAtPath(*folder);
        // Success is judged by measuring the folder again, not by the clearing call. The size in
        // the toast can therefore be the constant 0, written as a long to match "%ld". If anything
        // remains, no toast is shown.
        if (ZQFileUtil::sizeOfFolderAtPath(*folder) == 0)
          QMTKToast::showWithText(platform::stringWithFormat(
              "%@ size = %ld", platform::Localizer::localizedString("成功"), 0L));
      },
      ZQCustomAlertView::Action::Destroys);
}
