#pragma once
// What the alarm screens add to the registries of platform/ui: each screen
// under its routing identifier, and the named screenshots ("alarm.*").
// Programs and tests call these once, after registerKitScreens().

void registerAlarmScreens();
void registerAlarmShots();
