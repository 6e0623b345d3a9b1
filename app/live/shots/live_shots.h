#pragma once
// Live view's named screenshots ("live.*") for the screenshot tool: each
// widget or screen put in a state and registered with platform/ui's shot
// registry. Call once, after registerLiveScreens() and registerKitShots().

void registerLiveShots();

// One per area, called by the one above.
void registerRenderShots();        // the YUV renderer and the plain render view
void registerImageSettingShots();  // the image settings panel
void registerPtzShots();           // the preset rows and the tab bar
void registerFishEyeShots();       // the fisheye panel and its guide
void registerZoomShots();          // the pane's zoomable video view
void registerPaneShots();          // the pane view
void registerLiveViewShots();      // the live view screen, by the ones below
void registerLivePicturesShots();  // the live screen's drawn pictures on one sheet
// The live view screen's shots, one per concern.
void registerLivePlayShots();      // page playing and the render loop
void registerLivePlayTimeShots();  // the live view screen's play-time alerts
void registerLiveStateShots();     // the live screen's fisheye mode
void registerLiveLayoutShots();    // the live view screen's layouts
void registerLiveGridShots();      // the pane area's chooser and dustbin
// The tools' panels and sheets.
void registerLiveCaptureShots();    // snapshot, recording, the saved-file toast and sound
void registerLiveFavoritesShots();  // remember, favourites, image settings, remote configuration,
                                    // playback
void registerLiveRemindShots();     // the remind bar, held-back alerts and the stream choice
void registerLivePtzPanelShots();   // the PTZ control panel and presets
void registerLiveTalkShots();       // voice intercom and the talk bar
void registerLiveStreamDefineShots();  // the user-defined stream and the alarm outputs
