// The live screen's shots of the PTZ control panel and presets.
#include "app/live/screens/live_screens.h"

void registerLivePtzPanelShots() {}
