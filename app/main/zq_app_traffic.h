#pragma once
// The traffic statistics in the app: the shell's 5 s traffic tick records
// into the store over the app's database.

// Makes the store the shell's traffic service. Once, in the composition.
void zqInstallTraffic();
