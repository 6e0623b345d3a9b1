#pragma once
// The alarm screens' named screenshots ("alarm.*") for the screenshot tool.
// Call once, after registerAlarmScreens().

void registerAlarmShots();

// One per shots file, called by the one above.
void registerAlarmPictureDetailShots();  // the picture pager
void registerAlarmImageShots();          // the gallery
// The push, advanced and linked-channel settings screens and the tree row.
void registerAlarmSettingsShots();
void registerAlarmTimeSettingShots();  // the time settings screen
void registerAlarmFilterShots();       // "alarm.events-filter-*"
void registerAlarmEventRowShots();     // "alarm.row-*", one per kind of row
void registerAlarmOutShots();          // "alarm.outputs-*"
void registerAlarmEventsShots();       // the events list
