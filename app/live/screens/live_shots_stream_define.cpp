// The live screen's shots of the user-defined stream and the alarm outputs.
#include "app/live/screens/live_screens.h"

void registerLiveStreamDefineShots() {}
