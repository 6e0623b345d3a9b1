// The segment overview's portrait and landscape layouts and its turns.
#include "app/playback/segments/zq_section_overview_layout_panel.h"

#include <QLabel>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/zq_section_overview_layout.h"

using zq_live_layout::toRect;
using Layout = ZQSectionOverviewLayoutPanel;

// ------------------------------------------------------------- layouts

void Layout::layoutFor(platform::ui::Orientation orientation) {
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    isLandScreen = true;
    statusBarHidden = true;
    setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    isLandScreen = false;
    statusBarHidden = false;
    setFrame();
  } else {
    return;
  }
  laidOutOrientation_ = orientation;
}

void Layout::setFrame() {
  zq_live_layout::setViewColor(host_.layoutViews().screen,
                               ZQKitStyle::colour(ZQKitPalette::kStageGround));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  peers_.tabBar->setBottomTabBarViewFrameWithIsPortrait(true);
  peers_.strip->setRecordFileAndTimeFrameWithIsPortrait(true);
  peers_.range->setTimeSelectFrameWithIsPortrait(true);
  peers_.count->setSectionSelectViewFrameWithIsPortrait(true);
  peers_.strip->setMaskViewFrameWithIsPortrait(true);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), true);
  host_.toastView()->setGeometry(toRect(f.toast));
}

void Layout::setLandFrame() {
  zq_live_layout::setViewColor(host_.layoutViews().screen, Qt::black);
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  peers_.tabBar->setBottomTabBarViewFrameWithIsPortrait(false);
  peers_.strip->setRecordFileAndTimeFrameWithIsPortrait(false);
  peers_.range->setTimeSelectFrameWithIsPortrait(false);
  peers_.count->setSectionSelectViewFrameWithIsPortrait(false);
  peers_.strip->setMaskViewFrameWithIsPortrait(false);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), false);
  host_.toastView()->setGeometry(toRect(f.toast));
}

void Layout::setHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionOverviewLayoutViews v = host_.layoutViews();
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  v.head->setGeometry(toRect(f.head));
  v.head->setStyleWithIsLand(!portrait);
  v.back->setGeometry(toRect(f.back));
  v.close->setGeometry(toRect(f.close));
  v.title->setGeometry(toRect(f.title));
  v.head->raise();
  v.head->show();
}

void Layout::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionOverviewLayoutViews v = host_.layoutViews();
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  v.grid->setGeometry(toRect(f.grid));
  v.gridGround->setGeometry(toRect(f.grid));
  v.grid->reloadData();
}

// ---------------------------------------------------------------- turns

QWidget *Layout::window() const { return host_.layoutViews().screen->window(); }

void Layout::willRotateToInterfaceOrientation(platform::ui::Orientation to, double) {
  statusBarHidden = platform::ui::ScreenMetrics::isLandscape(to);
}

void Layout::willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double) {
  if (platform::ui::ScreenMetrics::isLandscape(to)) {
    isLandScreen = true;
    setLandFrame();
  } else {
    isLandScreen = false;
    peers_.tabBar->showAction();
    setFrame();
  }
  laidOutOrientation_ = to;
  host_.layoutViews().grid->reloadData();
}

void Layout::didRotateFromInterfaceOrientation(platform::ui::Orientation) {
  peers_.tabBar->startHideBottomTabBarTimer();
}
