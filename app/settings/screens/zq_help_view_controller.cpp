/*
 * Builds the help page and the function-introduction page from the same kind of row, with shared
 * helpers for the scrolling column, the bar and the arrow margin. On both pages initViews creates
 * the rows and initListener then connects them, so the rows must exist first. A tap either looks
 * up a local help page through zqJumpHelpWebPage or asks ZQOpen for a screen by its input, and the
 * result is pushed on the navigation controller. Each layout pass places the bar before it reads
 * contentTop() and sizes the scroll area below it.
 */
#include "app/settings/screens/zq_help_view_controller.h"

#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/kit/zq_launch_checks.h"
#include "app/kit/zq_theme_manager.h"
#include "app/settings/zq_help_pages.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

bool helpScreenNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  // An unknown screen size counts as not notched, which gives the narrow arrow margin and the
  // ordinary content height.
  if (!mode) return false;
  return ZQNavigationBarMetrics::isNotchedScreen(std::make_pair(mode->width(), mode->height()));
}

bool helpScreenLandscape(const QWidget *widget) {
  using platform::ui::ScreenMetrics;
  return ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(widget->window()));
}

// The arrows' right margin: 54 in landscape on a notched phone, else 10.
int helpArrowMargin(const QWidget *widget) {
  return helpScreenLandscape(widget) && helpScreenNotched() ? 54 : 10;
}

// Sets the bar's height and the same inset on both sides. Without a bar or metrics nothing
// changes, so it may be called on a screen that is still being built.
void helpPlaceBar(ZQBaseViewController *screen) {
  if (ZQBaseNavigationBar *bar = screen->navigationBar()) {
    if (auto metrics = ZQBaseViewController::currentNavigationBarMetrics(screen))
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
}

// A drawn arrow, as the bundle may lack the picture.
QPixmap helpArrowPicture() {
  QPixmap arrow = imageNamed(QStringLiteral("cell_arrow"));
  if (!arrow.isNull()) return arrow;
  return ZQKitPictures::icon(ZQKitIcon::kCellArrow, QSize(8, 14),
                             ZQKitStyle::colour(ZQKitPalette::kCellChevron));
}

// Returns the scroll area and hands its column back through `column` for the caller to fill. The
// scroll area belongs to `parent`, the content to the scroll area and the layout to the content,
// so the caller deletes none of them.
QScrollArea *helpScrollArea(QWidget *parent, QVBoxLayout *&column) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName("scrollView");
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content stretch with the viewport, so the rows take the full width and a minimum
  // height set on the content has effect.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName("scrollContent");
  content->setStyleSheet(ZQKitStyle::sheet("#scrollContent { background: $groundLight; }"));
  column = new QVBoxLayout(content);
  column->setContentsMargins(0, 10, 0, 10);
  // The gap of one lets the content's background show between the white rows, which reads as a
  // dividing line.
  column->setSpacing(1);
  // Handed over after the layout is installed, as QScrollArea expects.
  scroll->setWidget(content);
  return scroll;
}

}  // namespace

bool zqJumpHelpWebPage(platform::ui::ViewController *from, const char *titleKey,
                       const std::string &pageName) {
  const auto path = ZQHelpPages::helpFilePath(ZQThemeManager::sharedInstance(), pageName);
  // The page's path and the navigation controller are checked before the web screen is made, so no
  // early return leaves a screen without an owner.
  if (!path || !from) return false;
  platform::ui::NavigationController *nav = from->navigationController();
  if (!nav) return false;
  platform::ui::ViewController *page =
      ZQOpen(ZQWebPageInput{localizedText(titleKey).toStdString(), ZQHelpPages::escapedPath(*path),
                            ZQWebPageSource::Local});
  if (!page) return false;
  // Pushed without animation, like the device manual; the native screens opened from the help page
  // are pushed with it.
  nav->pushViewController(page, false);
  return true;
}

ZQHelpEntryRow::ZQHelpEntryRow(const QString &title, QWidget *parent) : QPushButton(parent) {
  setFixedHeight(kHeight);
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(
      ZQKitStyle::sheet("ZQHelpEntryRow { background: $white; border: none; }"
                        "ZQHelpEntryRow:pressed { background: $lineLight; }"));
  titleLabel = new QLabel(title, this);
  titleLabel->setObjectName("titleLabel");
  titleLabel->setFont(systemFontOfSize(15));
  zqSetRole(titleLabel, "text");
  // The labels cover much of the button, so they let clicks through; otherwise a tap on the title
  // or the arrow might not press the row.
  titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  arrowImageView = new QLabel(this);
  arrowImageView->setObjectName("arrowImageView");
  arrowImageView->setPixmap(helpArrowPicture());
  arrowImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQHelpEntryRow::setArrowRightMargin(int margin) {
  arrowRight_ = margin;
  // A new margin changes no size, so Qt would send no resize event; the children are placed again
  // by hand.
  resizeEvent(nullptr);
}

void ZQHelpEntryRow::resizeEvent(QResizeEvent *event) {
  // Null when called from setArrowRightMargin; the base class must not be given a null event.
  if (event) QPushButton::resizeEvent(event);
  const QSize arrow = arrowImageView->pixmap().size();
  // For a row 375 wide with margin 10 and an arrow of 8 by 14, the arrow sits at x = 375 - 10 - 8
  // = 357 and y = (49 - 14) / 2 = 17. The title then starts at 15 with width 357 - 25 = 332, so it
  // ends at 347, 10 before the arrow.
  arrowImageView->setGeometry(width() - arrowRight_ - arrow.width(),
                              (height() - arrow.height()) / 2, arrow.width(), arrow.height());
  titleLabel->setGeometry(15, 0, arrowImageView->x() - 25, height());
}

// --- help page

ZQHelpViewController::ZQHelpViewController(QWidget *parent) : ZQBaseHomeViewController(parent) {}

void ZQHelpViewController::initViews() {
  setStyleSheet(ZQKitStyle::sheet("ZQHelpViewController { background: $groundLight; }"));
  installNavigationBar(true);
  navigationTitleLabel->setText(localizedText("帮助"));
  QVBoxLayout *column = nullptr;
  scrollView = helpScrollArea(this, column);
  // The rows start without a parent; addWidget below gives them to the scroll content, which then
  // owns them.
  faqView = new ZQHelpEntryRow(localizedText("常见问题帮助"), nullptr);
  faqView->setObjectName("faqView");
  functionIntroduction = new ZQHelpEntryRow(localizedText("功能介绍"), nullptr);
  functionIntroduction->setObjectName("functionIntroduction");
  customService = new ZQHelpEntryRow(localizedText("客户服务"), nullptr);
  customService->setObjectName("customService");
  deviceIntroduction = new ZQHelpEntryRow(localizedText("设备手册"), nullptr);
  deviceIntroduction->setObjectName("deviceIntroduction");
  feedbackView = new ZQHelpEntryRow(localizedText("意见反馈"), nullptr);
  feedbackView->setObjectName("feedbackView");
  for (ZQHelpEntryRow *row :
       {faqView, functionIntroduction, customService, deviceIntroduction, feedbackView})
    column->addWidget(row);
  // Takes up the spare height, so the rows stay packed at the top when the content is taller than
  // they are.
  column->addStretch(1);
  // The new-version badge sits on the function-introduction row's right.
  versionImage = new QLabel(functionIntroduction);
  versionImage->setObjectName("versionImage");
  versionImage->setFixedSize(8, 8);
  zqSetRole(versionImage, "versionDot");
  // Stays hidden until viewWillAppear has asked the version check.
  versionImage->hide();
}

void ZQHelpViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  // `this` as the context ends each connection together with the page, so no lambda can run on a
  // destroyed one.
  connect(faqView, &QPushButton::clicked, this, [this] { onFaqButtonClick(); });
  connect(functionIntroduction, &QPushButton::clicked, this,
          [this] { onFunctionIntroduceButtonClick(); });
  connect(customService, &QPushButton::clicked, this, [this] { onCustomServiceButtonClick(); });
  connect(deviceIntroduction, &QPushButton::clicked, this,
          [this] { onDeviceIntroduceButtonClick(); });
  connect(feedbackView, &QPushButton::clicked, this, [this] { onFeedbackButtonClick(); });
}

void ZQHelpViewController::jumpWebViewControllerWithTitle(const char *titleKey,
                                                          const std::string &fileName) {
  // The result is dropped: when nothing opens, the tap simply leaves the user on this page.
  zqJumpHelpWebPage(this, titleKey, fileName);
}

void ZQHelpViewController::onFaqButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  jumpWebViewControllerWithTitle(ZQHelpPages::kFaqTopic.titleKey, ZQHelpPages::kFaqTopic.pageName);
}

void ZQHelpViewController::onFunctionIntroduceButtonClick() {
  // The new screen is this method's to free until it is pushed. Without a navigation controller
  // nobody would take it over, so it is deleted.
  if (auto *page = ZQOpen(ZQFunctionIntroduceInput{})) {
    if (navigationController())
      navigationController()->pushViewController(page, true);
    else
      delete page;
  }
}

void ZQHelpViewController::onCustomServiceButtonClick() {
  if (auto *page = ZQOpen(ZQServiceInput{})) {
    if (navigationController())
      navigationController()->pushViewController(page, true);
    else
      delete page;
  }
}

void ZQHelpViewController::onDeviceIntroduceButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // Checked up front because the manual is a remote page: without a network a toast explains why,
  // and no empty web screen opens.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  // Tested before the page is made, so there is nothing to delete when it fails, unlike in the
  // handlers that create their screen first.
  if (!navigationController()) return;
  platform::ui::ViewController *page = ZQOpen(ZQWebPageInput{
      localizedText("设备手册").toStdString(),
      ZQHelpPages::deviceManualAddress(ZQPublicUtil::storage(), ZQPublicUtil::showEnglish()),
      ZQWebPageSource::Remote});
  if (!page) return;
  navigationController()->pushViewController(page, false);
}

void ZQHelpViewController::onFeedbackButtonClick() {
  if (auto *page = ZQOpen(ZQFeedBackInput{})) {
    if (navigationController())
      navigationController()->pushViewController(page, true);
    else
      delete page;
  }
}

void ZQHelpViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  // The views may not be built yet. initViews creates versionImage in the same run as
  // customService, so this one test covers both.
  if (!customService) return;
  ZQVersionCheckUtil *check = ZQVersionCheckUtil::sharedInstance();
  // Asked again on each appearance, so a check that finished meanwhile shows on the next visit.
  // Either kind of new version is enough for the dot.
  versionImage->setVisible(check->hasNewVersion() || check->hasMustUpgradeVersion());
  // Neither entry is offered: the feedback entry moves up into their place.
  customService->hide();
  // A hidden widget takes no room in the column, which is what closes the gap above the feedback
  // row.
  deviceIntroduction->hide();
  feedbackViewTopPriority = 1000;
  viewDidLayoutSubviews();
}

// A notched screen gives 315 in landscape and 328 in portrait. Two particular large sizes give 314
// whichever way they are held, and everything else, an unknown size included, gives 294.
int ZQHelpViewController::scrollContentHeight() const {
  const bool landscape = helpScreenLandscape(this);
  if (helpScreenNotched()) return landscape ? 315 : 328;
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (mode) {
    // Sorted into short side and long side, so one comparison covers both orientations: 2388 by
    // 1668 is looked up as 1668 by 2388.
    const QSize portrait(std::min(mode->width(), mode->height()),
                         std::max(mode->width(), mode->height()));
    if (portrait == QSize(1668, 2388) || portrait == QSize(2048, 2732)) return 314;
  }
  return 294;
}

void ZQHelpViewController::viewDidLayoutSubviews() {
  // Comes first because the bar's height has to be settled before contentTop() is read below.
  helpPlaceBar(this);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!versionImage) return;  // not built yet (initViews makes it last)
  const int top = contentTop();
  scrollView->setGeometry(0, top, width(), height() - top);
  // Capped at the room below the bar, so the minimum alone never forces scrolling. With a height
  // of 667 and a top of 64, 603 is free and 294 stands; with 320 and 44, 276 is free and a wanted
  // 315 becomes 276.
  if (QWidget *content = scrollView->widget())
    content->setMinimumHeight(std::min(scrollContentHeight(), height() - top));
  const int margin = helpArrowMargin(this);
  for (ZQHelpEntryRow *row :
       {faqView, functionIntroduction, customService, deviceIntroduction, feedbackView})
    row->setArrowRightMargin(margin);
  // Keeps the dot left of the arrow. For a row 375 wide and margin 10 it goes to x = 335 and y =
  // (49 - 8) / 2 = 20, ending at 343, clear of an arrow 8 wide that starts at 357.
  versionImage->move(functionIntroduction->width() - margin - 30,
                     (ZQHelpEntryRow::kHeight - versionImage->height()) / 2);
}

// --- function introduction

ZQFunctionIntroduceViewController::ZQFunctionIntroduceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {}

void ZQFunctionIntroduceViewController::initViews() {
  setStyleSheet(
      ZQKitStyle::sheet("ZQFunctionIntroduceViewController { background: $groundLight; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("功能介绍"));
  QVBoxLayout *column = nullptr;
  scrollView = helpScrollArea(this, column);
  for (const ZQHelpTopic &topic : ZQHelpPages::functionTopics()) {
    auto *row = new ZQHelpEntryRow(localizedText(topic.titleKey), nullptr);
    // The name is the operation without its last character, the colon: "onLiveHelpButtonClick:"
    // becomes "onLiveHelpButtonClick". Renaming an operation therefore renames its row too.
    row->setObjectName(QString::fromUtf8(topic.operation).chopped(1));
    column->addWidget(row);
    // `rows` only points at the widgets; the scroll content owns them. The order must stay that of
    // the topics, as initListener pairs the two by index.
    rows.push_back(row);
  }
  column->addStretch(1);
}

void ZQFunctionIntroduceViewController::initListener() {
  ZQBaseViewController::initListener();
  const auto &topics = ZQHelpPages::functionTopics();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Copied into the lambda, which is called long after this loop has ended.
    const std::string operation = topics[i].operation;
    connect(rows[i], &QPushButton::clicked, this,
            [this, operation] { onTopicButtonClick(operation); });
  }
}

void ZQFunctionIntroduceViewController::jumpWebViewControllerWithTitle(
    const char *titleKey, const std::string &fileName) {
  zqJumpHelpWebPage(this, titleKey, fileName);
}

void ZQFunctionIntroduceViewController::onTopicButtonClick(const std::string &operation) {
  const auto topic = ZQHelpPages::topicFor(operation);
  // An operation without a topic does nothing, so a caller may pass an unknown name.
  if (!topic) return;
  // Every topic logs its call but the remote configuration's.
  if (operation != "pushShowLongConfigClick:")
    APP_LOG_INFO("%s [Line %d]", operation.c_str(), __LINE__);
  jumpWebViewControllerWithTitle(topic->titleKey, topic->pageName);
}

void ZQFunctionIntroduceViewController::viewDidLayoutSubviews() {
  helpPlaceBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews has run; `rows` is still empty then as well.
  if (!scrollView) return;  // not loaded yet
  const int top = contentTop();
  scrollView->setGeometry(0, top, width(), height() - top);
  const int margin = helpArrowMargin(this);
  for (ZQHelpEntryRow *row : rows) row->setArrowRightMargin(margin);
}
