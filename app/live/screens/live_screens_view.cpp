// The live view screen under its routing identifier, and its shots.
#include "app/live/screens/live_screens.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/ui/registry.h"

void registerLiveViewScreens() {
  platform::ui::ScreenRegistry::add("ZQLiveViewController",
                                    [] { return new ZQLiveViewController; });
}

void registerLiveViewShots() { registerLiveGridShots(); }
