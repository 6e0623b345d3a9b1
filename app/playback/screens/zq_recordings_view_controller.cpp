// The recordings screen's spine: its state, set-up in the base screen's
// order, the entries other screens open it with, the notices it observes,
// and what it does when it appears, leaves, goes to the background and
// comes back.
#include "app/playback/screens/zq_recordings_view_controller.h"

#include <QMouseEvent>
#include <cstring>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

float gPinchStartHalfHourWidth = 0;

namespace {

ZQRecordingsViewController::ModelFactory &recordingsModelFactory() {
  static ZQRecordingsViewController::ModelFactory factory;
  return factory;
}

}  // namespace

ZQRecordingsViewController::ZQRecordingsViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQRecordingsViewController");
}

ZQRecordingsViewController::~ZQRecordingsViewController() {
  // Work queued for the screen and the blocks it handed out find it gone.
  life_.reset();
  shownObservers_.clear();
  observers_.clear();
  for (auto *timer : {&timeLineTimer, &playerTimer, &proofreadTimer, &hideViewTimer, &dragTimer}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  // The tool-bar set this screen made answers nobody once it is gone.
  if (gRecordButton && gRecordButton->delegate == this) gRecordButton.reset();
  APP_LOG_INFO("dealloc");
}

void ZQRecordingsViewController::setModelFactoryForTesting(ModelFactory factory) {
  recordingsModelFactory() = std::move(factory);
}

void ZQRecordingsViewController::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ------------------------------------------------------------- creation

void ZQRecordingsViewController::viewDidLoad() { ZQBaseHomeViewController::viewDidLoad(); }

void ZQRecordingsViewController::initData() {
  ZQBaseHomeViewController::initData();
  gRecordButton = std::make_shared<ZQrecordButton>();
  gRecordButton->delegate = this;
  halfScreenWidthOfTime = 7200;
  // The store keeps the two picture buffers for the life of the app.
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (store._snapPlayData.size() != ZQAppStorage::kSnapBufferBytes) store.allocateSnapBuffers();
  displayData = store._snapPlayData.data();
  snapDisplayData = store._snapDisplayData.data();
  std::memset(displayData, 0, ZQAppStorage::kSnapBufferBytes);
  std::memset(snapDisplayData, 0, ZQAppStorage::kSnapBufferBytes);
  recordScreenNumberState = oldRecordNumberState = 4;
  currentCellIndex = 0;
  if (recordingsModelFactory()) playbackModel = recordingsModelFactory()();
  isChangingStream = isEnterSectionVC = false;
  zqSetLiveFullScreen(false);
  soundRecordCell = nullptr;
  gIsFishEyeModel = false;
}

void ZQRecordingsViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  initMainView();
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    gIsLandScreen = true;
    setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    gIsLandScreen = false;
    setFrame();
  }
}

void ZQRecordingsViewController::initListener() { ZQBaseHomeViewController::initListener(); }

void ZQRecordingsViewController::loadData() { ZQBaseHomeViewController::loadData(); }

// ------------------------------------------------------------ appearance

void ZQRecordingsViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  isViewDisappear = false;
  isEnterSectionVC = false;
}

void ZQRecordingsViewController::viewDidAppear(bool animated) {
  ZQBaseHomeViewController::viewDidAppear(animated);
  isLeaveViewController = false;
}

void ZQRecordingsViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  zqSetLiveFullScreen(false);
  isViewDisappear = true;
}

void ZQRecordingsViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  isLeaveViewController = true;
}

// --------------------------------------------------------------- notices

void ZQRecordingsViewController::startPlaybackList(const platform::Notification &) {}
void ZQRecordingsViewController::onSDKDeviceLoginNotification(const platform::Notification &) {}
void ZQRecordingsViewController::onNetworkStatusChangedNotification(
    const platform::Notification &) {}
void ZQRecordingsViewController::clearNowCellList() {}
void ZQRecordingsViewController::enterForegroundForRecord(const platform::Notification &) {}
void ZQRecordingsViewController::enterBackgroundForRecord(const platform::Notification &) {}
void ZQRecordingsViewController::jumpToFileManager() {}
