// The recordings screen's shots of the pane grid and the delete area.
#include "app/playback/screens/recordings_screens.h"

void registerRecordingsGridShots() {}
