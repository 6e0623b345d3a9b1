#include "app/live/screens/live_screens.h"

#include "app/live/screens/zq_custom_suspend_button.h"
#include "app/live/zq_live_talk_manager.h"

void registerLiveScreens() {
  registerLiveViewScreens();
  // The talk's floating button and bar go over whatever screen shows.
  zqInstallLiveTalkButtonHost(zqLiveTalkManager());
}
