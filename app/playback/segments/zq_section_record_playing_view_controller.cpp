// The segment playing screen's set-up in the base screen's order (its
// views are zq_section_views_panel.h's), the notices it observes for its
// life and what it does when the network changes.
#include "app/playback/segments/zq_section_record_playing_view_controller.h"

#include <new>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/playback/segments/zq_section_playing_orientation.h"
#include "app/playback/zq_section_playing_layout.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

// A notice handled at once on the main thread, else queued there while the
// screen lives.
void sectionOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// A zero-filled picture buffer; empty when the memory is not there (the
// render tick and the snapshot then draw and write nothing).
std::vector<uint8_t> sectionPictureBuffer() {
  try {
    return std::vector<uint8_t>(Screen::kDisplayBytes, 0);
  } catch (const std::bad_alloc &) {
    APP_LOG_ERROR("No memory for a picture buffer");
    return {};
  }
}

}  // namespace

ZQSectionRecordPlayingViewController::ZQSectionRecordPlayingViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      hosts_(std::make_unique<ZQSectionPlayingHosts>(*this)),
      views_(std::make_unique<ZQSectionViewsPanel>(*hosts_)),
      layout_(std::make_unique<ZQSectionLayoutPanel>(*hosts_)),
      records_(new ZQSectionRecordsPanel(this, *hosts_)),
      lifeCycle_(new ZQSectionLifeCyclePanel(this, *hosts_)),
      controls_(new ZQSectionControlsPanel(this, *hosts_)),
      pictures_(new ZQSectionPicturesPanel(this, *hosts_)),
      sound_(new ZQSectionSoundPanel(this, *hosts_)),
      speed_(new ZQSectionSpeedPanel(this, *hosts_)),
      search_(new ZQSectionSearchPanel(this, *hosts_)),
      grid_(new ZQSectionGridPanel(this, *hosts_)),
      fishEye_(new ZQSectionFishEyePanel(this, *hosts_)),
      render_(new ZQSectionRenderPanel(this, *hosts_)),
      drive_(new ZQSectionDrivePanel(this, *hosts_)),
      stream_(new ZQSectionStreamPanel(this, *hosts_)),
      zoom_(new ZQSectionZoomPanel(this, *hosts_)),
      fullScreen_(new ZQSectionFullScreenPanel(this, *hosts_)) {
  setObjectName("ZQSectionRecordPlayingViewController");
  // Each panel is handed, once, the other panels it tells and reads.
  zoom_->wire({.drive = drive_,
               .fullScreen = fullScreen_,
               .records = records_,
               .render = render_,
               .speed = speed_,
               .views = views_.get()});
  sound_->wire({.controls = controls_, .views = views_.get(), .zoom = zoom_});
  fishEye_->wire({.controls = controls_,
                  .fullScreen = fullScreen_,
                  .layout = layout_.get(),
                  .views = views_.get()});
  speed_->wire({.controls = controls_,
                .drive = drive_,
                .fullScreen = fullScreen_,
                .pictures = pictures_,
                .sound = sound_,
                .zoom = zoom_});
  search_->wire(
      {.drive = drive_, .fullScreen = fullScreen_, .pictures = pictures_, .views = views_.get()});
  drive_->wire({.controls = controls_,
                .fullScreen = fullScreen_,
                .pictures = pictures_,
                .records = records_,
                .render = render_,
                .search = search_,
                .stream = stream_,
                .views = views_.get()});
  fullScreen_->wire(
      {.layout = layout_.get(), .records = records_, .views = views_.get(), .zoom = zoom_});
  stream_->wire({.controls = controls_,
                 .drive = drive_,
                 .pictures = pictures_,
                 .records = records_,
                 .views = views_.get(),
                 .zoom = zoom_});
  grid_->wire({.controls = controls_,
               .drive = drive_,
               .fishEye = fishEye_,
               .fullScreen = fullScreen_,
               .speed = speed_});
  pictures_->wire(
      {.controls = controls_, .fullScreen = fullScreen_, .views = views_.get(), .zoom = zoom_});
  layout_->wire({.controls = controls_,
                 .fishEye = fishEye_,
                 .fullScreen = fullScreen_,
                 .records = records_,
                 .search = search_,
                 .sound = sound_,
                 .speed = speed_,
                 .views = views_.get(),
                 .zoom = zoom_});
  controls_->wire({.drive = drive_,
                   .fishEye = fishEye_,
                   .fullScreen = fullScreen_,
                   .pictures = pictures_,
                   .sound = sound_,
                   .speed = speed_,
                   .stream = stream_,
                   .zoom = zoom_});
  records_->wire({.controls = controls_,
                  .drive = drive_,
                  .pictures = pictures_,
                  .search = search_,
                  .views = views_.get()});
  views_->wire({.fishEye = fishEye_, .fullScreen = fullScreen_, .search = search_, .zoom = zoom_});
  render_->wire({.controls = controls_, .fishEye = fishEye_, .views = views_.get()});
  lifeCycle_->wire({.controls = controls_,
                    .drive = drive_,
                    .fullScreen = fullScreen_,
                    .layout = layout_.get(),
                    .pictures = pictures_,
                    .render = render_,
                    .sound = sound_,
                    .views = views_.get()});
  screenState.setPaneCount(1);
  // Told in this order, the one the full-screen change called them in:
  // the layout lays the pane out for full screen and gives the buttons
  // their looks, then the bars hide the status bar, start their countdown
  // and put the slider's button up where the layout placed it. The
  // orientation only the layout follows (zq_section_playing_orientation.h).
  stateFollowers_ = {
      screenState.observe([this](zq_live::ZQVideoStateChange c) { layout_->stateChanged(c); }),
      screenState.observe([this](zq_live::ZQVideoStateChange c) { fullScreen_->stateChanged(c); }),
  };
}

ZQSectionRecordPlayingViewController::~ZQSectionRecordPlayingViewController() {
  for (const auto token : stateFollowers_) screenState.unobserve(token);
  // Work queued for the screen and the blocks it handed out find it gone.
  life_.reset();
  records_->leave();
  lifeCycle_->leave();
  drive_->leave();
  stream_->leave();
  // The line outlives the drive by a moment: it tells it nothing more.
  if (views_->timeLineView) views_->timeLineView->setDelegate(nullptr);
  if (reachabilityObserver_) platform::Reachability::removeObserver(reachabilityObserver_);
  observers_.clear();
  render_->stopPlay();
  fullScreen_->stopHideViewTimer();
  if (ZQCustomPickerView *picker = search_->datePickerViewIfMade()) picker->setDelegate(nullptr);
  render_->displayData.clear();
  render_->displayData.shrink_to_fit();
  pictures_->snapDisplayData.clear();
  pictures_->snapDisplayData.shrink_to_fit();
  APP_LOG_INFO("dealloc");
}

// ------------------------------------------------------------- set-up

void ZQSectionRecordPlayingViewController::initData() {
  ZQBaseHomeViewController::initData();
  records_->halfScreenWidthOfTime = 7200.0;
  drive_->pauseTime.reset();
  render_->displayData = sectionPictureBuffer();
  pictures_->snapDisplayData = sectionPictureBuffer();
  stream_->isChangingStream = drive_->isDragMargin = controls_->isPausePlaying =
      controls_->isStopStream = false;
  screenState.setFullScreen(false);
  render_->isCorridorModel = false;
  sound_->isCallPhone = false;
  // The screen starts outside fisheye mode whatever screen it came from;
  // the back button gives the value back.
  controls_->recordFishEyeModel = screenState.fishEye();
  screenState.setFishEye(false);
  sound_->liveController = &zqLiveTalkManager();
}

void ZQSectionRecordPlayingViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  const QSize screen = zqkit::screenSize();
  setGeometry(0, 0, screen.width(), screen.height());
  views_->initMainView();
  wireViews_();
  views_->makeBlackView(search_->datePickerView());
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  // The layout follows the orientation's notice.
  if (platform::ui::ScreenMetrics::isLandscape(orientation))
    zqSectionSetOrientation(screenState, true);
  else if (platform::ui::ScreenMetrics::isPortrait(orientation))
    zqSectionSetOrientation(screenState, false);
}

// The screen's views to the panels they answer to: the bar buttons' taps,
// the buttons the panels keep, the grid's questions and the line's pinch.
void ZQSectionRecordPlayingViewController::wireViews_() {
  ZQSectionViewsPanel &v = *views_;
  const auto tap = [this](QPushButton *button, auto answer) {
    connect(button, &QPushButton::clicked, this, [button, answer] { answer(button); });
  };
  tap(v.leftBarButton, [this](QPushButton *b) { controls_->onLeftNavReturnButtonOnClick(b); });
  tap(v.cameraButton, [this](QPushButton *b) { pictures_->onCameraButtonClick(b); });
  tap(v.videoButton, [this](QPushButton *b) { pictures_->onVideoButtonClick(b); });
  tap(v.streamButton, [this](QPushButton *b) { stream_->onStreamButtonClick(b); });
  tap(v.soundButton, [this](QPushButton *b) { sound_->onSoundButtonClick(b); });
  tap(v.liveButton, [this](QPushButton *b) { controls_->onLiveButtonClick(b); });
  tap(v.pauseButton, [this](QPushButton *b) { controls_->onPauseButtonClick(b); });
  tap(v.speedSelectButton, [this](QPushButton *b) { speed_->onSpeedSelectButtonClick(b); });
  stream_->setButton(v.streamButton);
  sound_->setButton(v.soundButton);
  speed_->setButton(v.speedSelectButton);
  zoom_->watchPinch(v.timeLineView);
  ZQLivePaneGrid *grid = v.collectionView;
  grid->numberOfItems = [this] { return grid_->numberOfItemsInSection(); };
  grid->sizeForItem = [this](int64_t item) { return grid_->sizeForItemAtIndexPath(item); };
  grid->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    grid_->configureCell(cell, item);
  };
  grid->didScroll = [this] { grid_->scrollViewDidScroll(); };
  grid->didEndDecelerating = [this] { grid_->scrollViewDidEndDecelerating(); };
}

void ZQSectionRecordPlayingViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  search_->datePickerView()->setDelegate(search_);
  reachabilityObserver_ = platform::Reachability::addObserver([life = lifeWeak_, this](int status) {
    sectionOnMain(life, [this, status] { reachabilityChanged(status); });
  });
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [life = lifeWeak_, h](const platform::Notification &n) {
          sectionOnMain(life, [h, n] { h(n); });
        }));
  };
  observe(zqnotice::kEventCloseSoundCallBack,
          [this](const platform::Notification &) { sound_->closeSoundApplicationCallPhone(); });
  observe(zqnotice::kEventOpenSoundCallBack,
          [this](const platform::Notification &) { sound_->openSoundApplicationCallPhone(); });
  observe(zqnotice::kEventModifyDevice,
          [this](const platform::Notification &n) { onDeviceStartPlaybackNotification(n); });
}

// --------------------------------------------------------- network change

void ZQSectionRecordPlayingViewController::reachabilityChanged(int status) {
  const zq_playback::ZQSectionPlayingNetworkLine line =
      zq_playback::zqSectionPlayingNetworkLine(status);
  APP_LOG_INFO("%@", line.message);
  // A network that comes back restarts nothing here: the user's controls
  // or the next appearance do.
  if (line.disablesPane && entries_.recordCellBean) {
    entries_.recordCellBean->isSectionEnable = false;
    entries_.recordCellBean->isSectionPlaying = false;
  }
  controls_->updateBarStatus();
}
