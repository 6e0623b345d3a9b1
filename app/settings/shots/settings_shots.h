#pragma once
// The settings and service screens' named screenshots ("settings.*",
// "lock.*", "diagnosis.*") for the screenshot tool. Call once, after
// registerSettingsScreens().

void registerSettingsShots();

// One per area, each in its own file.
void registerOptionShots();         // the settings screen and the temperature unit
void registerLockShots();           // the app lock's choice, check and change screens
void registerDiagnosisShots();      // the diagnosis export and a recorder's channels
void registerTrafficShots();        // the traffic statistics
void registerAboutShots();          // the about page, the version alert, the cloud notice
void registerAdvertisementShots();  // the launch advertisement
void registerMailShots();           // the feedback and user-experience pages
void registerHelpShots();           // help, function introduction, customer service, guide video
