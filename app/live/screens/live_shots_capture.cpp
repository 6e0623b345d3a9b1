// The live screen's shots of snapshot, recording, the saved-file toast and sound.
#include "app/live/screens/live_screens.h"

void registerLiveCaptureShots() {}
