#pragma once
// The cloud login's screens ("CloudLoginViewController" and its section
// "CloudLoginNavigationController").

void registerLoginScreens();
