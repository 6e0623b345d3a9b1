// The recordings screen's shots of portrait, landscape and full screen.
#include "app/playback/screens/recordings_screens.h"

void registerRecordingsLayoutShots() {}
