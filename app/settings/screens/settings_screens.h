#pragma once
// The settings and service screens: programs and tests call these once
// before opening any of them.

void registerSettingsScreens();
void registerSettingsShots();

// One pair per area, each in its own file.
void registerOptionScreens();  // the settings screen and the temperature unit
void registerOptionShots();
void registerLockScreens();  // the app lock's choice, check and change screens
void registerLockShots();
void registerDiagnosisScreens();  // the diagnosis export and a recorder's channels
void registerDiagnosisShots();
void registerTrafficScreens();  // the traffic statistics
void registerTrafficShots();
void registerAboutScreens();  // the about page, the version alert, the cloud notice
void registerAboutShots();
void registerAdvertisementScreens();  // the launch advertisement
void registerAdvertisementShots();
void registerMailScreens();  // the feedback and user-experience pages
void registerMailShots();
void registerHelpScreens();  // help, function introduction, customer service, guide video
void registerHelpShots();
