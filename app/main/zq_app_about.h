#pragma once
// The app-version check the launch makes and the cloud notice's checker
// with its popup: installed once, before the launch.

void zqInstallAbout();
