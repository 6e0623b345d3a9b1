#pragma once
// What the account screens add to the registries of platform/ui: each
// screen under its routing identifier, and the named screenshots
// ("account.*"). Programs and tests call these once, after
// registerKitScreens().

void registerAccountScreens();
void registerAccountShots();
