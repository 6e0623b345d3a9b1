// The recordings screen, the side menu's recordings section (its
// navigation stack, the screen at its root) and the recording channel
// picker under their routing identifiers, and the segment screens'.
#include "app/playback/recordings/recordings_screens.h"

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/segments/zq_section_time_select_view_controller.h"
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
  platform::ui::ScreenRegistry::add("ZQRecordingCameraListViewController",
                                    [] { return new ZQRecordingCameraListViewController; });
  // the segment overview and segment playing
  platform::ui::ScreenRegistry::add("ZQSectionRecordingViewController",
                                    [] { return new ZQSectionRecordingViewController; });
  platform::ui::ScreenRegistry::add("ZQSectionRecordPlayingViewController",
                                    [] { return new ZQSectionRecordPlayingViewController; });
  // the segment screen's time-range chooser
  platform::ui::ScreenRegistry::add("ZQSectionTimeSelectViewController",
                                    [] { return new ZQSectionTimeSelectViewController; });
}
