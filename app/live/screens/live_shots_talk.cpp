// The live screen's shots of voice intercom and the talk bar.
#include "app/live/screens/live_screens.h"

void registerLiveTalkShots() {}
