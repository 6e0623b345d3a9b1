/*
 * Registers the live shots area by area; the last call of registerLiveShots fans out to the live
 * view screen's own areas, so a new area needs its call in one of the two lists.
 */
#include "app/live/shots/live_shots.h"

void registerLiveShots() {
  registerRenderShots();
  registerImageSettingShots();
  registerPtzShots();
  registerFishEyeShots();
  registerZoomShots();
  registerPaneShots();
  registerLiveViewShots();
}

void registerLiveViewShots() {
  registerLivePicturesShots();
  registerLivePlayShots();
  registerLivePlayTimeShots();
  registerLiveStateShots();
  registerLiveLayoutShots();
  registerLiveGridShots();
  registerLiveCaptureShots();
  registerLiveFavoritesShots();
  registerLiveRemindShots();
  registerLivePtzPanelShots();
  registerLiveTalkShots();
  registerLiveStreamDefineShots();
}
