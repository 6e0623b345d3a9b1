// The recordings screen's shots of the time line, search and calendar.
#include "app/playback/screens/recordings_screens.h"

void registerRecordingsTimelineShots() {}
