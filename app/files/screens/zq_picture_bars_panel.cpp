/*
 * Builds the viewer's bar widgets once, then only moves, fills, shows and hides them. place sets
 * the geometry, and setFrame or setLandFrame then picks the set of bars for the orientation and
 * fits the one shared shade to the bar in use, so they belong after place. In landscape a single
 * queue job, held in hideTimer_, takes the overlay bar down; taps and the pointer hooks meet in
 * showLandBar, which restarts that job. Button clicks go straight to the host, and orientation is
 * asked of the host each time instead of being stored.
 */
#include "app/files/screens/zq_picture_bars_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <ctime>

#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/files/screens/zq_files_manager_layout.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_pointer_bars.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

// Makes a flat icon button from a picture name ending in "_selected". The same name with "_normal"
// gives the disabled look, so "share_selected" shows share_normal while the button is disabled;
// both pictures have to exist under those names.
QPushButton *pictureBarButton(QWidget *parent, const char *objectName, const char *picture) {
  auto *button = new QPushButton(parent);
  button->setObjectName(objectName);
  QIcon icon;
  QString normal(picture);
  normal.replace("_selected", "_normal");
  icon.addPixmap(zqGalleryPicture(picture, QSize(26, 26)), QIcon::Normal);
  icon.addPixmap(zqGalleryPicture(normal, QSize(26, 26)), QIcon::Disabled);
  button->setIcon(icon);
  button->setIconSize(QSize(26, 26));
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  zqSetRole(button, "plainButton");
  return button;
}

}  // namespace

// The widgets become children of the screen or the top bar, so Qt deletes them with their parents.
// The host is kept by reference and must outlive the panel; its landscape() is already called in
// here, so it has to be able to answer by then.
ZQPictureBarsPanel::ZQPictureBarsPanel(Host &host, QWidget *screen, ZQBaseNavigationBar *topBar,
                                       QLabel *dateTitle)
    : baseNavigationItem(topBar), host_(host), dateTitle_(dateTitle) {
  // The time under the top bar's title, the shade over the bar.
  shade = new QLabel(topBar);
  shade->setObjectName("shade");
  // The shade covers the whole bar, so clicks have to pass through it to reach what lies beneath.
  shade->setAttribute(Qt::WA_TransparentForMouseEvents);
  shade->setStyleSheet(
      QString("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
          .arg(ZQKitStyle::cover(40), ZQKitStyle::cover(0)));
  dayTimeLabel = new QLabel(topBar);
  dayTimeLabel->setObjectName("dayTimeLabel");
  dayTimeLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(dayTimeLabel, "onDarkTime");

  bottomView = new QWidget(screen);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(bottomView, "bottomToolBar");
  auto *row = new QHBoxLayout(bottomView);
  row->setContentsMargins(0, 0, 0, 0);
  shareButton = pictureBarButton(bottomView, "shareButton", "share_selected");
  exportButton = pictureBarButton(bottomView, "exportButton", "export_selected");
  deleteButton = pictureBarButton(bottomView, "deleteButton", "delete_selected");
  for (QPushButton *b : {shareButton, exportButton, deleteButton}) row->addWidget(b);

  LandNaviitem = new QWidget(screen);
  LandNaviitem->setObjectName("LandNaviitem");
  LandNaviitem->setAttribute(Qt::WA_StyledBackground);
  // The selector names this one widget, since a bare rule would also give the background to the
  // labels and buttons inside it.
  LandNaviitem->setStyleSheet(
      QString("QWidget#LandNaviitem { background: %1; }").arg(ZQKitStyle::cover(110)));
  auto *landRow = new QHBoxLayout(LandNaviitem);
  landRow->setContentsMargins(0, 0, 0, 0);
  auto *landBack = new QPushButton(QString::fromUtf8("\u2039"), LandNaviitem);
  landBack->setObjectName("landBackButton");
  landBack->setFlat(true);
  landBack->setFixedWidth(44);
  landBack->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; color: $white; font-size: $headlineSize; }"));
  QObject::connect(landBack, &QPushButton::clicked, LandNaviitem, [this] { host_.goBack(); });
  landTitle = new QLabel(LandNaviitem);
  landTitle->setObjectName("landTitle");
  landTitle->setStyleSheet(
      ZQKitStyle::sheet("color: $white; font-size: $bodySize; background: transparent;"));
  navShareButton = pictureBarButton(LandNaviitem, "navShareButton", "share_selected");
  navExportButton = pictureBarButton(LandNaviitem, "navExportButton", "export_selected");
  navDeleteButton = pictureBarButton(LandNaviitem, "navDeleteButton", "delete_selected");
  landRow->addWidget(landBack);
  landRow->addWidget(landTitle, 1);
  for (QPushButton *b : {navShareButton, navExportButton, navDeleteButton}) {
    b->setFixedWidth(48);
    landRow->addWidget(b);
  }
  // The upright and the turned button of a kind do the same.
  for (QPushButton *b : {shareButton, navShareButton})
    QObject::connect(b, &QPushButton::clicked, b, [this] { host_.shareFile(); });
  for (QPushButton *b : {exportButton, navExportButton})
    QObject::connect(b, &QPushButton::clicked, b, [this] { host_.exportFile(); });
  for (QPushButton *b : {deleteButton, navDeleteButton})
    QObject::connect(b, &QPushButton::clicked, b, [this] { host_.deleteFile(); });

  numberOfPicture = new QLabel(screen);
  numberOfPicture->setObjectName("numberOfPicture");
  numberOfPicture->setAlignment(Qt::AlignCenter);
  numberOfPicture->setStyleSheet(
      ZQKitStyle::sheet("color: $listText; font-size: $captionSize; background: transparent;"));
  LandNaviitem->setVisible(host_.landscape());

  ZQPointerBars::Hooks hooks;
  // The hooks call back into this panel, which is why the destructor deletes the pointer object
  // itself.
  hooks.hiding = [this] { return host_.landscape(); };
  // isHidden tells whether the bar itself was hidden; isVisible would also be false whenever the
  // screen is not on show.
  hooks.shown = [this] { return !LandNaviitem->isHidden(); };
  hooks.show = [this] { showLandBar(); };
  hooks.bars = [this] { return std::vector<QWidget *>{LandNaviitem}; };
  pointer_ = new ZQPointerBars(screen, std::move(hooks));
}

ZQPictureBarsPanel::~ZQPictureBarsPanel() {
  // The QPointer is null if the object has already been destroyed, and deleting null does nothing.
  delete pointer_.data();
  stopHideTimer();
}

// On a 375 by 667 screen with a 49 high tool bar, the tool bar starts at y 618 and the count at x
// 151, y 588. The shade is not placed here: it takes its bar's size in setFrame and setLandFrame.
void ZQPictureBarsPanel::place(const ZQPictureViewerLayout &l, QSize size) {
  const int toolBar = l.toolBarHeight;
  bottomView->setGeometry(0, size.height() - toolBar, size.width(), toolBar);
  bottomView->layout()->setContentsMargins(l.leftInset, 0, l.rightInset, 0);
  LandNaviitem->setGeometry(0, 0, size.width(), 64);
  // The top margin of 20 leaves 44 of the bar's 64 for the buttons and title.
  LandNaviitem->layout()->setContentsMargins(l.leftInset, 20, l.rightInset, 0);
  if (baseNavigationItem) {
    // The time sits under the title, inside the bar's 44-point row.
    dayTimeLabel->setGeometry(0, baseNavigationItem->barHeight() - 16, baseNavigationItem->width(),
                              14);
  }
  if (dateTitle_) {
    // The title moves to the top of its label to leave room for the time below.
    dateTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dateTitle_->setContentsMargins(0, 6, 0, 0);
  }
  // The count sits above the tool bar, where the user sees it.
  numberOfPicture->setGeometry(size.width() / 2 - 36, size.height() - toolBar - 30, 72, 12);
}

// index counts from zero, so index 1 of 3 reads "2/3". With a null file the count still changes,
// while the date and time keep their last text.
void ZQPictureBarsPanel::showPicture(const ZQFileRef &file, int32_t index, size_t count) {
  numberOfPicture->setText(QString("%1/%2").arg(index + 1).arg(count));
  if (!file) return;
  // Drops the fraction of a second: 21:07:30.9 is treated as 21:07:30.
  const std::time_t t = static_cast<std::time_t>(std::trunc(file->creationTimestamp));
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124, 3 and 14 give "2024/04/14".
  const QString date =
      QString::asprintf("%d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const QString time = QString::asprintf("%02d:%02d", local.tm_hour, local.tm_min);
  if (dateTitle_) dateTitle_->setText(date);
  dayTimeLabel->setText(time);
  landTitle->setText(QString("%1 %2").arg(date, time));
}

void ZQPictureBarsPanel::setFrame() {
  numberOfPicture->show();
  LandNaviitem->hide();
  if (baseNavigationItem) {
    // Changing a widget's parent hides it, so the shade needs the show() below even if it was
    // visible before.
    shade->setParent(baseNavigationItem);
    shade->setGeometry(baseNavigationItem->rect());
    shade->show();
    baseNavigationItem->show();
    baseNavigationItem->raise();
  }
  bottomView->show();
  bottomView->raise();
  // Raised last, so the count stays above both bars.
  numberOfPicture->raise();
}

void ZQPictureBarsPanel::setLandFrame() {
  numberOfPicture->hide();
  LandNaviitem->show();
  LandNaviitem->raise();
  if (baseNavigationItem) baseNavigationItem->hide();
  bottomView->hide();
  shade->setParent(LandNaviitem);
  shade->setGeometry(LandNaviitem->rect());
  // Puts the shade behind the bar's title and buttons, which it would otherwise paint over.
  shade->lower();
  shade->show();
  // A running timer is left alone, so repeated layout passes cannot keep the bar up: with passes
  // at 0 s and 2 s it still hides at 3 s.
  if (!hideTimer_) startHideTimer();
}

// Cancels the pending job first, so at most one exists and the latest call sets the deadline:
// started at uptime 10 and again at 12, the bar is due to hide at 15, not 13.
void ZQPictureBarsPanel::startHideTimer() {
  stopHideTimer();
  // The job holds only a weak reference, which expires with the panel, so a late run returns
  // before touching any member.
  std::weak_ptr<bool> alive = alive_;
  const double due = platform::Clock::current()->uptime() + kHideSeconds;
  hideTimer_ = platform::mainQueue()->scheduleAt(due, [this, alive] {
    if (alive.expired()) return;
    // Cleared before hiding, since this job is already running and stopHideTimer must not cancel
    // it; 0 means that none is pending.
    hideTimer_ = 0;
    hideTopAndeBottomView();
  });
}

void ZQPictureBarsPanel::stopHideTimer() {
  if (hideTimer_) platform::mainQueue()->cancel(hideTimer_);
  hideTimer_ = 0;
}

// While the pointer holds the bar, the check is put off by another full 3 s, as often as needed.
void ZQPictureBarsPanel::hideTopAndeBottomView() {
  if (pointer_ && pointer_->holdsBars()) {
    startHideTimer();
    return;
  }
  LandNaviitem->hide();
  stopHideTimer();
}

// Unlike setLandFrame, this restarts the 3 s even when the bar is already up, so each tap extends
// its stay.
void ZQPictureBarsPanel::showLandBar() {
  if (LandNaviitem->isHidden()) {
    LandNaviitem->show();
    LandNaviitem->raise();
  }
  startHideTimer();
}

void ZQPictureBarsPanel::singleTapCell() {
  if (!host_.landscape()) {
    // Each bar flips from its own state, so they move together only if they start alike, as
    // setFrame and doubleTapCell leave them.
    if (baseNavigationItem) baseNavigationItem->setVisible(baseNavigationItem->isHidden());
    bottomView->setVisible(bottomView->isHidden());
    return;
  }
  // Turned, the bar comes with the pointer: a tap leaves it up.
  showLandBar();
}

// Shows instead of toggling, so the result is the same whether the bars were up or hidden.
void ZQPictureBarsPanel::doubleTapCell() {
  if (baseNavigationItem) baseNavigationItem->show();
  bottomView->show();
}
