#pragma once
// What live view's widgets add to the registries of platform/ui: the screens
// under their routing identifiers, and the named screenshots ("live.*").
// Programs and tests call these once, after registerKitScreens() /
// registerKitShots().

void registerLiveScreens();
void registerLiveShots();

// One per area, called by the two above.
void registerRenderScreens();  // the YUV renderer and the plain render view
void registerRenderShots();
void registerImageSettingScreens();  // the image settings panel
void registerImageSettingShots();
void registerPtzScreens();  // the PTZ touch view, the preset rows and the tab bar
void registerPtzShots();
void registerFishEyeScreens();  // the fisheye panel and its guide
void registerFishEyeShots();
void registerZoomScreens();  // the pane's zoomable video view
void registerZoomShots();
void registerPaneScreens();  // the pane view
void registerPaneShots();
void registerLiveViewScreens();  // the live view screen
void registerLiveViewShots();
void registerLivePicturesShots();  // the live screen's drawn pictures on one sheet
// The live view screen's shots, one per concern, called by registerLiveViewShots().
void registerLivePlayShots();      // page playing and the render loop
void registerLivePlayTimeShots();  // the live view screen's play-time alerts
void registerLiveStateShots();     // the live screen's fisheye mode
// The live view screen's layouts (called by registerLiveViewShots()).
void registerLiveLayoutShots();
void registerLiveGridShots();  // the pane area's chooser and dustbin
// The tools' panels and sheets.
void registerLiveCaptureShots();    // snapshot, recording, the saved-file toast and sound
void registerLiveFavoritesShots();  // remember, favourites, image settings, remote configuration,
                                    // playback
void registerLiveRemindShots();     // the remind bar, held-back alerts and the stream choice
void registerLivePtzPanelShots();   // the PTZ control panel and presets
void registerLiveTalkShots();       // voice intercom and the talk bar
void registerLiveStreamDefineShots();  // the user-defined stream and the alarm outputs
