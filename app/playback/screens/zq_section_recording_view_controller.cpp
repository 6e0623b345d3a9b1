/*
 * Puts the segment overview screen together from its panels and carries calls between them. Set-up
 * settles the device, hands the play time to the cut panel, lays the screen out and starts the
 * first cut. The panels then reach each other through the small host methods here, which pass a
 * call on to the range, the tab bar or the close button. Going to the background stops the pane's
 * playback, and coming back starts it again, both as jobs off the main queue.
 */
#include "app/playback/screens/zq_section_recording_view_controller.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_section_time_select_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using Overview = ZQSectionRecordingViewController;

// strip_ is built from *cut_, so cut_ must stay declared before strip_ in the class: members are
// initialised in declaration order, whatever the order of this list.
Overview::ZQSectionRecordingViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      cut_(new ZQSectionOverviewCutPanel(this, *this)),
      strip_(new ZQSectionStripPanel(this, *cut_)),
      count_(new ZQSectionCountPanel(this, *this)),
      range_(new ZQSectionRangePanel(this, *this)),
      tabBar_(new ZQSectionTabBarPanel(this, *this)),
      grid_(new ZQSectionOverviewGridPanel(this, *this)),
      levels_(new ZQSectionOverviewLevelsPanel(this, *this)),
      layout_(std::make_unique<ZQSectionOverviewLayoutPanel>(*this)) {
  setObjectName("ZQSectionRecordingViewController");
}

Overview::~ZQSectionRecordingViewController() {
  APP_LOG_INFO("dealloc");
  shownObservers_.clear();
  // The pass and the searches hold the pane, never the screen: stopped here
  // they touch nothing of it afterwards.
  cut_->stopPassAndSearches();
}

// The work runs later even when the caller is already on the main queue. The life token is tested
// when the block runs, so work queued for a screen that has since gone is dropped.
void Overview::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = lifeWeak_, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ------------------------------------------------------------- set-up

void Overview::initData() {
  ZQBaseHomeViewController::initData();
  const Pane pane = recordCellBean_;
  // A device handed in beforehand wins. The lookup needs the pane's channel, and without one the
  // bean stays null.
  if (!deviceInfoBean_ && pane && pane->channelInfo)
    deviceInfoBean_ =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  cut_->setUp(playbackTime_);
}

void Overview::initViews() {
  ZQBaseHomeViewController::initViews();
  initMainView();
  layout_->layoutFor(platform::ui::ScreenMetrics::statusBarOrientation(window()));
}

void Overview::loadData() {
  ZQBaseHomeViewController::loadData();
  cut_->sectionFirstShow();
  count_->screenButton_4->setEnabled(true);
  count_->screenButton_4->setChecked(true);
  count_->screenButton_9->setEnabled(false);
}

// -------------------------------------------------------- the cut's host

void Overview::showCutTime(int64_t row) { range_->showTime(row); }

void Overview::rangeStartedOver() { rightBarButton->hide(); }

QPushButton *Overview::overviewCloseButton() const { return rightBarButton; }

// While the strip is being adjusted the bottom bar stays up only outside landscape. Afterwards it
// is shown again and its hide timer starts afresh.
void Overview::stripAdjustmentShown(bool shown) {
  if (shown) {
    tabBar_->bottomTabBar->setVisible(!layout_->isLandScreen);
    return;
  }
  tabBar_->showAction();
  tabBar_->startHideBottomTabBarTimer();
}

// ------------------------------------------------ background, foreground

void Overview::enterBackgroundForRecordSection(const platform::Notification &) {
  const Pane pane = recordCellBean_;
  const Model model = recordModel_;
  if (!pane || !model) return;
  // The job holds the model and the pane by shared pointer and not the screen, so it may finish
  // after the screen has gone.
  platform::DispatchQueue::global()->async([model, pane] {
    if (const auto player = model->player()) player->stopPlayback(pane);
  });
}

void Overview::enterForegroundForRecordSection(const platform::Notification &) {
  const Pane pane = recordCellBean_;
  const Model model = recordModel_;
  if (!pane || !model) return;
  // Read before the hop, since segments() belongs to the screen and the job does not capture it.
  const tagVEXTALTime at = zq_playback::zqSectionLevelRange(segments()).end;
  platform::DispatchQueue::global()->async([model, pane, at] {
    const Device device = pane->channelInfo
                              ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                    pane->channelInfo->deviceId())
                              : nullptr;
    if (const auto player = model->player())
      player->startPlayBackWithRecordCellBean(pane, at, device);
  });
}
