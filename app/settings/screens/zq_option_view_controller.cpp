#include "app/settings/screens/zq_option_view_controller.h"

#include <QMessageBox>
#include <QScrollBar>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/settings/zq_option_settings.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kOptionGroupGap = 10;

}  // namespace

// The one host all four panels answer to: the screen's store, its list and
// its stack.
class ZQOptionViewController::PanelsHost : public ZQOptionChoicesPanel::Host,
                                           public ZQOptionLockPanel::Host,
                                           public ZQOptionSwitchesPanel::Host,
                                           public ZQOptionRecoveryPanel::Host {
 public:
  explicit PanelsHost(ZQOptionViewController &screen) : s_(screen) {}
  ZQAppStorage &storage() override { return ZQPublicUtil::storage(); }
  ZQOptionRow *addRow(const char *titleKey) override { return s_.addRow(titleKey); }
  platform::ui::ViewController *screen() override { return &s_; }
  ZQBaseSelectViewDelegate *selectDelegate() override { return &s_; }
  QObject *checkDelegate() override { return &s_; }
  ScannedCode scannedCode() override { return {s_.currentString, s_.dataString}; }

 private:
  ZQOptionViewController &s_;
};

ZQOptionViewController::ZQOptionViewController(QWidget *parent) : ZQBaseHomeViewController(parent) {
  setIdentifier("ZQOptionViewController");
}

ZQOptionViewController::~ZQOptionViewController() = default;

ZQOptionRow *ZQOptionViewController::addRow(const char *titleKey) {
  auto *row = new ZQOptionRow(titleKey, content_);
  rows_.push_back(row);
  return row;
}

void ZQOptionViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setObjectName("optionScreen");
  setStyleSheet(ZQKitStyle::sheet("#optionScreen { background: $background; }"));
  installNavigationBar(true);
  leftBarButton = navigationBar()->menuButton;
  titleLabel = navigationBar()->titleLabel;
  // Titled as the side menu's row that opens it.
  titleLabel->setText(localizedText("选项"));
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

  // The panels add their rows in the list's order.
  choicesPanel_ = std::make_unique<ZQOptionChoicesPanel>(std::make_unique<PanelsHost>(*this));
  lockPanel_ = std::make_unique<ZQOptionLockPanel>(std::make_unique<PanelsHost>(*this));
  switchesPanel_ = std::make_unique<ZQOptionSwitchesPanel>(std::make_unique<PanelsHost>(*this));

  messagesNoDisturbView = addRow("消息免打扰");
  messagesNoDisturbView->firstInGroup = true;
  messagesNoDisturbView->arrow = true;
  messagesNoDisturbView->tapped = [this] { onMessagesNoDisturbClick(); };
  wifiConfigSupportView = addRow("Wi-Fi配置");
  WiFiConfigurationLabel = wifiConfigSupportView->title;
  wifiConfigSupportView->arrow = true;
  wifiConfigSupportView->tapped = [this] { onWiFiConfigurationClick(); };
  recoveryPanel_ = std::make_unique<ZQOptionRecoveryPanel>(std::make_unique<PanelsHost>(*this));

  // The screens the layout reaches by a transition of its own.
  ZQOptionRow *traffic = addRow("流量统计");
  traffic->firstInGroup = true;
  traffic->arrow = true;
  traffic->tapped = [this] {
    openByTransition(ZQTrafficStatisticsInput::kIdentifier, ZQOpen(ZQTrafficStatisticsInput{}));
  };
  ZQOptionRow *about = addRow("关于");
  about->arrow = true;
  about->tapped = [this] { openByTransition(ZQAboutInput::kIdentifier, ZQOpen(ZQAboutInput{})); };
}

void ZQOptionViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  switchesPanel_->observeLaunchSearch();
}

void ZQOptionViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  choicesPanel_->loadData();
}

void ZQOptionViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  lockPanel_->refresh();
  switchesPanel_->refresh();
  choicesPanel_->refreshTemperature();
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
  for (ZQOptionRow *row : rows_) {
    const int h = row->heightConstraint;
    if (row->firstInGroup) y += kOptionGroupGap;
    row->setVisible(h > 0);
    row->setGeometry(0, y, rowWidth, h);
    y += h;
  }
  content_->resize(rowWidth, y + kOptionGroupGap);
  scrollView->verticalScrollBar()->setValue(scrolled);
}

void ZQOptionViewController::openByTransition(const char *identifier,
                                              platform::ui::ViewController *screen) {
  APP_LOG_INFO("%@", identifier);
  if (auto *nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// ---- handed to the panels

void ZQOptionViewController::didSelectRow(long row) { choicesPanel_->didSelectRow(row); }

void ZQOptionViewController::onTextPWDCheckResult(bool passed, platform::ui::ViewController *) {
  lockPanel_->checkAnswered(passed);
}

void ZQOptionViewController::onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *) {
  lockPanel_->checkAnswered(passed);
}

void ZQOptionViewController::openWith(const ZQScanRecoveryReturnInput &input) {
  if (input.alert == ZQScanRecoveryAlert::Edit) {
    showEditAlert();
    return;
  }
  dataString = QString::fromStdString(input.dataString);
  currentString = QString::fromStdString(input.currentString);
  showOldPWDAlert();
}

// The scanner comes back to a screen that is its stack's root, shown
// before; loading it first keeps a call on one never shown sound.
void ZQOptionViewController::showEditAlert() {
  loadViewIfNeeded();
  recoveryPanel_->showEditAlert();
}

void ZQOptionViewController::showOldPWDAlert() {
  loadViewIfNeeded();
  recoveryPanel_->showOldPWDAlert();
}

// ---- the screen's own rows

void ZQOptionViewController::onMessagesNoDisturbClick() {
  APP_LOG_INFO("");
  noDisturbAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("ENABLE-DISABLE-NOTIFICATIONS"), 1, this,
      localizedText("确定"), nullptr, QString(), nullptr);
  noDisturbAlert->setObjectName("noDisturbAlert");
}

void ZQOptionViewController::onWiFiConfigurationClick() {
  APP_LOG_INFO("");
  platform::ui::ViewController *screen = ZQOpen(ZQWiFiConfigurationInput{});
  if (!screen) return;
  screen->loadViewIfNeeded();
  if (auto *base = dynamic_cast<ZQBaseViewController *>(screen); base && base->navigationTitleLabel)
    base->navigationTitleLabel->setText(WiFiConfigurationLabel->text());
  if (auto *nav = navigationController()) nav->pushViewController(screen, true);
}

void ZQOptionViewController::onLeftBarButtonClick() {
  APP_LOG_INFO("");
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
}
