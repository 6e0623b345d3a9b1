// The segment playing screen's set-up in the base screen's order, its
// views, the notices it observes for its life and what it does when the
// network changes.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

#include <QLabel>
#include <new>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_talk_manager.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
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

// A plain button whose selected state the code sets (a tap never flips it).
QPushButton *sectionButton(QWidget *parent, const char *name) {
  auto *button = new zq_live_layout::ZQLiveStateButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget *sectionPlainView(QWidget *parent, const char *name) {
  auto *view = new QWidget(parent);
  view->setObjectName(name);
  return view;
}

QLabel *sectionLabel(QWidget *parent, const char *name, int pointSize, bool bold = false) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pointSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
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
      layout_(std::make_unique<ZQSectionLayoutPanel>(*this)),
      records_(new ZQSectionRecordsPanel(this, *this)),
      controls_(new ZQSectionControlsPanel(this, *this)),
      pictures_(new ZQSectionPicturesPanel(this, *this)),
      sound_(new ZQSectionSoundPanel(this, *this)),
      speed_(new ZQSectionSpeedPanel(this, *this)),
      search_(new ZQSectionSearchPanel(this, *this)),
      grid_(new ZQSectionGridPanel(this, *this)),
      fishEye_(new ZQSectionFishEyePanel(this, *this)),
      drive_(new ZQSectionDrivePanel(this, *this)),
      stream_(new ZQSectionStreamPanel(this, *this)),
      zoom_(new ZQSectionZoomPanel(this, *this)),
      fullScreen_(new ZQSectionFullScreenPanel(this, *this)) {
  setObjectName("ZQSectionRecordPlayingViewController");
}

ZQSectionRecordPlayingViewController::~ZQSectionRecordPlayingViewController() {
  // Work queued for the screen and the blocks it handed out find it gone.
  life_.reset();
  records_->leave();
  drive_->leave();
  stream_->leave();
  // The line outlives the drive by a moment: it tells it nothing more.
  if (timeLineView) timeLineView->setDelegate(nullptr);
  if (reachabilityObserver_) platform::Reachability::removeObserver(reachabilityObserver_);
  observers_.clear();
  if (playerTimer) playerTimer->invalidate();
  playerTimer.reset();
  fullScreen_->stopHideViewTimer();
  if (ZQCustomPickerView *picker = search_->datePickerViewIfMade()) picker->setDelegate(nullptr);
  displayData.clear();
  displayData.shrink_to_fit();
  pictures_->snapDisplayData.clear();
  pictures_->snapDisplayData.shrink_to_fit();
  APP_LOG_INFO("dealloc");
}

void ZQSectionRecordPlayingViewController::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = lifeWeak_, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ------------------------------------------------------------- set-up

void ZQSectionRecordPlayingViewController::viewDidLoad() {
  ZQBaseHomeViewController::viewDidLoad();
}

void ZQSectionRecordPlayingViewController::initData() {
  ZQBaseHomeViewController::initData();
  records_->halfScreenWidthOfTime = 7200.0;
  drive_->pauseTime.reset();
  displayData = sectionPictureBuffer();
  pictures_->snapDisplayData = sectionPictureBuffer();
  stream_->isChangingStream = drive_->isDragMargin = isPausePlaying = isStopStream = false;
  zqSetLiveFullScreen(false);
  isCorridorModel = false;
  sound_->isCallPhone = false;
  // The screen starts outside fisheye mode whatever screen it came from;
  // the back button gives the value back.
  recordFishEyeModel = gIsFishEyeModel;
  gIsFishEyeModel = false;
  sound_->liveController = &zqLiveTalkManager();
}

void ZQSectionRecordPlayingViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  const QSize screen = zqkit::screenSize();
  setGeometry(0, 0, screen.width(), screen.height());
  initMainView();
  blackView = sectionPlainView(this, "blackView");
  blackView->setGeometry(rect());
  zq_live_layout::setViewColor(blackView, QColor(0, 0, 0, 128));
  blackView->setProperty("alpha", 0.5);
  blackView->hide();
  blackView->stackUnder(search_->datePickerView());
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    gIsLandScreen = true;
    layout_->setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    gIsLandScreen = false;
    setFrame();
  }
}

// Selected and highlighted pictures come from the theme as the layouts set
// them; a screen already built keeps what it has.
void ZQSectionRecordPlayingViewController::loadTheme() { ZQBaseHomeViewController::loadTheme(); }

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

void ZQSectionRecordPlayingViewController::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  const bool notched = zq_live_layout::profile().isNotched();
  leftBarButton = new ZQBaseNavigationBackButton(headView);
  leftBarButton->setObjectName("leftBarButton");
  leftBarButton->setGeometry(0, notched ? 44 : 20, 44, 44);
  zqRecordSetButtonImage(leftBarButton, ZQControlState::Normal, "return");
  connect(leftBarButton, &QPushButton::clicked, this,
          [this] { controls_->onLeftNavReturnButtonOnClick(leftBarButton); });
  titleLabel = sectionLabel(headView, "titleLabel", 16, true);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setStyleSheet("color: white; background: transparent;");
  const auto channel = recordCellBean ? recordCellBean->channelInfo : nullptr;
  titleLabel->setText(
      QString::fromStdString(channel ? channel->channelDetailInfo()->channelName() : ""));
  fullScreen_->fullScreenButton()->setParent(headView);
  fullScreen_->cancelFullScreenButton()->setParent(headView);
  fishEye_->fishEyeModelButton()->setParent(headView);
  fullScreen_->fullScreenButton()->hide();
  fullScreen_->cancelFullScreenButton()->hide();
  fishEye_->fishEyeModelButton()->hide();

  bgCollectionView = sectionPlainView(this, "bgCollectionView");
  zq_live_layout::setViewColor(bgCollectionView, colorWithHexString("#94989d"));
  bgCollectionView->stackUnder(headView);

  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  collectionView->setStyleSheet("ZQLivePaneGrid { background: #94989d; border: none; }");
  zq_live_layout::setViewColor(collectionView, colorWithHexString("#94989d"));
  zq_live_layout::setViewColor(collectionView->widget(), colorWithHexString("#94989d"));
  collectionView->numberOfItems = [this] { return grid_->numberOfItemsInSection(); };
  collectionView->sizeForItem = [this](int64_t item) {
    return grid_->sizeForItemAtIndexPath(item);
  };
  collectionView->columnsAndRows = [] { return QSize(1, 1); };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    grid_->configureCell(cell, item);
  };
  collectionView->didScroll = [this] { grid_->scrollViewDidScroll(); };
  collectionView->didEndDecelerating = [this] { grid_->scrollViewDidEndDecelerating(); };
  collectionView->setGeometry(0, 0, 0, 0);
  collectionView->stackUnder(headView);

  middleView = sectionPlainView(this, "middleView");
  cameraButton = sectionButton(this, "cameraButton");
  videoButton = sectionButton(this, "videoButton");
  streamButton = sectionButton(this, "streamButton");
  soundButton = sectionButton(this, "soundButton");
  connect(cameraButton, &QPushButton::clicked, this,
          [this] { pictures_->onCameraButtonClick(cameraButton); });
  connect(videoButton, &QPushButton::clicked, this,
          [this] { pictures_->onVideoButtonClick(videoButton); });
  connect(streamButton, &QPushButton::clicked, this,
          [this] { stream_->onStreamButtonClick(streamButton); });
  stream_->setButton(streamButton);
  connect(soundButton, &QPushButton::clicked, this,
          [this] { sound_->onSoundButtonClick(soundButton); });
  sound_->setButton(soundButton);

  timeBgView = sectionPlainView(this, "timeBgView");
  zq_live_layout::setViewColor(timeBgView, Qt::white);
  timeLineView = new ZQTimeLineView(timeBgView);
  timeLineView->setObjectName("timeLineView");
  timeLineView->isSectionPlay = true;
  zoom_->watchPinch(timeLineView);
  middleLineImageView = new QLabel(timeBgView);
  middleLineImageView->setObjectName("middleLineImageView");

  bottomView2 = sectionPlainView(this, "bottomView2");
  liveButton = sectionButton(this, "liveButton");
  pauseButton = sectionButton(this, "pauseButton");
  speedSelectButton = sectionButton(this, "speedSelectButton");
  connect(liveButton, &QPushButton::clicked, this,
          [this] { controls_->onLiveButtonClick(liveButton); });
  connect(pauseButton, &QPushButton::clicked, this, [this] { onPauseButtonClick(pauseButton); });
  connect(speedSelectButton, &QPushButton::clicked, this,
          [this] { speed_->onSpeedSelectButtonClick(speedSelectButton); });
  speed_->setButton(speedSelectButton);
  bottomLine1 = sectionPlainView(this, "bottomLine1");
  bottomLine2 = sectionPlainView(this, "bottomLine2");
  for (QWidget *line : {bottomLine1, bottomLine2})
    zq_live_layout::setViewColor(line, colorWithHexString("#2c2c2c"));

  search_->makeBar(this);

  zoom_->sliderButton()->setParent(this);
  zoom_->sliderButton_->show();
  headView->raise();
}

// ------------------------------------------------------------ lazy views

ZQToastView *ZQSectionRecordPlayingViewController::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(this);
    toastView_->setObjectName("toastView");
    toastView_->setAlpha(0);
  }
  return toastView_;
}

QWidget *ZQSectionRecordPlayingViewController::leftToolView() {
  if (!leftToolView_) leftToolView_ = sectionPlainView(this, "leftToolView");
  return leftToolView_;
}

QWidget *ZQSectionRecordPlayingViewController::rightToolView() {
  if (!rightToolView_) rightToolView_ = sectionPlainView(this, "rightToolView");
  return rightToolView_;
}

// --------------------------------------------------------- network change

void ZQSectionRecordPlayingViewController::reachabilityChanged(int status) {
  const zq_playback::ZQSectionPlayingNetworkLine line =
      zq_playback::zqSectionPlayingNetworkLine(status);
  APP_LOG_INFO("%@", line.message);
  // A network that comes back restarts nothing here: the user's controls
  // or the next appearance do.
  if (line.disablesPane && recordCellBean) {
    recordCellBean->isSectionEnable = false;
    recordCellBean->isSectionPlaying = false;
  }
  updateBarStatus();
}

// ------------------------------------------------------- the layouts' host

ZQSectionLayoutViews ZQSectionRecordPlayingViewController::layoutViews() {
  ZQSectionLayoutViews v;
  v.screen = this;
  v.head = headView;
  v.back = leftBarButton;
  v.title = titleLabel;
  v.blackView = blackView;
  v.paneGround = bgCollectionView;
  v.grid = collectionView;
  v.middle = middleView;
  v.camera = cameraButton;
  v.video = videoButton;
  v.stream = streamButton;
  v.sound = soundButton;
  v.timeBar = timeBgView;
  v.timeLine = timeLineView;
  v.middleLine = middleLineImageView;
  v.bottom = bottomView2;
  v.live = liveButton;
  v.pause = pauseButton;
  v.speed = speedSelectButton;
  v.bottomLine1 = bottomLine1;
  v.bottomLine2 = bottomLine2;
  return v;
}
