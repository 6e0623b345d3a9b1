#pragma once
// The recordings screens' named screenshots ("recordings.*", "playback.*")
// for the screenshot tool. Call once, after registerRecordingsScreens() and
// registerLiveShots().

void registerRecordingsShots();

// The screen's shots, one per concern, called by registerRecordingsShots().
void registerRecordingsSpineShots();     // openers and panes
void registerRecordingsLayoutShots();    // portrait, landscape and full screen
void registerRecordingsRenderShots();    // drawn pictures and gestures
void registerRecordingsGridShots();      // the pane grid and the delete area
void registerRecordingsTimelineShots();  // the time line, search and calendar
void registerRecordingsPickerShots();    // the start-time wheels
void registerRecordingsToolbarShots();   // the tool bars and the speed selector
void registerRecordingsPanelsShots();    // the landscape side panel and zoom slider
void registerRecordingsStatusShots();    // each pane's status, the protocol switch's question
void registerRecordingsPicturesShots();  // the saved-file toast
void registerRecordingsControlsShots();  // sound and its two-way-audio question
void registerRecordingsFisheyeShots();   // fisheye mode and its panel
void registerRecordingsCamlistShots();   // the recording channel picker
void registerTimeLineShots();            // the time line: levels, looks, daylight saving
void registerRecordFileShots();          // the segment screen's record strip
void registerRecordingsFilterShots();    // the record-type filter, the calendar title
void registerCalendarShots();            // the recording calendar and its panel
void registerTimeSelectShots();          // the segment screen's time-range chooser
void registerSectionRecordingShots();    // the segment overview
void registerRecordBarsShots();          // the head bar, tool bars, date field, strips, time frame
