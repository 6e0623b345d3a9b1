/*
 * Adds the alarm screens to the screen registry by calling the register function of each screen
 * file in turn.
 */
#include "app/alarm/screens/alarm_screens.h"

#include "app/alarm/screens/zq_alarm_advance_setting_table_view_controller.h"
#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/screens/zq_alarm_filter_panel_view.h"
#include "app/alarm/screens/zq_alarm_image_controller.h"
#include "app/alarm/screens/zq_alarm_out_view_controller.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/alarm/screens/zq_alarm_setting_view_controller.h"
#include "app/alarm/screens/zq_alarm_time_setting_view_controller.h"
#include "app/alarm/screens/zq_push_setting_view_controller.h"

// One line per screen file: each registers its own identifiers.
void registerAlarmScreens() {
  // A new alarm screen's register function has to be called from here as well: defining it in the
  // screen's own file does not run it, and its identifier would then have no screen behind it.
  registerAlarmPictureDetailScreens();
  registerAlarmImageScreens();
  registerPushSettingScreens();
  registerAlarmAdvanceSettingScreens();
  registerAlarmSettingScreens();
  registerAlarmSelectedChannelsScreens();
  registerAlarmTimeSettingScreens();
  registerAlarmOutScreens();
  registerAlarmEventsScreens();
}
