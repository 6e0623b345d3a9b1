/*
 * Builds the segment overview out of its panels, connects them, and leaves most of the work to
 * them. Set-up goes in three steps: initData completes the entries and gives the cut panel the
 * playback time, initViews makes the views and lays them out, and loadData has the cut shown for
 * the first time. The entries must therefore be filled in before initData runs. Background and
 * foreground notices stop and restart the pane's stream on a global queue, with jobs that hold the
 * model and the pane but not the screen.
 */
#include "app/playback/segments/zq_section_recording_view_controller.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_time_select_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using Overview = ZQSectionRecordingViewController;

// Members are built in the order the header declares them, so hosts_ exists before the panels that
// take it and cut_ before strip_. The panels held by plain pointers are Qt children, deleted by
// their parent; hosts_ and layout_ are owned by unique_ptr.
Overview::ZQSectionRecordingViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent),
      hosts_(std::make_unique<ZQSectionOverviewHosts>(*this)),
      cut_(new ZQSectionOverviewCutPanel(this, *hosts_)),
      strip_(new ZQSectionStripPanel(this, *cut_)),
      count_(new ZQSectionCountPanel(this)),
      range_(new ZQSectionRangePanel(this, *hosts_)),
      tabBar_(new ZQSectionTabBarPanel(this, *hosts_)),
      grid_(new ZQSectionOverviewGridPanel(this, *hosts_)),
      levels_(new ZQSectionOverviewLevelsPanel(this, *hosts_)),
      layout_(std::make_unique<ZQSectionOverviewLayoutPanel>(*hosts_)) {
  setObjectName("ZQSectionRecordingViewController");
  // Each panel is handed, once, the other panels' interfaces it tells and
  // reads; nothing of them runs before this.
  cut_->wire({.layout = layout_.get(), .levels = levels_, .range = range_, .strip = strip_});
  count_->wire({.cut = cut_, .levels = levels_});
  range_->wire({.cut = cut_, .layout = layout_.get()});
  tabBar_->wire({.count = count_,
                 .layout = layout_.get(),
                 .levels = levels_,
                 .range = range_,
                 .strip = strip_});
  grid_->wire({.cut = cut_});
  levels_->wire(
      {.count = count_, .cut = cut_, .range = range_, .strip = strip_, .tabBar = tabBar_});
  layout_->wire({.count = count_, .range = range_, .strip = strip_, .tabBar = tabBar_});
}

Overview::~ZQSectionRecordingViewController() {
  APP_LOG_INFO("dealloc");
  shownObservers_.clear();
  // The pass and the searches hold the pane, never the screen: stopped here
  // they touch nothing of it afterwards.
  cut_->stopPassAndSearches();
}

// The queued job holds only a weak reference to life_, which dies with the screen; once it is gone
// the lock fails and the work is dropped.
void Overview::onMainQueue_(std::function<void()> work) {
  platform::mainQueue()->async([life = lifeWeak_, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ------------------------------------------------------------- set-up

void Overview::initData() {
  ZQBaseHomeViewController::initData();
  const Pane pane = entries_.recordCellBean;
  // A device handed over is kept. Without a pane or its channel info there is no id to look up,
  // and the device stays null.
  if (!entries_.deviceInfoBean && pane && pane->channelInfo)
    entries_.deviceInfoBean =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  // The panes are laid out for four until a level says otherwise.
  screenState.setPaneCount(4);
  cut_->setUp(entries_.playbackTime);
}

void Overview::initViews() {
  ZQBaseHomeViewController::initViews();
  initMainView();
  // Comes after initMainView, as the layout places the views made there.
  layout_->layoutFor(platform::ui::ScreenMetrics::statusBarOrientation(window()));
}

void Overview::loadData() {
  ZQBaseHomeViewController::loadData();
  cut_->sectionFirstShow();
  count_->screenButton_4->setEnabled(true);
  // Matches the four panes set in initData.
  count_->screenButton_4->setChecked(true);
  count_->screenButton_9->setEnabled(false);
}

// ------------------------------------------------ background, foreground

void Overview::enterBackgroundForRecordSection(const platform::Notification &) {
  const Pane pane = entries_.recordCellBean;
  const Model model = entries_.recordModel;
  if (!pane || !model) return;
  // The captured shared pointers keep model and pane alive until the job has run, even if the
  // screen closes first. The player is fetched inside the job and may be null.
  platform::DispatchQueue::global()->async([model, pane] {
    if (const auto player = model->player()) player->stopPlayback(pane);
  });
}

void Overview::enterForegroundForRecordSection(const platform::Notification &) {
  const Pane pane = entries_.recordCellBean;
  const Model model = entries_.recordModel;
  if (!pane || !model) return;
  // Read before the job is queued, because the cut panel belongs to the main thread. The stream
  // restarts at the end of the range the current segments cover.
  const tagVEXTALTime at = zq_playback::zqSectionLevelRange(cut_->segments()).end;
  platform::DispatchQueue::global()->async([model, pane, at] {
    const Device device = pane->channelInfo
                              ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                    pane->channelInfo->deviceId())
                              : nullptr;
    if (const auto player = model->player())
      player->startPlayBackWithRecordCellBean(pane, at, device);
  });
}
