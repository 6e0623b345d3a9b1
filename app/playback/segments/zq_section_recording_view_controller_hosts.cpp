// The segment overview's panels' hosts (zq_section_overview_hosts.h), the
// screen's file of that concern: each answer reaches the screen's state,
// entries or views, or hands a tap to the screen.
#include "app/playback/segments/zq_section_overview_hosts.h"

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"

namespace {

using OverviewHosts = ZQSectionOverviewHosts;

}  // namespace

// ----------------------------------------------------------- the entries

const OverviewHosts::Model &OverviewHosts::recordModel() const { return s_.entries().recordModel; }
// The entry getters return references into the screen's entries, not copies. A panel sees an entry
// replaced later, and must not keep the reference beyond the screen's life.
const OverviewHosts::Pane &OverviewHosts::recordCellBean() const {
  return s_.entries().recordCellBean;
}
const OverviewHosts::Device &OverviewHosts::deviceInfoBean() const {
  return s_.entries().deviceInfoBean;
}

// -------------------------------------------------------------- the views

ZQToastView *OverviewHosts::toastView() { return s_.toastView(); }

ZQSectionOverviewLayoutViews OverviewHosts::layoutViews() {
  // The values are matched by position, so their order has to follow the fields of
  // ZQSectionOverviewLayoutViews. The pointers are those held at the time of the call.
  return {&s_,           s_.headView,         s_.leftBarButton, s_.rightBarButton,
          s_.titleLabel, s_.bgCollectionView, s_.collectionView};
}

QWidget *OverviewHosts::overviewHead() const { return s_.headView; }
ZQLivePaneGrid *OverviewHosts::overviewGrid() const { return s_.collectionView; }
QPushButton *OverviewHosts::overviewCloseButton() const { return s_.rightBarButton; }
zq_live::ZQVideoScreenState &OverviewHosts::screenState() { return s_.screenState; }

// -------------------------------------------------------- the cut's host

void OverviewHosts::rangeStartedOver() { s_.rightBarButton->hide(); }

// Opening the adjustment leaves the bottom bar visible in portrait and hides it in landscape,
// without touching the countdown. Closing brings the bars back first and then starts the
// countdown, so they get its full time on screen.
void OverviewHosts::stripAdjustmentShown(bool shown) {
  ZQSectionTabBarPanel &tabBar = s_.tabBar();
  if (shown) {
    tabBar.bottomTabBar->setVisible(!s_.layout().isLandScreen);
    return;
  }
  tabBar.showAction();
  tabBar.startHideBottomTabBarTimer();
}

// ------------------------------------------------------ buttons and taps

void OverviewHosts::onSectionPlayButtonClick(QPushButton *) { s_.openSelectedSegment(); }
// Passed to the screen's own handler, which works on the selected row and ignores the sender.
void OverviewHosts::onSavePictureButtonClick(QPushButton *sender) {
  s_.onSavePictureButtonClick(sender);
}
void OverviewHosts::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  s_.didSelectedCellWithIndexPath(indexPath);
}
// The arguments are passed on, but the screen opens the row already selected.
void OverviewHosts::screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) {
  s_.screenNumberTo1FromNumber(number, indexPath);
}
