#pragma once
// The cloud login's screens ("CloudLoginViewController" and its section
// "CloudLoginNavigationController") and their shots ("account.login.*").

void registerLoginScreens();
void registerLoginShots();
