// The segment playing screen's tap that puts the fisheye panel away (the
// render tick is zq_section_render_panel.h's).
#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_recordings_screen_fisheye.h"

// Gives the fisheye panel the first look at a mouse press, so it can put itself away by where the
// press fell, then runs the base screen's own handling. A press that a child widget accepts, such
// as a button's, does not reach this handler.
void ZQSectionRecordPlayingViewController::mousePressEvent(QMouseEvent *event) {
  fishEye_->hideFishEyeViewWithTouch(event->position());
  ZQBaseHomeViewController::mousePressEvent(event);
}
