/*
 * Registers the alarm screens' shots by running each shots file's registration function once, one
 * after another.
 */
#include "app/alarm/shots/alarm_shots.h"

void registerAlarmShots() {
  registerAlarmPictureDetailShots();
  registerAlarmImageShots();
  registerAlarmSettingsShots();
  registerAlarmTimeSettingShots();
  registerAlarmFilterShots();
  registerAlarmEventRowShots();
  registerAlarmOutShots();
  registerAlarmEventsShots();
}
