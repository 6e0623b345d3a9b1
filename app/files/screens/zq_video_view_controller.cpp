/*
 * Plays one recording full screen: it opens the file, builds the panels around it, lays them out
 * upright or turned, and ties play to the screen's and the app's comings and goings. initData()
 * has to run before initViews(), which measures the length from the URL, and initViews() before
 * loadData(), which plays through the control bar built there. setFrame() and setLandFrame() pick
 * the layout rule and place() applies it, while a plain layout pass moves only the header's
 * buttons and the picture.
 */
#include "app/files/screens/zq_video_view_controller.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_header_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/files/screens/zq_video_playback_panel.h"
#include "app/files/screens/zq_video_view_hosts.h"
#include "app/files/screens/zq_video_view_pictures.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/foundation/application.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// The named controls are references to the playback panel's own pointers, not copies. They are
// still null here and show the real widgets once build() has filled them in. This relies on
// playback being declared before them, and on the panel never being replaced while the screen
// lives.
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
  // From here on the control references and isPlaying refer to a destroyed panel, so nothing below
  // may read them.
  playback.reset();
  // Null when the screen goes without initData() ever having run.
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

// Without a known mode size the layout rules get the Plain class.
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

  // Fills in playControlView, which the controls panel is handed below, so it must come first. An
  // unreadable file has length 0 and still gets its bar.
  playback->build(this, ZQVideoPlaybackPanel::getVideoLengthWithVideoUrl(videoUrl));
  fileActions = std::make_unique<ZQVideoFileActionsPanel>(*hosts_, this);

  header = std::make_unique<ZQVideoHeaderPanel>(*hosts_, this, fileBean.creationTimestamp);

  // Made last of the panels because it takes the widgets of three others. Until it exists
  // eventFilter() passes the picture's events by.
  controls = std::make_unique<ZQVideoControlsPanel>(*hosts_, this, playControlView,
                                                    header->headView, fileActions->bottomView);
  // place() uses the header, picture, playback and file actions without null checks, so the first
  // layout waits for all of them.
  setFrame();
}

void ZQVideoViewController::initListener() {
  ZQBaseViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  // The notice only queues the call, and the screen may be deleted before the queue gets to it.
  // Dropping the observers does not take back a call already queued; the weak pointer turns it
  // into nothing.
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
  // There is no picture panel until the views are made, so an earlier call draws nothing.
  if (picture) picture->draw(true);
}

void ZQVideoViewController::place(const ZQVideoPlayerLayout &l) {
  header->place(l);
  zqVideoSetFrame(picture->mask, l.mask);
  playback->place(l);
  fileActions->place(l);
  // The image behind the bar moves with the tool bar upright and into the
  // control bar turned.
  QLabel *bottomImageView = fileActions->bottomImageView;
  QWidget *imageParent = l.toolBarShown ? fileActions->bottomView : playControlView;
  // Moved only when the parent really changes, so repeated layouts in the same orientation leave
  // it alone. Qt hides a widget given a new parent, hence the show(), and lower() puts it behind
  // the bar's own buttons.
  if (bottomImageView->parentWidget() != imageParent) {
    bottomImageView->setParent(imageParent);
    bottomImageView->lower();
    bottomImageView->show();
  }
  // Read after both bars have been placed above, so the image gets the bar's new size and not the
  // one from before the turn.
  bottomImageView->setGeometry(imageParent->rect());
  picture->updatePlayerViewFrame();
  picture->mask->lower();
  header->headView->raise();
}

void ZQVideoViewController::setFrame() {
  isLandScreen = false;
  const QSize s = screenSize();
  place(ZQVideoPlayerRules::portrait(s.width(), s.height(), screenClass()));
  // Upright always brings the controls back in full, even if they had faded.
  controls->setControlsOpacity(1);
  fileActions->bottomView->show();
  header->showUpright();
}

void ZQVideoViewController::setLandFrame() {
  isLandScreen = true;
  const QSize s = screenSize();
  place(ZQVideoPlayerRules::landscape(s.width(), s.height(), screenClass()));
  fileActions->bottomView->hide();
  // Turned, the opacity is left as it is and the header follows it: controls faded to 0 give
  // false, anything above gives true. During a turn willRotateToInterfaceOrientation() has already
  // set it to 1.
  header->showTurned(controls->controlsOpacity() > 0);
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
  // The controls only look on here; the base class's answer decides whether the picture view still
  // gets the event. The panel checks come first because playerView is reached through picture.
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
  // Remembered for viewDidLayoutSubviews(), which hands it to the check of the window's shape.
  laidOutOrientation_ = o;
  controls->scheduleHideTimer();
  statusBarHidden = !ScreenMetrics::isPortrait(o);
}

void ZQVideoViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  platform::Application::shared().setIdleTimerDisabled(false);
  APP_LOG_INFO("%s [Line %d]\n\t[audio][videoNoplay][pause][viewWillDisappear]", __func__,
               __LINE__);
  // Nothing in viewWillAppear() starts play again, so a screen uncovered later stays paused until
  // the button or the app's return plays it.
  playback->pauseVideo("viewWillDisappear");
  controls->cancelHideTimer();
}

void ZQVideoViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  // Posted on each disappearing, whether or not the recording was changed.
  platform::NotificationCenter::defaultCenter().post("refreshView");
}

void ZQVideoViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!isViewLoaded()) return;
  zq_live_orientation::turnByWindowShape(*this, laidOutOrientation_);
  // Read after the call above, which may have turned the screen. With an unknown orientation the
  // buttons keep their places, but the picture is still fitted below.
  const Orientation o = ScreenMetrics::statusBarOrientation(window());
  if (header && o != Orientation::Unknown) {
    const QSize s = screenSize();
    const ZQVideoPlayerLayout l =
        ScreenMetrics::isLandscape(o)
            ? ZQVideoPlayerRules::landscape(s.width(), s.height(), screenClass())
            : ZQVideoPlayerRules::portrait(s.width(), s.height(), screenClass());
    header->placeButtons(l);
  }
  if (picture) picture->updatePlayerViewFrame();
}

void ZQVideoViewController::willRotateToInterfaceOrientation(Orientation to, double) {
  // Shown in full and with the hide cancelled, the controls can't fade halfway through the turn;
  // willAnimateRotationToInterfaceOrientation() arms the hide again.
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
  // While paused no picture tick comes, so the turned view is drawn once by hand.
  updateScreenYUVData();
}

void ZQVideoViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
