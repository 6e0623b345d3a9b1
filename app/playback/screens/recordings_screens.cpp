// The recordings screen and the side menu's recordings section (its
// navigation stack, the screen at its root) under their routing
// identifiers, and the screen's shots.
#include "app/playback/screens/recordings_screens.h"

#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "platform/ui/registry.h"

void registerRecordingsScreens() {
  platform::ui::ScreenRegistry::add("ZQRecordingsViewController",
                                    [] { return new ZQRecordingsViewController; });
  platform::ui::ScreenRegistry::add("RecordingsNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *recordings = new ZQRecordingsViewController;
    recordings->setIdentifier("ZQRecordingsViewController");
    nav->pushViewController(recordings, false);
    return nav;
  });
}

void registerRecordingsShots() {
  registerRecordingsSpineShots();
  registerRecordingsLayoutShots();
  registerRecordingsRenderShots();
  registerRecordingsGridShots();
  registerRecordingsTimelineShots();
  registerRecordingsPickerShots();
}
