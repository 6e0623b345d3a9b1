// The segment playing screen's look for full screen and landscape, the
// saved-file toast's place and the pause button's pictures (the bars
// themselves are zq_section_full_screen_panel.h's, the stream switch
// zq_section_stream_panel.h's).
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_section_playing_layout.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

}  // namespace

// --------------------------------------------------------------- the toast

// Over the bottom of the picture: in landscape clear of the notch and the
// home indicator; upright on the pane's lower edge, the tool bar under it
// (and the fisheye panel under that in the mode).
void Screen::updateLocationOfToastView() {
  const zq_playback::ZQSectionPlayingScreen screen = zq_live_layout::profile();
  const double W = screen.width, H = screen.height;
  if (gIsLandScreen.load()) {
    const zq_playback::ZQSectionPlayingInsets in = zq_playback::zqSectionPlayingInsets(screen);
    toastView()->setGeometry(zq_live_layout::toRect({in.L, H - 50 - in.landB, W - 2 * in.L, 50}));
    return;
  }
  const double B = zq_live_layout::bottomOf(views_->collectionView);
  toastView()->setGeometry(zq_live_layout::toRect({0, B - 50, W, 50}));
  views_->middleView->setGeometry(zq_live_layout::toRect({0, B, W, 50}));
  if (gIsFishEyeModel.load() && fishEye_->fishEyeViewIfMade())
    fishEye_->fishEyeViewIfMade()->setGeometry(
        zq_live_layout::toRect({0, zq_live_layout::bottomOf(views_->middleView) - 8.0, W, 168}));
}

// ------------------------------------------------------------ full screen

// The landscape look in full screen and off portrait, else the portrait
// one; the state code then gives pause and speed theirs.
void Screen::setButtonImageForFullScreen(bool fullScreen, bool portrait) {
  const bool landscapeLook = fullScreen || !portrait;
  layout_->applyToolLooks_(landscapeLook);
  QFont font = views_->streamButton->font();
  if (landscapeLook) font.setPixelSize(fullScreen ? 12 : 14);
  views_->streamButton->setFont(font);
  controls_->updateBarStatus();
}
