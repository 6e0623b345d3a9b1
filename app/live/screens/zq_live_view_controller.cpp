// The live screen's spine: its shared state, creation in the base screen's
// order, the entries other screens open it with, the notices it observes,
// and what it does when it appears, leaves, goes to the background and
// comes back.
#include "app/live/screens/zq_live_view_controller.h"

#include <QMouseEvent>
#include <algorithm>
#include <cstring>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_model.h"

ZQLiveViewController::ZQLiveViewController(QWidget *parent) : ZQBaseHomeViewController(parent) {
  setObjectName("ZQLiveViewController");
}

ZQLiveViewController::~ZQLiveViewController() {
  for (auto *timer : {&playTimer, &frameDataTimer, &rateTimer, &hideBottomTabBarTimer})
    if (*timer) (*timer)->invalidate();
}

void ZQLiveViewController::initData() {
  ZQBaseHomeViewController::initData();
  const QSize screen = zqkit::screenSize();
  const double ratio = static_cast<double>(std::max(screen.width(), screen.height())) /
                       std::max(1, std::min(screen.width(), screen.height()));
  screenNumbersState = oldNumberState = ratio > 1.7 ? 6 : 4;
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (store._snapPlayData.size() != ZQAppStorage::kSnapBufferBytes) store.allocateSnapBuffers();
  displayData = store._snapPlayData.data();
  snapPlayData = store._snapDisplayData.data();
  std::memset(displayData, 0, ZQAppStorage::kSnapBufferBytes);
  std::memset(snapPlayData, 0, ZQAppStorage::kSnapBufferBytes);
  createLiveModel();
}

void ZQLiveViewController::createLiveModel() {
  if (liveModel) return;
  liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(screenNumbersState));
}

void ZQLiveViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  initMainView();
  setFrame();
}

void ZQLiveViewController::initListener() { ZQBaseHomeViewController::initListener(); }

void ZQLiveViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  if (!initialList.empty()) {
    liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(screenNumbersState));
    liveModel->addLiveCellListWithChannelInfoList(initialList, false);
  }
  createLiveModel();
  reloadAllView();
}

void ZQLiveViewController::addChannelInfoList(const Channels &) {}
void ZQLiveViewController::addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &) {}
void ZQLiveViewController::bindChannelInfo(const Channel &, int32_t) {}

void ZQLiveViewController::reloadAllView() {
  setCollectionViewFrameWithIsPortrait(!gIsLandScreen.load());
  if (collectionView) collectionView->reloadData();
  refreshPageNumLabelWithScreenNumberState(screenNumbersState);
}

void ZQLiveViewController::clearNowCellList() {}
void ZQLiveViewController::enterForegroundSubMethod() {}

void ZQLiveViewController::onSDKDeviceLoginNotification(const platform::Notification &) {}
void ZQLiveViewController::onNetworkStatusChangedNotification(const platform::Notification &) {}
void ZQLiveViewController::cdnDemoChangeNetRestartLive() {}
void ZQLiveViewController::closeVoiceIntercomHandle(const platform::Notification &) {}
void ZQLiveViewController::h5FinishLoad(const platform::Notification &) {}
void ZQLiveViewController::enterBackgroundNotification() {}
void ZQLiveViewController::enterForegroundNotification() {}
void ZQLiveViewController::beginBackgroundTaskNotification() {}
void ZQLiveViewController::popUpJQCloudNotice() {}
void ZQLiveViewController::popUpVersionUpgrade() {}
void ZQLiveViewController::presentUpgradeView() {}
void ZQLiveViewController::loadAlertViewForLaunch() {}

void ZQLiveViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
}

void ZQLiveViewController::viewDidAppear(bool animated) {
  ZQBaseHomeViewController::viewDidAppear(animated);
  playCurrentPage();
}

void ZQLiveViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  stopCurrentPage();
}

void ZQLiveViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
}
