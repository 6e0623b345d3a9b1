#include "app/files/screens/zq_video_view_controller.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/files/screens/zq_video_playback_panel.h"
#include "app/files/screens/zq_video_view_hosts.h"
#include "app/files/screens/zq_video_view_pictures.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/foundation/application.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

ZQVideoViewController::ZQVideoViewController(QWidget *parent)
    : ZQBaseViewController(parent),
      hosts_(std::make_unique<ZQVideoViewHosts>(*this)),
      playback(std::make_unique<ZQVideoPlaybackPanel>(*hosts_)),
      playControlView(playback->playControlView),
      pauseButton(playback->pauseButton),
      startTimeLabel(playback->startTimeLabel),
      slider(playback->slider),
      endTimeLabel(playback->endTimeLabel),
      isPlaying(playback->isPlaying) {}

ZQVideoViewController::~ZQVideoViewController() {
  // The sound and the timers go before the pictures' file closes.
  controls.reset();
  playback.reset();
  if (Mp4Model) {
    Mp4Model->play(false);
    Mp4Model->closeFile();
  }
  Mp4Model.reset();
  observers_.clear();
}

QSize ZQVideoViewController::screenSize() const {
  const QWidget *w = window() ? window() : this;
  return w->size();
}

ZQPlayerScreenClass ZQVideoViewController::screenClass() const {
  const auto mode = ScreenMetrics::modePixelSize();
  if (!mode) return ZQPlayerScreenClass::Plain;
  return ZQVideoPlayerRules::screenClass(std::make_pair(mode->width(), mode->height()));
}

void ZQVideoViewController::initData() {
  ZQBaseViewController::initData();
  videoUrl = "file://" + fileBean.path;
  Mp4Model = std::make_unique<ZQMp4Model>();
  Mp4Model->openFile(fileBean.path);
}

void ZQVideoViewController::initViews() {
  ZQBaseViewController::initViews();
  initMainView();
}

void ZQVideoViewController::initMainView() {
  setAutoFillBackground(true);
  setStyleSheet("ZQVideoViewController{background:black;}");
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  picture = std::make_unique<ZQVideoPicturePanel>(*hosts_, this, this);
  // A recording has no bowl: the view that draws stays the same.
  picture->playerView->pictureView()->installEventFilter(this);

  playback->build(this, ZQVideoPlaybackPanel::getVideoLengthWithVideoUrl(videoUrl));
  fileActions = std::make_unique<ZQVideoFileActionsPanel>(*hosts_, this);

  headView = new QWidget(this);
  zqSetRole(headView, "clear");
  headimageView = new QLabel(headView);
  headimageView->setPixmap(zqVideoPicture("遮罩上", QSize(375, 88)));
  headimageView->setScaledContents(true);
  leftBarButton = new ZQBaseNavigationBackButton(headView);
  leftBarButton->setIcon(QIcon(zqVideoPicture("return", QSize(22, 22))));
  leftBarButton->setIconSize(QSize(22, 22));
  QFont bold16;
  bold16.setBold(true);
  bold16.setPixelSize(16);
  QFont bold14 = bold16, bold12 = bold16;
  bold14.setPixelSize(14);
  bold12.setPixelSize(12);
  const auto titles = ZQVideoPlayerRules::titleTexts(fileBean.creationTimestamp);
  dayTitleLabel = zqVideoLabel(headView, bold14, Qt::AlignCenter);
  dayTitleLabel->setText(QString::fromStdString(titles.first));
  timeTitleLabel = zqVideoLabel(headView, bold12, Qt::AlignCenter);
  timeTitleLabel->setText(QString::fromStdString(titles.second));
  titleLabel = zqVideoLabel(headView, bold16, Qt::AlignCenter);
  titleLabel->setText(QString::fromStdString(titles.first + " " + titles.second));
  navView = new QWidget(headView);
  zqSetRole(navView, "clear");
  navShareButton = zqVideoButton(navView, "share_file_normal", "share_file_seleted", 0, 30);
  navExportButton = zqVideoButton(navView, "save_file_normal", "save_file_seleted", 0, 30);
  navDeleteButton = zqVideoButton(navView, "delete_file_normal", "delete_file_selected", 0, 30);

  ZQVideoFileActionsPanel *actions = fileActions.get();
  connect(navShareButton, &QPushButton::clicked, this,
          [actions] { actions->onShareButtonClick(); });
  connect(navExportButton, &QPushButton::clicked, this,
          [actions] { actions->onExportButtonClick(); });
  connect(navDeleteButton, &QPushButton::clicked, this,
          [actions] { actions->onDeleteButtonClick(); });
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });

  controls = std::make_unique<ZQVideoControlsPanel>(*hosts_, playControlView, headView,
                                                    fileActions->bottomView);
  setFrame();
}

void ZQVideoViewController::initListener() {
  ZQBaseViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  QPointer<ZQVideoViewController> self(this);
  auto onMain = [self](void (ZQVideoViewController::*method)()) {
    return [self, method](const platform::Notification &) {
      platform::mainQueue()->async([self, method] {
        if (self) (self->*method)();
      });
    };
  };
  observers_.push_back(center.addObserver(platform::Application::kDidEnterBackgroundNotification,
                                          onMain(&ZQVideoViewController::enterBackground)));
  // The desktop's last notice on the way back, right after it became active.
  observers_.push_back(center.addObserver(platform::Application::kWillEnterForegroundNotification,
                                          onMain(&ZQVideoViewController::enterForeground)));
}

void ZQVideoViewController::loadData() {
  ZQBaseViewController::loadData();
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][loadData]", __func__, __LINE__);
  playback->playVideo("loadData");
}

void ZQVideoViewController::pauseVideo(const char *cause) { playback->pauseVideo(cause); }

void ZQVideoViewController::updateScreenYUVData() {
  if (picture) picture->draw(true);
}

void ZQVideoViewController::place(const ZQVideoPlayerLayout &l) {
  zqVideoSetFrame(headView, l.header);
  zqVideoSetFrame(headimageView, {0, 0, l.header.width, l.header.height});
  zqVideoSetFrame(leftBarButton, l.backButton);
  zqVideoSetFrame(dayTitleLabel, l.dayTitle);
  zqVideoSetFrame(timeTitleLabel, l.timeTitle);
  zqVideoSetFrame(titleLabel, l.title);
  zqVideoSetFrame(navView, l.navHolder);
  QPushButton *nav[3] = {navShareButton, navExportButton, navDeleteButton};
  for (int k = 0; k < 3; ++k) zqVideoSetFrame(nav[k], l.navButtons[k]);
  zqVideoSetFrame(picture->mask, l.mask);
  playback->place(l);
  fileActions->place(l);
  // The image behind the bar moves with the tool bar upright and into the
  // control bar turned.
  QLabel *bottomImageView = fileActions->bottomImageView;
  QWidget *imageParent = l.toolBarShown ? fileActions->bottomView : playControlView;
  if (bottomImageView->parentWidget() != imageParent) {
    bottomImageView->setParent(imageParent);
    bottomImageView->lower();
    bottomImageView->show();
  }
  bottomImageView->setGeometry(imageParent->rect());
  picture->updatePlayerViewFrame();
  picture->mask->lower();
  headView->raise();
}

void ZQVideoViewController::setFrame() {
  isLandScreen = false;
  const QSize s = screenSize();
  place(ZQVideoPlayerRules::portrait(s.width(), s.height(), screenClass()));
  controls->setControlsOpacity(1);
  fileActions->bottomView->show();
  navView->hide();
  titleLabel->hide();
  dayTitleLabel->show();
  timeTitleLabel->show();
}

void ZQVideoViewController::setLandFrame() {
  isLandScreen = true;
  const QSize s = screenSize();
  place(ZQVideoPlayerRules::landscape(s.width(), s.height(), screenClass()));
  fileActions->bottomView->hide();
  navView->setVisible(controls->controlsOpacity() > 0);
  titleLabel->show();
  dayTitleLabel->hide();
  timeTitleLabel->hide();
}

void ZQVideoViewController::mousePressEvent(QMouseEvent *event) {
  if (controls) controls->screenPressed();
  ZQBaseViewController::mousePressEvent(event);
}

void ZQVideoViewController::mouseReleaseEvent(QMouseEvent *event) {
  ZQBaseViewController::mouseReleaseEvent(event);
  if (controls) controls->screenReleased(*event);
}

bool ZQVideoViewController::eventFilter(QObject *watched, QEvent *event) {
  if (picture && controls && watched == picture->playerView->pictureView())
    controls->pictureEvent(*event);
  return ZQBaseViewController::eventFilter(watched, event);
}

void ZQVideoViewController::enterBackground() {
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][enterBackground]", __func__, __LINE__);
  playback->pauseVideo("enterBackground");
}

void ZQVideoViewController::enterForeground() {
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][enterForeground]", __func__, __LINE__);
  playback->playVideo("enterForeground");
}

void ZQVideoViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  platform::Application::shared().setIdleTimerDisabled(true);
  const Orientation o = ScreenMetrics::statusBarOrientation(window());
  if (ScreenMetrics::isLandscape(o))
    setLandFrame();
  else
    setFrame();
  laidOutOrientation_ = o;
  controls->scheduleHideTimer();
  statusBarHidden = !ScreenMetrics::isPortrait(o);
}

void ZQVideoViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  platform::Application::shared().setIdleTimerDisabled(false);
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][viewWillDisappear]", __func__,
               __LINE__);
  playback->pauseVideo("viewWillDisappear");
  controls->cancelHideTimer();
}

void ZQVideoViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  platform::NotificationCenter::defaultCenter().post("refreshView");
}

void ZQVideoViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!isViewLoaded()) return;
  zq_live_orientation::turnByWindowShape(*this, laidOutOrientation_);
  const Orientation o = ScreenMetrics::statusBarOrientation(window());
  if (o != Orientation::Unknown) {
    const QSize s = screenSize();
    const ZQVideoPlayerLayout l =
        ScreenMetrics::isLandscape(o)
            ? ZQVideoPlayerRules::landscape(s.width(), s.height(), screenClass())
            : ZQVideoPlayerRules::portrait(s.width(), s.height(), screenClass());
    zqVideoSetFrame(leftBarButton, l.backButton);
    QPushButton *nav[3] = {navShareButton, navExportButton, navDeleteButton};
    for (int k = 0; k < 3; ++k) zqVideoSetFrame(nav[k], l.navButtons[k]);
  }
  if (picture) picture->updatePlayerViewFrame();
}

void ZQVideoViewController::willRotateToInterfaceOrientation(Orientation to, double) {
  controls->setControlsOpacity(1);
  controls->cancelHideTimer();
  statusBarHidden = ScreenMetrics::isLandscape(to);
}

void ZQVideoViewController::willAnimateRotationToInterfaceOrientation(Orientation to, double) {
  isLandScreen = ScreenMetrics::isLandscape(to);
  if (isLandScreen)
    setLandFrame();
  else
    setFrame();
  laidOutOrientation_ = to;
  controls->scheduleHideTimer();
  fileActions->updateSourceView();
  if (picture) picture->playerView->airResumeZoom();
  updateScreenYUVData();
}

void ZQVideoViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
