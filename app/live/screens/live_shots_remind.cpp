// The live screen's shots of the remind bar, held-back alerts and the stream choice.
#include "app/live/screens/live_screens.h"

void registerLiveRemindShots() {}
