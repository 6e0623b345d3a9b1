#include "app/alarm/screens/alarm_screens.h"

// One line per screen file: each registers its own identifiers and shots.
void registerAlarmScreens() {}

void registerAlarmShots() {}
