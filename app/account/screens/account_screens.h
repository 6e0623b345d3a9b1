#pragma once
// What the account screens add to the screen registry of platform/ui: each
// screen under its routing identifier. Programs and tests call this once,
// after registerKitScreens(). The named screenshots are app/account/shots'
// (account_shots.h).

void registerAccountScreens();
