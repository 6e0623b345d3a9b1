#include "app/alarm/screens/alarm_screens.h"

#include "app/alarm/screens/zq_alarm_image_controller.h"

// One line per screen file: each registers its own identifiers and shots.
void registerAlarmScreens() { registerAlarmImageScreens(); }

void registerAlarmShots() { registerAlarmImageShots(); }
