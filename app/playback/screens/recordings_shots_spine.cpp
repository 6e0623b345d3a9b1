// The recordings screen's shots of openers and panes.
#include "app/playback/screens/recordings_screens.h"

void registerRecordingsSpineShots() {}
