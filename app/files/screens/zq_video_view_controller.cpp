#include "app/files/screens/zq_video_view_controller.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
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
#include "platform/foundation/timer.h"
#include "platform/media/media_asset.h"
#include "platform/media/media_player.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

namespace {

constexpr double kVideoPictureTick = 1.0 / 30;

}  // namespace

ZQVideoViewController::ZQVideoViewController(QWidget *parent)
    : ZQBaseViewController(parent), hosts_(std::make_unique<ZQVideoViewHosts>(*this)) {}

ZQVideoViewController::~ZQVideoViewController() {
  for (auto *t : {&sliderTimer, &palyerTimer})
    if (*t) (*t)->invalidate();
  if (audioPlayer) audioPlayer->pause();
  audioPlayer.reset();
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

double ZQVideoViewController::getVideoLengthWithVideoUrl(const std::string &url) {
  return ZQVideoPlayerRules::lengthOfDuration(platform::media::mediaFileDuration(url));
}

void ZQVideoViewController::initData() {
  ZQBaseViewController::initData();
  videoUrl = "file://" + fileBean.path;
  Mp4Model = std::make_unique<ZQMp4Model>();
  Mp4Model->openFile(fileBean.path);
}

void ZQVideoViewController::initViews() {
  ZQBaseViewController::initViews();
  length_ = getVideoLengthWithVideoUrl(videoUrl);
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

  playControlView = new QWidget(this);
  fileActions = std::make_unique<ZQVideoFileActionsPanel>(*hosts_, this);

  pauseButton = new QPushButton(playControlView);
  pauseButton->setCheckable(true);
  pauseButton->setFlat(true);
  QIcon pauseIcon(zqVideoPicture("picture_play_normal", QSize(27, 27)));
  pauseIcon.addPixmap(zqVideoPicture("picture_pause_normal", QSize(27, 27)), QIcon::Normal,
                      QIcon::On);
  pauseButton->setIcon(pauseIcon);
  pauseButton->setIconSize(QSize(27, 27));
  zqSetRole(pauseButton, "plainButton");
  // Sizes are points, one pixel each on the desktop.
  QFont timeFont("ArialMT");
  timeFont.setPixelSize(12);
  startTimeLabel = zqVideoLabel(playControlView, timeFont, Qt::AlignLeft | Qt::AlignVCenter);
  startTimeLabel->setText("00:00:00");
  slider = new QSlider(Qt::Horizontal, playControlView);
  slider->setRange(0, static_cast<int>(length_));
  slider->setValue(0);
  slider->setStyleSheet(ZQKitStyle::sheet(
      "QSlider{background:transparent;}"
      "QSlider::groove:horizontal{height:3px;background:#80FFFFFF;}"
      "QSlider::sub-page:horizontal{background:$white;}"
      "QSlider::handle:horizontal{width:14px;margin:-6px 0;border-radius:7px;background:white;}"));
  endTimeLabel = zqVideoLabel(playControlView, timeFont, Qt::AlignRight | Qt::AlignVCenter);
  endTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(length_)));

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

  connect(pauseButton, &QPushButton::clicked, this, [this] { onPauseButtonClick(); });
  connect(slider, &QSlider::valueChanged, this, [this](int v) {
    if (slider->isSliderDown()) onSliderValueChange(v);
  });
  connect(slider, &QSlider::sliderReleased, this, [this] { onSliderTouchUpInside(); });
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
  playVideo("loadData");
}

void ZQVideoViewController::ensureAudioPlayer() {
  if (audioPlayer) return;
  // Only the sound: no picture sink, the port draws the pictures.
  audioPlayer = std::make_unique<platform::media::MediaPlayer>(
      platform::media::MediaPlayerItem::withFile(videoUrl));
  QPointer<ZQVideoViewController> self(this);
  audioPlayer->currentItem()->setObserver([self](platform::media::ItemEvent event) {
    if (self && event == platform::media::ItemEvent::DidPlayToEnd) self->videoDidPlayToEnd();
  });
}

void ZQVideoViewController::playVideo(const char *cause) {
  (void)cause;
  isPlaying = true;
  ensureAudioPlayer();
  audioPlayer->play();
  if (Mp4Model) Mp4Model->play(true);
  refreshPlayButton();
  startPlay();
}

void ZQVideoViewController::startPlay() {
  QPointer<ZQVideoViewController> self(this);
  if (sliderTimer) sliderTimer->invalidate();
  if (palyerTimer) palyerTimer->invalidate();
  sliderTimer = platform::Timer::scheduled(1.0, true, [self](platform::Timer &) {
    if (self) self->updateSlider();
  });
  palyerTimer = platform::Timer::scheduled(kVideoPictureTick, true, [self](platform::Timer &) {
    if (self) self->updatePlayer();
  });
  controls->scheduleHideTimer();
}

void ZQVideoViewController::pauseVideo(const char *cause) {
  (void)cause;
  if (audioPlayer) audioPlayer->pause();
  if (Mp4Model) Mp4Model->play(false);
  isPlaying = false;
  refreshPlayButton();
  for (auto *t : {&sliderTimer, &palyerTimer}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
}

void ZQVideoViewController::refreshPlayButton() {
  if (pauseButton) pauseButton->setChecked(isPlaying);
}

void ZQVideoViewController::updateSlider() {
  if (!slider) return;
  const QSignalBlocker quiet(slider);
  slider->setValue(slider->value() + 1);
  startTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(slider->value())));
}

void ZQVideoViewController::updatePlayer() {
  if (!isPlaying || !picture) return;
  picture->draw(false);
}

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
  zqVideoSetFrame(playControlView, l.controlBar);
  zqVideoSetFrame(pauseButton, l.pauseButton);
  zqVideoSetFrame(startTimeLabel, l.startTime);
  zqVideoSetFrame(slider, l.slider);
  zqVideoSetFrame(endTimeLabel, l.endTime);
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

void ZQVideoViewController::onPauseButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // The pressed look tells what the next press does.
  QIcon icon = pauseButton->icon();
  icon.addPixmap(isPlaying ? zqVideoHighlightedPicture("picture_play_selected",
                                                       "picture_play_normal", QSize(27, 27))
                           : zqVideoPicture("picture_pause_normal", QSize(27, 27)),
                 QIcon::Active, QIcon::Off);
  pauseButton->setIcon(icon);
  if (isPlaying) {
    APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][onPauseButtonClick]", __func__,
                 __LINE__);
    pauseVideo("onPauseButtonClick");
  } else {
    APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][onPauseButtonClick]", __func__,
                 __LINE__);
    playVideo("onPauseButtonClick");
  }
}

void ZQVideoViewController::onSliderValueChange(int value) {
  controls->cancelHideTimer();
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][onSliderValueChange]", __func__,
               __LINE__);
  pauseVideo("onSliderValueChange");
  startTimeLabel->setText(QString::fromStdString(ZQVideoPlayerRules::timeText(value)));
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][onSliderValueChange]", __func__,
               __LINE__);
  playVideo("onSliderValueChange");
}

void ZQVideoViewController::onSliderTouchUpInside() {
  const int second = slider->value();
  if (Mp4Model) Mp4Model->setPlayTime(second);
  ensureAudioPlayer();
  audioPlayer->seekToTime(second);
  playVideo("onSliderTouchUpInside");
}

void ZQVideoViewController::videoDidPlayToEnd() {
  if (sliderTimer) sliderTimer->invalidate();
  sliderTimer.reset();
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(0);
  }
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][didFinish]", __func__, __LINE__);
  pauseVideo("didFinish");
  if (Mp4Model) Mp4Model->setPlayTime(0);
  startTimeLabel->setText("00:00:00");
  if (palyerTimer) palyerTimer->invalidate();
  palyerTimer.reset();
  // A fresh player next time starts from the beginning. The item's own
  // notice is being delivered: let it finish first.
  std::shared_ptr<platform::media::MediaPlayer> gone(audioPlayer.release());
  platform::mainQueue()->async([gone] {});
}

void ZQVideoViewController::enterBackground() {
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][enterBackground]", __func__, __LINE__);
  pauseVideo("enterBackground");
}

void ZQVideoViewController::enterForeground() {
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][play][enterForeground]", __func__, __LINE__);
  playVideo("enterForeground");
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
  pauseVideo("viewWillDisappear");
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
