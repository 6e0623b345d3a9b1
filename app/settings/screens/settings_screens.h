#pragma once
// The settings and service screens: programs and tests call this once
// before opening any of them. Their named screenshots are
// app/settings/shots' (settings_shots.h).

void registerSettingsScreens();

// One per area, each in its own file.
void registerOptionScreens();     // the settings screen and the temperature unit
void registerLockScreens();       // the app lock's choice, check and change screens
void registerDiagnosisScreens();  // the diagnosis export and a recorder's channels
void registerTrafficScreens();    // the traffic statistics
void registerAboutScreens();      // the about page, the version alert, the cloud notice
void registerMailScreens();       // the feedback and user-experience pages
void registerHelpScreens();       // help, function introduction, customer service, guide video
