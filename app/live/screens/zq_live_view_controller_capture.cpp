// The screen's side of the capture tools: the saved-file toast's way to the
// files screen and its place under the panes.
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_live_screen_layout.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "platform/ui/navigation_controller.h"

using zq_live_layout::bottomOf;
using zq_live_layout::toRect;

// Opens the files screen and places the saved-file toast, with the bars around it, under the pane
// area. The placement works downwards: the pane area's bottom edge gives the middle bar, and the
// middle bar's new bottom edge gives the page label and the fish-eye strip.
void ZQLiveViewController::jumpToFileManager() {
  soundPanel().closeSoundApplicationWillEnterForeground();
  platform::ui::ViewController *files =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQFilesManagerViewController");
  if (!files) return;
  // Set before the push, so the files screen can read it as soon as it comes up.
  files->setProperty("isJumpTo", true);
  // Without a navigation controller nothing takes the new screen over, so it is deleted here.
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->pushViewController(files, true);
  else
    delete files;
}

void ZQLiveViewController::updateLocationOfToastView() {
  if (gIsLandScreen.load()) return;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const double paneBottom = collectionView ? bottomOf(collectionView) : 0;
  // Must precede the page label and the fish-eye strip, which read this bar's new bottom edge.
  if (middleView) middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarFrame(p, paneBottom)));
  if (pageNumLabel && middleView)
    pageNumLabel->setGeometry(toRect(zq_live::zqLivePageLabelFrame(p.width, bottomOf(middleView))));
  if (bottomView && bottomTabBar)
    bottomView->setGeometry(
        toRect(zq_live::zqLiveBottomViewFrame(p, paneBottom, bottomTabBar->height())));
  // Makes sure the toast exists before the next line places it.
  capturePanel().creatToastView();
  capturePanel().toastView->setGeometry(toRect(zq_live::zqLiveToastFrame(p, true, paneBottom)));
  if (gIsFishEyeModel.load() && fishEyePanel().hasFishEyeView() && middleView)
    fishEyePanel().fishEyeView()->setGeometry(
        toRect(zq_live::zqLiveFishEyeStripFrame(p, true, bottomOf(middleView))));
}
