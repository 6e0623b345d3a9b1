#include "app/alarm/screens/alarm_screens.h"

#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"

// One line per screen file: each registers its own identifiers and shots.
void registerAlarmScreens() { registerAlarmPictureDetailScreens(); }

void registerAlarmShots() { registerAlarmPictureDetailShots(); }
