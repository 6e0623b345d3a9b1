// The recordings screen's shots of drawn pictures and gestures.
#include "app/playback/shots/recordings_shots.h"

void registerRecordingsRenderShots() {}
