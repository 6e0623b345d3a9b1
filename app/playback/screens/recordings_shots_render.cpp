// The recordings screen's shots of drawn pictures and gestures.
#include "app/playback/screens/recordings_screens.h"

void registerRecordingsRenderShots() {}
